// Registers the component types of the game core and the audio service with the engine,
// so layouts can attach them by name.

#include "audio/AudioManager.h"
#include "core/GameContext.h"
#include "core/ScreenComponents.h"
#include "core/UIBase.h"
#include "core/UIManager.h"
#include "core/UITips.h"
#include "engine/Audio.h"
#include "engine/Component.h"

namespace tw {

void RegisterCoreComponents() {
    ComponentRegistry& r = ComponentRegistry::Instance();
    r.Add<UIBase>("UIBase");
    r.Add<UIManager>("UIManager");
    r.Add<UITips>("UITips");
    r.Add<UICallBack>("UICallBack");
    r.Add<UniversalButton>("UniversalButton");
    r.Add<UniversalToggle>("UniversalToggle");
    r.Add<UGUIEventListener>("UGUIEventListener");
    r.Add<AnimatorEvent>("AnimatorEvent");
    r.Add<AniEvent>("AniEvent");
    r.Add<SetCameraAndCanvas>("SetCameraAndCanvas");
    r.Add<AudioManager>("AudioManager");
    r.Add<AudioController>("AudioController");
}

}  // namespace tw
