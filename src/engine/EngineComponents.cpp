// The engine's own component types, registered by the names layouts use.
#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/Controls.h"
#include "engine/Graphic.h"
#include "engine/GridLayout.h"
#include "engine/Image.h"
#include "engine/RawImage.h"
#include "engine/RectMask.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "engine/TriggerArea.h"

namespace tw {

// The Engine constructor calls this each time, so the static flag turns the second and later calls
// into a plain return.
void RegisterEngineComponents() {
    static bool done = false;
    if (done)
        return;
    done = true;
    auto& r = ComponentRegistry::Instance();
    // The string is the key that Make looks up. Element::Clone passes TypeName() there, so a
    // component whose type name has no entry is logged and left out of the copy. A new component
    // type needs its line here.
    r.Add<Image>("Image");
    r.Add<RawImage>("RawImage");
    r.Add<Text>("Text");
    r.Add<Button>("Button");
    r.Add<Toggle>("Toggle");
    r.Add<ToggleGroup>("ToggleGroup");
    r.Add<Dropdown>("Dropdown");
    r.Add<EventTrigger>("EventTrigger");
    r.Add<CanvasGroup>("CanvasGroup");
    r.Add<ScrollRect>("ScrollRect");
    r.Add<GridLayout>("GridLayout");
    r.Add<TriggerArea>("TriggerArea");
    r.Add<Animator>("Animator");
    r.Add<SequencePlayer>("SequencePlayer");
    r.Add<RectMask>("RectMask");
    r.Add<Mask>("Mask");
    r.Add<AudioSource>("AudioSource");
}

}  // namespace tw
