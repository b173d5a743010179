#pragma once
// PuzzleContent: the 12-piece jigsaw (3 columns, 4 rows). It sits on the root
// of a jigsaw area whose "trsGrid" holds the finished picture's tiles (hidden)
// and whose "trsJigsawArea" holds the pieces (drag items), both in piece
// order; piece n belongs in row n / 3, column n % 3.
//
// What it guarantees:
// - At start every piece is scattered at random in the scatter box, narrowed
//   for each piece so that it lies wholly within reach (Level::KeepInReach),
//   and multi-touch is off (one finger moves the puzzle). It comes back on at
//   success, and also when an unfinished jigsaw goes away (a skipped level
//   must not leave later two-finger levels with one finger).
// - A piece let go beyond the reach (off the screen, under the HUD) comes back
//   within it, and the pieces joined to it with it, as one, before anything
//   joins.
// - A piece dropped so that it sits within 50 units (strictly) on both axes of
//   where it belongs next to a neighbour joins it. Pieces are scanned in order
//   and each tests its neighbours up, left, right (not across a row's end) and
//   down, joining the first that matches.
// - The anchor group (the growing finished picture) never moves when others
//   join it: the joining side moves. Dragging any piece of a group moves the
//   group. Groups count distinct pieces, so the jigsaw is complete exactly
//   when all twelve are in the anchor group, even when side groups shared
//   pieces on the way.
// - Success is reported once; then no piece takes input, and after 0.5 s each
//   glides to its tile, the tile shows and the piece fades out.
//
// JigsawPiece: a piece whose picture reaches past its body (the knobs of a
// cut jigsaw piece) takes a finger only on its body, the centred `body` size
// (the tile's), so a press on a knob or on the empty corners beside it goes to
// what lies below. Without a body size the whole element takes it.

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Events.h"
#include "engine/Fields.h"
#include "engine/Math.h"

namespace tw {

class Image;
class ItemDrags;

class PuzzleContent : public Component {
public:
    TW_COMPONENT(PuzzleContent)

    ElementRef trsGrid;
    ElementRef trsJigsawArea;
    std::vector<Image*> imgJigsawsTarget;
    std::vector<ItemDrags*> imgJigsaws;
    /// The anchor group: pieces joined into the finished picture.
    std::vector<int32_t> FinishedJigsaw;
    /// Side groups: pieces joined to each other but not yet to the anchor group.
    std::vector<std::vector<int32_t>> FinishedJigsaws;
    Vec3 minPos{-350, -520, 0};
    Vec3 maxPos{400, 430, 0};
    int32_t Column = 3;
    bool isPassed = false;

    static constexpr int kPieces = 12;
    /// Joining distance on each axis (a piece this far off or more stays apart).
    static constexpr float kSnap = 50;

    void OnCreate() override;
    void Start() override;
    void OnDestroy() override;
    void Describe(FieldIO& io) override;

    /// The correct offset of piece c from piece t: tile(c) - tile(t), x and y.
    Vec3 Offset(int c, int t) const;
    bool InAnchor(int piece) const;
    /// c and t are in one group already (the anchor group or a shared side group).
    bool SameGroup(int c, int t) const;
    /// Whether c, where it lies now, matches neighbour t.
    bool Matches(int c, int t) const;
    /// The scan of a drop: every piece tests its neighbours in order and joins the first match.
    void ScanAndJoin();

private:
    bool Ready() const;
    Element* Piece(int n) const;
    void OnBegin(int32_t piece);
    void OnEnd(int32_t piece, Vec3 position);
    void Regroup();
    void Join(int c, int t);
    /// Moves `mover` and every piece in its side groups so `mover` sits exactly beside `fixed`.
    void MoveGroupBeside(int mover, int fixed, std::vector<int32_t>& into);
    void MoveAloneBeside(int mover, int fixed);
    /// Brings piece and every piece that moves with it back within reach, as one.
    void KeepInReach(int piece);
    std::vector<int> SideGroupsOf(int piece) const;
    void Complete();
};

class JigsawPiece : public Component, public IRaycastFilter {
public:
    TW_COMPONENT(JigsawPiece)

    /// The size that takes a finger, centred on the element's rectangle; (0, 0): all of it.
    Vec2 body{};

    bool IsRaycastLocationValid(Vec2 world) const override;
    void Describe(FieldIO& io) override;
};

}  // namespace tw
