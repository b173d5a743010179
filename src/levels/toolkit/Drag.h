#pragma once
// The one way a level takes a finger on an element: a Dragger. It moves the
// element under the finger in the ways levels move things,
//   Exact   the element's world position is the pointer position;
//   Raised  it is the pointer position + (0, 100, 0), so it shows above the finger;
//   Item    it is the pointer position + (0, 150, 0) (the drag items' way);
//   Still   it stays where it is (a key, a panel, a neck that stretches instead),
// keeps the element's start position (taken at each press, or once) and hands
// its owner the press, every move and the drop; a miss puts the element back.
//
// Guarantees, written here once for every level and piece:
//   - one finger at a time: while one finger holds the element, the presses,
//     moves and releases of other fingers change nothing; a hold whose release
//     never came (the element was hidden under the finger) ends when that
//     finger presses again;
//   - once the level is won (Level::Solve, or Level::StopDrags for a win that
//     plays before it reports) no handler runs again and a held element stops
//     where it is; StopDrags sends it home at once (unless told to leave it
//     put), HomeAfterWin when its finger lifts;
//   - any component can own one (the level, a piece's own rules, a drag item):
//     it finds the level it is in itself, its subscriptions belong to its owner
//     (Component::Listen on the element's EventTrigger), and nothing runs once
//     the owner is destroyed or while it is switched off;
//   - the handle is cheap to copy and move; the drag lives as long as its owner,
//     whether or not a handle is kept;
//   - drags put in one DragGroup take one finger between them: while one is held,
//     a press on any other is nothing (nor its moves and release), so a board of
//     pictures starts one stroke at a time; a holder that is gone, switched off,
//     whose element was destroyed or whose finger is no longer down on it holds
//     the group no longer.
//
//   Drag(imgBottle.element(), DragStyle::Exact)            // in a level's Wire()
//       .OnDrop([this](const DragEvent& drop) {
//           if (!Within(drop.element, trsTarget.element(), 100, 200))
//               return drop.Miss();            // back home, wrong marker at the finger
//           Solve(drop.pointer);
//       });
//
//   drag = Dragger(this, element(), DragStyle::Raised);    // in a component's OnCreate()

#include <functional>
#include <memory>

#include "engine/Fields.h"
#include "engine/Math.h"

namespace tw {

class Component;
class Element;
class Level;
class Dragger;

enum class DragStyle { Exact, Raised, Item, Still };

/// Where an element dragged in `style` goes when the finger is at `pointer` (a Still
/// drag does not move its element at all).
Vec3 FollowPosition(DragStyle style, Vec3 pointer);

/// A press, move or release of a dragged element.
struct DragEvent {
    Element* element = nullptr;
    /// The world position under the finger (z = 0): where the markers of a move go.
    Vec3 pointer;
    /// The element's world position when the drag began.
    Vec3 start;
    /// The finger (0, 1, ...).
    int finger = 0;
    Dragger* drag = nullptr;

    /// The usual miss: the element goes home and the wrong marker shows at the finger.
    void Miss() const;
};

/// Drags that take one finger between them (Dragger::InGroup): while one of them is
/// held, the others take no press. Cheap to copy; copies are the same group.
class DragGroup {
public:
    DragGroup();
    /// True while a live drag of the group is held by a finger.
    bool held() const;

private:
    friend class Dragger;
    struct Hold;
    std::shared_ptr<Hold> hold_;
};

class Dragger {
public:
    using Handler = std::function<void(const DragEvent&)>;

    /// A handle to no drag: does nothing.
    Dragger() = default;
    /// Makes element draggable in `style` for owner, whose subscriptions hold it.
    Dragger(Component* owner, Element* element, DragStyle style);

    Dragger& OnPress(Handler fn);
    Dragger& OnMove(Handler fn);
    Dragger& OnDrop(Handler fn);
    /// Replaces the style's rule for where the element goes (a move along one axis).
    Dragger& Follow(std::function<Vec3(const DragEvent&)> to);
    /// The start position is taken once now instead of at every press.
    Dragger& KeepStart();
    /// Holds the element from the start of a drag (after a small movement) to its end
    /// rather than from press to release, so a tap is nothing: the drag items' way.
    Dragger& FromDragStart();
    /// What going home is, when it is not the start position (a drag item's home).
    Dragger& Home(std::function<void()> goHome);
    /// While held the element is drawn under `above` (moved there at its first move,
    /// keeping its place on the screen); when the finger lifts it goes back under the
    /// parent it had at the press, whatever the level's state.
    Dragger& Lift(Element* above);
    /// After the win the element still takes a finger and follows it (the handlers stay
    /// silent): for a screen that keeps taking input until it closes.
    Dragger& FollowsAfterWin();
    /// Held by a finger when the level is won, the element goes home when that finger
    /// lifts (a drag item let go after the win goes back to its tray).
    Dragger& HomeAfterWin();
    /// Joins group: a press while another drag of the group is held is nothing.
    Dragger& InGroup(const DragGroup& group);
    /// While off, presses, moves and releases do nothing (the element stays put).
    void SetEnabled(bool on);
    bool enabled() const;

    /// Puts the element home: back at its start position (world; z = 0) unless Home says
    /// otherwise.
    void ReturnHome() const;
    Element* element() const;
    /// True between the press and the release of the finger that holds the element.
    bool held() const;
    /// The level the element is in, or null (a piece shown outside a level).
    Level* level() const;

    struct State;

private:
    friend class Level;
    explicit Dragger(std::shared_ptr<State> state) : s_(std::move(state)) {}
    std::shared_ptr<State> s_;
};

}  // namespace tw
