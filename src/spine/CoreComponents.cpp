// Registers the component types of the spine and the audio service with the engine,
// so layouts can attach them by name.

#include "audio/AudioManager.h"
#include "engine/Audio.h"
#include "engine/Component.h"
#include "spine/GameContext.h"
#include "spine/ScreenComponents.h"
#include "spine/UIBase.h"
#include "spine/UIManager.h"
#include "spine/UITips.h"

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
    r.Add<LanguageText>("LanguageText");
    r.Add<AnimatorEvent>("AnimatorEvent");
    r.Add<AniEvent>("AniEvent");
    r.Add<SetCameraAndCanvas>("SetCameraAndCanvas");
    r.Add<AudioManager>("AudioManager");
    r.Add<AudioController>("AudioController");
}

}  // namespace tw
