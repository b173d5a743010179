/*
 * Ties each component name to its class in the shared registry, so the names must match those the
 * layouts use and be added before a layout needs them.
 */
#include "options/OptionTypes.h"

#include "engine/Component.h"
#include "options/ItemBrainCoin.h"
#include "options/UIGender.h"
#include "options/UIRate.h"
#include "options/UISetting.h"
#include "options/UIShop.h"
#include "options/UIVip.h"

namespace tw {

void RegisterOptionComponents() {
    ComponentRegistry& r = ComponentRegistry::Instance();
    r.Add<UIGender>("UIGender");
    r.Add<UIRate>("UIRate");
    r.Add<UIShop>("UIShop");
    r.Add<ItemBrainCoin>("ItemBrainCoin");
    r.Add<UIVip>("UIVip");
    r.Add<UISetting>("UISetting");
}

}  // namespace tw
