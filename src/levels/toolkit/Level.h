#pragma once
// The base of every level screen "UILevel" + N. A level file states its parts,
// its numbers and its rules; this base gives it what every level shares:
//
//   - the two reports: Solve (the correct marker, progress and the passed
//     screen, made once however often the rules find the level solved) and
//     Miss (the wrong marker, as often as the player makes a wrong move;
//     nothing once the level is solved);
//   - the winning move: Solve, or StopDrags for a win that plays before it
//     reports; from then on the level is Won(), no drag of it reacts and the
//     HUD sells nothing until the next level opens;
//   - the box test (Within) and snapping to a target;
//   - drags (Drag, a Dragger owned by the level; levels/toolkit/Drag.h);
//   - the level's own sprite sheet "Atlas/Level" + N (LevelSprite);
//   - its place in the order, which the controller tells it (place()).
//
//   class UILevel1 final : public Level {
//       Part<Element> trsTarget{this, "Content/trsTarget"};
//       Part<Element> imgC{this, "Content/imgC"};
//       void Wire() override {
//           Drag(imgC.element(), DragStyle::Raised).OnDrop([this](const DragEvent& drop) {
//               if (!Within(imgC.element(), trsTarget.element(), 50))
//                   return drop.Miss();
//               SnapLocal(imgC.element(), trsTarget.element());
//               Solve(drop.pointer);
//           });
//       }
//   };
//   TW_LEVEL(UILevel1)
//
// A level registers itself with TW_LEVEL at the end of its file (inside
// namespace tw); the levels library finds every file under levels/catalogue/
// when it is built and calls each file's registration, so adding a level is
// adding its files.

#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Fields.h"
#include "engine/Math.h"
#include "levels/toolkit/Drag.h"
#include "spine/LevelScreen.h"
#include "spine/ScreenPart.h"

namespace tw {

class Element;
class Image;

class Level : public LevelScreen {
public:
    /// Seconds the correct marker stays before the level-passed screen: 2 in every level.
    static constexpr float kPassDelay = 2;

    using LevelScreen::LevelScreen;

    // --- reports --------------------------------------------------------------------
    /// The level is solved: the correct marker at `at`, the passed screen after `delay`
    /// seconds (the controller pauses the level and the HUD). Only the first call
    /// reports; later ones do nothing. It is the winning move too (Won()).
    void Solve(Vec3 at, float delay = kPassDelay);
    /// A wrong move, marked at `at`; nothing once the level is solved.
    void Miss(Vec3 at);
    bool Solved() const { return solved_; }

    // --- the box test -----------------------------------------------------------------
    /// |p.x - t.x| <= a and |p.y - t.y| <= b: the border counts as inside.
    static bool Within(Vec3 p, Vec3 t, float a, float b);
    static bool Within(Vec3 p, Vec3 t, float a) { return Within(p, t, a, a); }
    /// The same on the elements' world positions.
    static bool Within(const Element* e, const Element* target, float a, float b);
    static bool Within(const Element* e, const Element* target, float a) {
        return Within(e, target, a, a);
    }
    /// Puts e on target by copying target's local position (both share a parent).
    static void SnapLocal(Element* e, const Element* target);
    /// What a let-go element must stay within: the screen's sides, the lower edge of
    /// the HUD's top bar and the upper edge of its bottom buttons (world units, origin
    /// at the centre of the screen; a layout test holds them to the HUD's layout).
    static constexpr float kReachX = 540, kReachTop = 750, kReachBottom = -585;
    /// Brings e back within that reach, its whole size inside, when it was let go
    /// beyond it; an element too big for the reach sits in its middle.
    static void KeepInReach(Element* e);
    /// The same for pieces that move as one (a jigsaw's joined pieces): one shift for
    /// all, which brings the box around them all within reach, so they keep their places
    /// relative to each other.
    static void KeepInReach(std::span<Element* const> group);
    /// The centres, on one axis, that keep an element of `size` wholly within reach:
    /// [first, second] on x (`vertical` false) or y; both the middle of the reach when
    /// the element is too big for it.
    static std::pair<float, float> CentresInReach(float size, bool vertical);

    // --- drags ------------------------------------------------------------------------
    /// Makes e draggable in `style` for the level (Dragger(this, e, style)); the returned
    /// handle lives as long as the level. A drag stops reacting once the level is won.
    Dragger& Drag(Element* e, DragStyle style);
    /// What StopDrags does with an element a finger still holds.
    enum class Held {
        GoHome,   ///< it goes home at once
        StayPut,  ///< it stops where it is (a drag that goes home after the win still does so
                  ///< when its finger lifts): a win that plays with it where the finger left it
    };
    /// The winning move of a level whose win plays before it reports (Solve comes later):
    /// every drag of the level, its pieces' included, ends (one still held goes home, or
    /// stays put) and the level is won from now on.
    void StopDrags(Held held = Held::GoHome);
    /// Used by Dragger: a drag of an element in this level joins the level's drags.
    void Adopt(std::shared_ptr<Dragger::State> drag);

    // --- pictures ---------------------------------------------------------------------
    /// The level's number: from its place in the order, or from its class name.
    double Number() const;
    /// The sprite `name` of the level's sheet, "Atlas/Level" + Number().
    SpriteRef LevelSprite(std::string_view name) const;
    /// Gives image the sprite `name` of the level's sheet (and its native size if asked).
    void SetLevelSprite(Image* image, std::string_view name, bool nativeSize = false) const;

private:
    bool solved_ = false;
    std::deque<Dragger> drags_;                       // the handles Drag() returned
    std::vector<std::weak_ptr<Dragger::State>> all_;  // every drag in the level
};

/// Registers one component type of the levels library under its name (TW_LEVEL_UNIT).
template <class T>
void RegisterLevelType(const char* name) {
    ComponentRegistry::Instance().Add<T>(name);
}
/// Registers every component type of the levels library: the toolkit's and each
/// catalogue file's (idempotent).
void RegisterLevelComponents();

}  // namespace tw

/// The registration of one file of the catalogue, named after the file
/// (levels/catalogue/<family>/UILevel4.cpp is TW_LEVEL_UNIT(UILevel4)); inside
/// namespace tw. The body registers what the file defines:
///   TW_LEVEL_UNIT(UILevel4) { RegisterLevelType<UILevel4>("UILevel4");
///                             RegisterLevelType<Level4>("Level4"); }
#define TW_LEVEL_UNIT(File) void TwLevelUnit_##File()
/// The usual file: one level screen class, named like the file.
#define TW_LEVEL(Class)                   \
    TW_LEVEL_UNIT(Class) {                \
        RegisterLevelType<Class>(#Class); \
    }
