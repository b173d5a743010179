/*
 * Ties the component names that layouts use to the screen classes in the shared ComponentRegistry,
 * so each string must match the name written in the layouts.
 */
#include "screens/ScreenTypes.h"

#include "engine/Component.h"
#include "screens/UIHome.h"
#include "screens/UILevelPass.h"
#include "screens/UILevelTips.h"
#include "screens/UIMain.h"
#include "screens/UIStageList.h"

namespace tw {

void RegisterScreenComponents() {
    ComponentRegistry& r = ComponentRegistry::Instance();
    r.Add<UIHome>("UIHome");
    r.Add<UIMain>("UIMain");
    r.Add<UILevelPass>("UILevelPass");
    r.Add<UILevelTips>("UILevelTips");
    r.Add<UIStageList>("UIStageList");
}

}  // namespace tw
