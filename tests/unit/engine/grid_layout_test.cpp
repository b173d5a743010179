/*
 * Checks GridLayout and ScrollRect by building small element trees and comparing the resulting
 * local positions with values worked out by hand. The grid tests fill a 400 x 300 parent with
 * children, set the component's fields and step a frame so that these take effect before the
 * children are read back. The scroll tests lay content under a 1000 x 500 view, send pointer drags
 * and read where the content ends up. Positions count from the parent's centre with y pointing up,
 * so the grid's upper left corner is (-200, 150) and the view's is (-500, 250).
 */
#include <cmath>

#include "controls_fixture.h"
#include "engine/GridLayout.h"
#include "engine/ScrollRect.h"

namespace tw::test {
namespace {

// --- GridLayout --------------------------------------------------------------------

struct GridCase {
    // Becomes the last part of the test's name through the lambda at the end of the instantiation.
    // GoogleTest accepts letters, digits and underscores there and refuses duplicates.
    const char* name;
    GridLayout::Constraint constraint;
    // The number of columns or of rows, depending on the constraint. The Flexible case passes 0
    // and gets its columns from the grid's width.
    int count;
    Vec2 cell, spacing;
    float padLeft, padTop;
    TextAnchor align;
    int children;
    int probe;  // child whose position is checked
    // Where the middle of the probed child's cell lies, measured from the grid's centre.
    Vec2 expected;
};

// The plain TEST_F cases below share this fixture with the parameterised test. That works as long
// as they don't call GetParam(), which has no value outside a TEST_P.
class Grid : public UiTest, public ::testing::WithParamInterface<GridCase> {
protected:
    /// A 400 x 300 grid centred at the origin with n children.
    GridLayout* MakeGrid(int n) {
        Element* g = root()->CreateChild("grid");
        g->SetSize({400, 300});
        for (int i = 0; i < n; ++i) {
            std::string name = "c";  // appended: GCC 12 warns wrongly on "c" + std::to_string(i)
            name += std::to_string(i);
            g->CreateChild(name);
        }
        // The component comes last so that the children already exist when it is enabled and
        // arranges them for the first time, with its default fields.
        return g->AddComponent<GridLayout>();
    }
};

TEST_P(Grid, PlacesChildrenInCells) {
    const GridCase& c = GetParam();
    GridLayout* grid = MakeGrid(c.children);
    grid->constraint = c.constraint;
    grid->constraintCount = c.count;
    grid->cellSize = c.cell;
    grid->spacing = c.spacing;
    grid->paddingLeft = c.padLeft;
    grid->paddingTop = c.padTop;
    grid->childAlignment = c.align;
    // The fields were set after that first arrangement, so the new values show in the children's
    // positions once a frame has passed.
    Frames(1);
    Element* probe = grid->element()->Child(static_cast<size_t>(c.probe));
    EXPECT_NEAR(probe->LocalPosition().x, c.expected.x, 1e-3);
    EXPECT_NEAR(probe->LocalPosition().y, c.expected.y, 1e-3);
    EXPECT_EQ(probe->Size(), c.cell) << "children take the cell size";
}

using C = GridLayout::Constraint;
using A = TextAnchor;
// The first three cases share one grid: child 0 is at x = -200 + 10 + 50 = -140, y = 150 - 5 - 25
// = 120; child 1 is 100 + 10 further right, child 2 is 50 + 20 lower. Two fixed rows for five
// children make three columns, filled row by row, so child 4 is in the second row's second column.
// Flexible fits three columns, 320 wide with spacing, as four would need 430. In the last case two
// children fill two of three columns, so the block is 200 wide and child 0 is at x = 200 - 200 +
// 50 = 50.
INSTANTIATE_TEST_SUITE_P(Arrangements, Grid,
                         ::testing::Values(GridCase{"FirstCellUnderPadding",
                                                    C::FixedColumnCount,
                                                    2,
                                                    {100, 50},
                                                    {10, 20},
                                                    10,
                                                    5,
                                                    A::UpperLeft,
                                                    3,
                                                    0,
                                                    {-140, 120}},
                                           GridCase{"SecondColumnAfterSpacing",
                                                    C::FixedColumnCount,
                                                    2,
                                                    {100, 50},
                                                    {10, 20},
                                                    10,
                                                    5,
                                                    A::UpperLeft,
                                                    3,
                                                    1,
                                                    {-30, 120}},
                                           GridCase{"WrapsToTheNextRow",
                                                    C::FixedColumnCount,
                                                    2,
                                                    {100, 50},
                                                    {10, 20},
                                                    10,
                                                    5,
                                                    A::UpperLeft,
                                                    3,
                                                    2,
                                                    {-140, 50}},
                                           GridCase{"FixedRowsMakeColumns",
                                                    C::FixedRowCount,
                                                    2,
                                                    {100, 100},
                                                    {0, 0},
                                                    0,
                                                    0,
                                                    A::UpperLeft,
                                                    5,
                                                    4,
                                                    {-50, 0}},
                                           GridCase{"FixedRowsFillRowsFirst",
                                                    C::FixedRowCount,
                                                    2,
                                                    {100, 100},
                                                    {0, 0},
                                                    0,
                                                    0,
                                                    A::UpperLeft,
                                                    5,
                                                    2,
                                                    {50, 100}},
                                           GridCase{"FlexibleFitsTheWidth",
                                                    C::Flexible,
                                                    0,
                                                    {100, 100},
                                                    {10, 10},
                                                    0,
                                                    0,
                                                    A::UpperLeft,
                                                    4,
                                                    3,
                                                    {-150, -10}},
                                           GridCase{"CentredBlock",
                                                    C::FixedColumnCount,
                                                    2,
                                                    {100, 100},
                                                    {0, 0},
                                                    0,
                                                    0,
                                                    A::MiddleCenter,
                                                    2,
                                                    1,
                                                    {50, 0}},
                                           GridCase{"LowerRightUsesOnlyFilledColumns",
                                                    C::FixedColumnCount,
                                                    3,
                                                    {100, 100},
                                                    {0, 0},
                                                    0,
                                                    0,
                                                    A::LowerRight,
                                                    2,
                                                    0,
                                                    {50, -100}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Grid, RearrangesWhenChildrenChangeButLeavesHandMovedChildren) {
    GridLayout* grid = MakeGrid(3);
    grid->constraint = C::FixedColumnCount;
    grid->constraintCount = 3;
    Element* g = grid->element();
    Element* c0 = g->Child(0);
    Element* c2 = g->Child(2);
    // The third of three cells 100 wide with no padding or spacing: -200 + 2 * 100 + 50 = 50. No
    // frame has been stepped yet, so this position comes from AddComponent alone.
    EXPECT_FLOAT_EQ(c2->LocalPosition().x, 50) << "arranged as soon as it is enabled";
    Frames(1);  // picks up the changed fields

    // A layout that rearranged on every frame would pull the child back at once. Three quiet
    // frames show that a position set from outside lasts until something about the grid changes.
    c2->SetLocalPosition({999, 999, 0});  // the player drags an item out of the grid
    Frames(3);
    EXPECT_FLOAT_EQ(c2->LocalPosition().x, 999) << "nothing changed for the grid";

    // Deactivating a child is such a change, and it places the remaining children anew. Child 1
    // moves up into the first cell at -200 + 50 = -150 and c2 into the second at -50, which also
    // overwrites the 999 set by hand.
    c0->SetActive(false);
    Frames(1);
    EXPECT_FLOAT_EQ(g->Child(1)->LocalPosition().x, -150) << "hidden children leave a gap";
    EXPECT_FLOAT_EQ(c2->LocalPosition().x, -50);

    // Two changes before one frame are handled together. The sibling order is now c2, the inactive
    // c0, child 1 and the new child; without c0 the cells go to c2 at -150, child 1 at -50 and the
    // new child at 50.
    g->CreateChild("added");
    c2->SetAsFirstSibling();
    Frames(1);
    EXPECT_FLOAT_EQ(c2->LocalPosition().x, -150) << "sibling order is the cell order";
    EXPECT_FLOAT_EQ(g->Find("added")->LocalPosition().x, 50);
}

TEST_F(Grid, ExtremeCountsAndCellsStillGiveAGridOfTheChildren) {
    // Counts and cells far past what five children can use.
    struct Case {
        const char* what;
        C constraint;
        int count;
        Vec2 cell;
        // What GridSize has to report for five children, whatever the count or cell asks for.
        int columns, rows;
    };
    // A fixed count is capped at the number of children, so 2147483647 columns become 5 and the
    // other side becomes 1. For the thin cell, 400 / 1e-30 is about 4e32, far beyond an int, so
    // the number of columns must be limited before it is converted. A negative width can't be
    // fitted at all and falls back to a single column with five rows.
    const Case cases[] = {
        {"the largest column count", C::FixedColumnCount, 2147483647, {10, 10}, 5, 1},
        {"the largest row count", C::FixedRowCount, 2147483647, {10, 10}, 1, 5},
        {"a cell too thin to count", C::Flexible, 1, {1e-30f, 10}, 5, 1},
        {"a cell of negative width", C::Flexible, 1, {-50, 10}, 1, 5},
    };
    for (const auto& c : cases) {
        GridLayout* grid = MakeGrid(5);
        grid->constraint = c.constraint;
        grid->constraintCount = c.count;
        grid->cellSize = c.cell;
        Frames(1);
        int columns = 0, rows = 0;
        grid->GridSize(&columns, &rows);
        EXPECT_EQ(columns, c.columns) << c.what;
        EXPECT_EQ(rows, c.rows) << c.what;
        Element* g = grid->element();
        for (size_t i = 0; i < 5; ++i) {
            // Exact places don't matter for such cells, but an infinity or NaN from the arithmetic
            // would spread into whatever is computed from the position.
            Vec3 p = g->Child(i)->LocalPosition();
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << c.what << " child " << i;
        }
        // The loop builds a new grid under the same root for the next case, so the old one is
        // removed first.
        Element::Destroy(g);
        Frames(1);
    }
}

// --- ScrollRect --------------------------------------------------------------------

class Scroll : public UiTest {
protected:
    ScrollRect* scroll = nullptr;
    Element* content = nullptr;
    // Counts the calls of onValueChanged, so a test can tell a drag that moved nothing from one
    // that did.
    int changes = 0;
    /// A 1000 x 500 view at the origin over content of the given size,
    /// its upper left corner at the view's upper left corner.
    void Make(Vec2 contentSize) {
        Element* view = AddImage(root(), "Scrollview", {0, 0, 0}, {1000, 500});
        content = view->CreateChild("Content");
        // With the pivot in the upper left corner, the local position is that corner itself. The
        // limits in the tests below can then be read directly from the sizes of view and content.
        content->SetPivot({0, 1});
        content->SetSize(contentSize);
        content->SetLocalPosition({-500, 250, 0});
        scroll = view->AddComponent<ScrollRect>();
        scroll->content = content;
        // The listener captures the fixture, which has to outlive the scroll component.
        scroll->onValueChanged.AddListener([this](Vec3) { ++changes; });
        Frames(1);
    }
    Vec3 At() const { return content->LocalPosition(); }
};

TEST_F(Scroll, ContentFollowsTheFingerFromThePress) {
    Make({2000, 500});
    // The content moves by the whole distance of the drag, -500 - 300 = -800, with nothing lost to
    // a threshold at its start.
    Drag({0, 0}, {-300, 0});
    EXPECT_FLOAT_EQ(At().x, -800);
    EXPECT_FLOAT_EQ(At().y, 250) << "content as tall as the view cannot move vertically";
    EXPECT_GT(changes, 0);
}

TEST_F(Scroll, ContentIsClampedToCoverTheView) {
    Make({2000, 800});
    struct Step {
        Vec2 to;
        Vec2 expected;
    };
    // The content must keep covering the view, so its left edge stays between 500 - 2000 = -1500
    // and -500, and its top between 250 and 250 + (800 - 500) = 550. The steps build on each
    // other: the second starts from the -1500 left by the first, and the fourth from the 450 left
    // by the third. Reordering them changes the expected values.
    for (Step s :
         {Step{{-5000, 0}, {-1500, 250}}, Step{{5000, 0}, {-500, 250}}, Step{{0, 200}, {-500, 450}},
          Step{{0, 5000}, {-500, 550}}, Step{{0, -5000}, {-500, 250}}}) {
        Drag({0, 0}, s.to);
        EXPECT_FLOAT_EQ(At().x, s.expected.x) << s.to.x << "," << s.to.y;
        EXPECT_FLOAT_EQ(At().y, s.expected.y) << s.to.x << "," << s.to.y;
    }
}

TEST_F(Scroll, DisabledAxisStaysPut) {
    Make({2000, 800});
    scroll->vertical = false;
    // The drag is diagonal on purpose. Vertically there is room for the 200, as the top could rise
    // from 250 to 450, so y staying at 250 is due to the flag and not to clamping.
    Drag({0, 0}, {-200, 200});
    EXPECT_FLOAT_EQ(At().x, -700);
    EXPECT_FLOAT_EQ(At().y, 250);
    scroll->horizontal = false;
    // Forgets the calls from the first drag, so that the zero below speaks for the second one
    // alone.
    changes = 0;
    Drag({0, 0}, {-200, 200});
    EXPECT_FLOAT_EQ(At().x, -700);
    EXPECT_EQ(changes, 0);
}

TEST_F(Scroll, SmallContentSticksToTheUpperLeft) {
    Make({400, 200});
    // Content of 400 x 200 can't cover the view, so there is no range to move in and both axes
    // stay at the starting corner.
    Drag({0, 0}, {300, -100});
    EXPECT_FLOAT_EQ(At().x, -500);
    EXPECT_FLOAT_EQ(At().y, 250);
}

TEST_F(Scroll, DestroyedContentEndsTheDragQuietly) {
    Make({2000, 500});
    Pointer(PointerAction::Down, {0, 0});
    Pointer(PointerAction::Move, {-50, 0});
    EXPECT_TRUE(scroll->IsDragging());
    // The drag is still running here, so the next Move and the Up reach a ScrollRect whose content
    // is gone. From this point the test asks scroll alone; At() would read through the pointer to
    // the destroyed element.
    Element::Destroy(content);
    Pointer(PointerAction::Move, {-100, 0});
    Pointer(PointerAction::Up, {-100, 0});
    EXPECT_FALSE(scroll->IsDragging());
}

}  // namespace
}  // namespace tw::test
