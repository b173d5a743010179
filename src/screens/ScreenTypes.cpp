#include "screens/ScreenTypes.h"

#include "engine/Component.h"
#include "screens/UIHome.h"
#include "screens/UILevelPass.h"
#include "screens/UIMain.h"

namespace tw {

void RegisterScreenComponents() {
    ComponentRegistry& r = ComponentRegistry::Instance();
    r.Add<UIHome>("UIHome");
    r.Add<UIMain>("UIMain");
    r.Add<UILevelPass>("UILevelPass");
}

}  // namespace tw
