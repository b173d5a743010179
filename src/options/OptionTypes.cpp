#include "options/OptionTypes.h"

#include "engine/Component.h"
#include "options/UIGender.h"
#include "options/UIRate.h"

namespace tw {

void RegisterOptionComponents() {
    ComponentRegistry& r = ComponentRegistry::Instance();
    r.Add<UIGender>("UIGender");
    r.Add<UIRate>("UIRate");
}

}  // namespace tw
