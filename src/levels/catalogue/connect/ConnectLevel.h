#pragma once
// Connect-the-pictures boards (levels 97 and 99, "Connect."): pictures stand in
// columns of three, picture i in column i / 3, and the player draws straight
// lines from a picture to a picture in a neighbouring column.
//
// Links are kept in sets: set k joins columns k and k + 1 (level 97 has one
// set, level 99 two: left-middle and middle-right). A picture has at most one
// link per set, so a middle picture of level 99 can have two. Each set maps a
// picture to its partner in both directions (dic_LineIndex) and both ends to
// the one line element of the link (dic_Line).
//
// The board's states: idle; drawing (a press made temp_imgLine, which follows
// the finger); snapped (isStopDrag: the line reached a picture it could link
// and is fixed until the finger lifts); idle again on release. Each opening of
// the screen starts from an empty board. A picture's
// highlight frame shows exactly while it has a link or a line is being drawn
// from it. One finger draws at a time: the pictures' drags are one DragGroup.
//
// Press on picture cur:
//   - a picture touching one set (an end column) loses its link in that set;
//   - a middle picture with links in both sets loses both; with one it keeps it;
//   - a new line starts at cur, and cur's frame shows.
// Drag: the line stretches to the finger; then the pictures i in list order,
// skipping cur's column, are scanned for the first one within 50 of the finger
// whose pair with cur has a set (a left-right pair has none). If cur has a link
// in that set it is removed, else i's is; once neither has one, cur and i are
// linked, the line snaps onto i and the drag stops. Otherwise the scan goes on.
// Release: a line that did not snap goes. With every link of the answer drawn
// (twice as many map entries as answer links), the board is judged: the answer
// wins at (0, -300); anything else is a wrong move at the finger and empties
// the board. Fewer links are never judged.
//
// The hint (the HUD's Tips, through the level's own bus event) shows the
// answer's lines, built once before the first frame, under a veil that hides
// them again when tapped.
//
// Lines are rectangles 10 high whose pivot is their start: a line from A to B
// stands at A, is |B - A| wide and turned about z by
// atan2(dx, dy) * -57.29578 + 360 + 90 degrees, which turns its x axis towards B.
// The points are taken in the line's parent's own space, so a board that is
// scaled or moved (an open animation) keeps its lines on its pictures.

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "engine/Controls.h"
#include "engine/Element.h"
#include "levels/toolkit/Drag.h"
#include "levels/toolkit/Level.h"

namespace tw {

/// Puts line (pivot at its start) from world point a to world point b by the line rule,
/// 10 units high.
void PlaceLine(Element* line, Vec3 a, Vec3 b);
/// The line rule's angle, in degrees, for a line along (dx, dy).
float LineAngle(float dx, float dy);

class ConnectLevel : public Level {
public:
    /// A link, or a hint line from a to b.
    struct Pair {
        int32_t a = 0;
        int32_t b = 0;
    };
    /// The links of one set: picture → partner (both directions), picture → line.
    struct LinkSet {
        std::map<int32_t, int32_t> dic_LineIndex;
        std::map<int32_t, ElementRef> dic_Line;
    };

    static constexpr int32_t kColumnHeight = 3;
    static constexpr float kReach = 50;
    static constexpr float kLineHeight = 10;

    /// columns of three pictures; answer: the only correct links; hints: the hint lines
    /// in the order built; tipsEvent: the bus event that shows the hint.
    ConnectLevel(int32_t columns, std::vector<Pair> answer, std::vector<Pair> hints,
                 std::string_view tipsEvent);

    // --- set by the layout -------------------------------------------------------------
    ElementRef _content;
    ElementRef lineParent;
    ElementRef imgLine;
    std::vector<ElementRef> list_Item;
    std::vector<ElementRef> list_ItemFrame;

    // --- the hint ------------------------------------------------------------------------
    Part<Button> TipsPanel{this, "BtnTipsPanel"};
    Part<Element> ImgTipsLine{this, "Content/ImgTipsLine"};
    Part<Element> ImgTipsLineParent{this, "Content/ImgTipsLineParent"};
    Part<Element> targetImgTips1{this, "Content/ImgFrameBG0/Img0"};
    Part<Element> targetImgTips2{this, "Content/ImgFrameBG5/Img5"};
    std::vector<ElementRef> list_ImgTipsLine;

    // --- state ---------------------------------------------------------------------------
    int32_t curClickItemIndex = -1;
    Vec3 curEnterItemPos{};
    /// Set k joins columns k and k + 1.
    std::vector<LinkSet> sets;
    ElementRef temp_imgLine;
    bool isStopDrag = false;

    // --- reading the board ----------------------------------------------------------------
    int32_t Column(int32_t picture) const { return picture / kColumnHeight; }
    int32_t Pictures() const { return columns_ * kColumnHeight; }
    /// The set that joins a and b, or -1 (same column, or columns apart).
    int32_t SetOf(int32_t a, int32_t b) const;
    bool Linked(int32_t set, int32_t picture) const;
    /// The number of links on the board.
    size_t Links() const;

    void InitTipsLine();
    void OpenTipsPanel();

    void Fields(FieldIO& io) override;
    void OnCreateUI() override;
    void OnOpenUI() override;
    void Wire() override;

private:
    void OnPointDown(const DragEvent& e);
    void OnPointDrag(const DragEvent& e);
    void OnPointUp(const DragEvent& e);

    Element* Item(int32_t picture) const;
    void ShowFrame(int32_t picture, bool shown) const;
    bool HasAnyLink(int32_t picture) const;
    /// Removes picture's link in set (its line goes); the other end's frame hides
    /// unless it has a link left.
    void RemoveLink(int32_t set, int32_t picture);
    void Link(int32_t set, int32_t a, int32_t b, Element* line);
    bool IsAnswer() const;
    /// Every line gone (an open stroke's too), every frame hidden, every map empty.
    void ClearBoard();
    void HideTips();

    int32_t columns_;
    std::vector<Pair> answer_;
    std::vector<Pair> hints_;
    std::string_view tipsEvent_;
    DragGroup board_;
};

}  // namespace tw
