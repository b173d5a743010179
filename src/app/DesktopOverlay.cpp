/*
 * Builds the element trees that the desktop window shows over or beside the game, and updates the
 * ones that change. Small helpers attach texts, pictures and boxed lines to an element with
 * raycasts turned off, so that these do not take the touches meant for the game. The help panel
 * and label are laid out once, while the finger marks and demo read-outs keep pointers to their
 * children and restyle them on each call. An overlay owns its tree through its root, and those raw
 * pointers are good as long as that root lives.
 */
#include "app/DesktopOverlay.h"

#include <algorithm>

#include "engine/Element.h"
#include "engine/Fields.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Text.h"

namespace tw {

namespace {

// Half of the 1920-unit reference height: the origin is at the centre of the screen and y points
// up.
constexpr float kScreenBottom = -960;
const char* const kSheet = "Atlas/Desktop";

Text* AddText(Element* e, const std::string& text, int size, TextAnchor alignment) {
    auto* t = e->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = alignment;
    t->raycastTarget = false;
    return t;
}

Image* AddPicture(Element* e, const char* sprite, Vec2 size) {
    e->SetSize(size);
    auto* image = e->AddComponent<Image>();
    image->sprite = SpriteRef{kSheet, sprite};
    image->raycastTarget = false;
    return image;
}

/// A dark translucent box at `at` with a line of text centred in it.
Text* TextBox(Element* box, Vec3 at, Vec2 size, float alpha, const std::string& text,
              int fontSize) {
    box->SetLocalPosition(at);
    box->SetSize(size);
    auto* bg = box->AddComponent<Image>();
    bg->color = {0.05f, 0.06f, 0.1f, alpha};
    bg->raycastTarget = false;
    Element* line = box->CreateChild("txt");
    line->SetSize({size.x - 20, size.y});
    // The text is returned, not the box, so that a caller can restyle it or keep it for later
    // changes; the background is reached through the box's own Image.
    return AddText(line, text, fontSize, TextAnchor::MiddleCenter);
}

}  // namespace

std::vector<std::string> DesktopHelpLines(bool levelKeys) {
    std::vector<std::string> lines = {
        "Desktop controls",
        "Mouse button: finger 0 (tap, drag); a pad marks it",
        "Shift + drag: two fingers, the second mirrored",
        "about the press point (a pinch is one drag)",
        "P while dragging: the finger stays down, the next",
        "press is another finger; P again lifts it",
        "Arrow keys: tilt the phone; let go to return to rest",
        "S: shake the phone",
        "Dragged pieces often ride above the finger, as on",
        "a phone: aim with the piece, not with the pointer",
    };
    // Added before the closing F1 line so that this one stays last; the panel's height follows
    // from the number of lines.
    if (levelKeys) {
        lines.push_back("PageUp / PageDown: previous / next level");
    }
    lines.push_back("F1: show or hide this help    Esc: quit");
    return lines;
}

HelpOverlay::HelpOverlay(bool levelKeys) : root_(Element::Create("Help")) {
    const std::vector<std::string> lines = DesktopHelpLines(levelKeys);
    constexpr float kTitle = 110, kLine = 76;
    // The first line is the title, the others take kLine each, and 80 leaves a margin of 40 above
    // and below. Eleven lines give 110 + 76 * 10 + 80 = 950.
    const float height = kTitle + kLine * static_cast<float>(lines.size() - 1) + 80;
    root_->SetSize({1000, height});
    auto* bg = root_->AddComponent<Image>();
    bg->color = {0.05f, 0.06f, 0.1f, 0.88f};
    // Rows are placed by their centres. At height 950 the title's centre is 475 - 40 - 55 = 380,
    // so its top edge lies 40 below the panel's.
    float y = height / 2 - 40 - kTitle / 2;
    for (size_t i = 0; i < lines.size(); ++i) {
        Element* row = root_->CreateChild("line");
        row->SetLocalPosition({0, y, 0});
        row->SetSize({920, i == 0 ? kTitle : kLine});
        Text* t = AddText(row, lines[i], i == 0 ? 52 : 36, TextAnchor::MiddleLeft);
        t->bold = i == 0;
        // From the title to the next row the step is half of both heights, 93, then 76: centres
        // 380, 287, 211 and so on to -397, which leaves 40 at the bottom too.
        y -= i == 0 ? (kTitle + kLine) / 2 : kLine;
    }
}

Element* PlaceHelpLabel(Element* popUpContainer) {
    Element* scene = popUpContainer ? popUpContainer->Parent() : nullptr;
    if (!scene) {
        return nullptr;
    }
    // At the bottom edge, below the HUD's buttons and clear of every screen's
    // controls; as a sibling before the pop-up container, every pop-up (and the
    // dimming it lays over the game) is drawn over it.
    Element* label = scene->CreateChild("DesktopHelpLabel");
    // The label takes the container's own index, which moves the container behind it in the order
    // and so on top when drawn.
    label->SetSiblingIndex(popUpContainer->SiblingIndex());
    TextBox(label, {0, kScreenBottom + 30, 0}, {250, 44}, 0.45f, "F1: controls", 28)->color = {
        1, 1, 1, 0.85f};
    return label;
}

std::vector<FingerMark> TouchMarks(const Input& input) {
    std::vector<FingerMark> marks;
    for (const Touch& t : input.touches()) {
        // A touch still appears in the list in the frame it ends; skipping it there makes the pad
        // vanish at once.
        if (t.phase != TouchPhase::Ended) {
            marks.push_back({input.mapping().ScreenToWorld(t.position), 1, 0.9f});
        }
    }
    return marks;
}

FingerMarks::FingerMarks() : root_(Element::Create("FingerMarks")) {
    root_->SetSize({1080, 1920});
}

void FingerMarks::Show(const std::vector<FingerMark>& marks) {
    // The pool grows to the largest number of marks asked for and does not shrink. Rings and pads
    // are added in pairs, so one index serves both lists, and the ring comes first so that the pad
    // is drawn over it.
    while (pads_.size() < marks.size()) {
        Element* ring = root_->CreateChild("ring");
        AddPicture(ring, "fingerRing", {110, 110});
        Element* pad = root_->CreateChild("pad");
        AddPicture(pad, "fingerDisc", {110, 110});
        rings_.push_back(ring);
        pads_.push_back(pad);
    }
    // The loop runs over the pool, not the marks, so that pairs left over from an earlier call
    // with more marks are hidden.
    for (size_t i = 0; i < pads_.size(); ++i) {
        const bool shown = i < marks.size() && marks[i].alpha > 0;
        pads_[i]->SetActive(shown);
        rings_[i]->SetActive(shown);
        if (!shown) {
            continue;
        }
        const FingerMark& m = marks[i];
        const float press = std::clamp(m.press, 0.0f, 1.0f);
        // The ring shrinks onto the pad as the finger comes down.
        const float ringScale = 1.25f - 0.25f * press;
        rings_[i]->SetPosition({m.world.x, m.world.y, 0});
        rings_[i]->SetLocalScale({ringScale, ringScale, 1});
        // The two pictures cross-fade. With press 0.5 and alpha 0.8 the ring has scale 1.125 and
        // both have alpha 0.4; at press 1 just the pad is left.
        rings_[i]->GetComponent<Image>()->color.a = m.alpha * (1 - press);
        pads_[i]->SetPosition({m.world.x, m.world.y, 0});
        pads_[i]->GetComponent<Image>()->color.a = m.alpha * press;
    }
}

DemoOverlay::DemoOverlay() : root_(Element::Create("DemoOverlay")) {
    root_->SetSize({1080, 1920});
    // Below the HUD's top bar, where the level's own title has just been read.
    captionBox_ = root_->CreateChild("caption");
    caption_ = TextBox(captionBox_, {0, 690, 0}, {1000, 64}, 0.6f, "", 34);

    // Top right, under the HUD's brain-power counter.
    phone_ = root_->CreateChild("phone");
    phone_->SetLocalPosition({400, 620, 0});
    AddPicture(phone_, "phone", {120, 200});
    wordsBox_ = root_->CreateChild("motion");
    phoneWords_ = TextBox(wordsBox_, {400, 480, 0}, {230, 50}, 0.6f, "", 30);
    phoneWords_->bold = true;
    // A default MotionShown has kind None, so the phone and its words start hidden.
    SetMotion({});
}

void DemoOverlay::SetCaption(const std::string& text, float alpha) {
    caption_->SetText(text);
    caption_->color.a = alpha;
    // The box keeps the 0.6 it was built with as its full strength, so text and background fade
    // together.
    captionBox_->GetComponent<Image>()->color.a = 0.6f * alpha;
    captionBox_->SetActive(!text.empty() && alpha > 0);
}

void DemoOverlay::SetMotion(const MotionShown& motion) {
    const bool shown = motion.kind != MotionShown::Kind::None && motion.alpha > 0;
    phone_->SetActive(shown);
    wordsBox_->SetActive(shown);
    // The old pose stays on the hidden elements; it does no harm because a shown call sets
    // position, rotation, scale, colour and words anew.
    if (!shown) {
        return;
    }
    phone_->SetLocalPosition({400 + motion.jiggle.x, 620 + motion.jiggle.y, 0});
    // Leaning right turns the picture clockwise (negative degrees, y up).
    phone_->SetLocalRotation(-motion.roll);
    // A full pitch of 1 leaves 55% of the height; the clamp keeps larger values from squashing the
    // phone further or turning it over.
    phone_->SetLocalScale({1, 1 - 0.45f * std::clamp(motion.pitch, 0.0f, 1.0f), 1});
    phone_->GetComponent<Image>()->color.a = motion.alpha;
    phoneWords_->SetText(motion.words);
    phoneWords_->color = {1, 1, 1, motion.alpha};
    wordsBox_->GetComponent<Image>()->color.a = 0.6f * motion.alpha;
}

}  // namespace tw
