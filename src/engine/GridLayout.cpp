/*
 * Places an element's active children in equal cells and redoes it only when an input has changed.
 * GridSize picks the columns and rows, Arrange turns them into sizes and positions and then stores
 * a Snapshot in last_. Update takes a fresh Snapshot into scratch_ each frame and calls Arrange
 * when the two differ. Child positions are not part of the Snapshot, which is why moving a child
 * by hand triggers nothing.
 */
#include "engine/GridLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/Element.h"

namespace tw {

int GridLayout::ActiveChildCount() const {
    int n = 0;
    if (!element())
        return 0;
    for (auto& ch : element()->Children()) n += ch->ActiveSelf() ? 1 : 0;
    return n;
}

void GridLayout::GridSize(int* columns, int* rows) const {
    int n = ActiveChildCount();
    // More columns than children are never used; capping every count at the
    // number of children keeps a hostile count or a tiny cell from making
    // arithmetic past the range of int.
    const int most = std::max(n, 1);
    int cols = 1;
    int count = std::max(1, constraintCount);
    switch (constraint) {
        case Constraint::FixedColumnCount:
            cols = std::min(count, most);
            break;
        case Constraint::FixedRowCount:
            // Division rounded up: 7 children in 3 rows need 3 columns. Filling still goes row by
            // row, so fewer rows than asked can result: 4 children with a count of 3 make 2
            // columns and 2 rows.
            cols = std::max(1, n / count + (n % count != 0 ? 1 : 0));
            break;
        case Constraint::Flexible: {
            float width = element() ? element()->Size().x - paddingLeft - paddingRight : 0;
            float step = cellSize.x + spacing.x;
            // A row of k cells has k - 1 gaps, so one spacing is added to the width before
            // dividing: width 320, cell 100 and spacing 10 give 330 / 110 = 3. The small term
            // keeps a quotient rounded just below a whole number from losing a column.
            float fit = step > 0 ? std::floor((width + spacing.x) / step + 1e-4f) : 1;
            // Compared as floats before the cast, because converting a float too large for int is
            // undefined. A NaN fails both tests and yields one column.
            cols = fit >= static_cast<float>(most) ? most : fit >= 1 ? static_cast<int>(fit) : 1;
            break;
        }
    }
    int r = n == 0 ? 0 : n / cols + (n % cols != 0 ? 1 : 0);
    if (columns)
        *columns = std::min(cols, most);
    if (rows)
        *rows = r;
}

void GridLayout::Arrange() {
    Element* self = element();
    if (!self)
        return;
    int cols, rows;
    GridSize(&cols, &rows);
    float xMin, yMin, w, h;
    self->LocalRect(xMin, yMin, w, h);
    Vec2 block{static_cast<float>(cols) * cellSize.x + static_cast<float>(cols - 1) * spacing.x,
               static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y};
    // With no rows the formula above would leave minus one spacing as the height.
    if (rows == 0)
        block.y = 0;
    // Goes negative when the cells outgrow the padded area; a centred block then sticks out
    // equally on both sides.
    Vec2 free{w - paddingLeft - paddingRight - block.x, h - paddingTop - paddingBottom - block.y};
    Vec2 align = AnchorFraction(childAlignment);
    float left = xMin + paddingLeft + free.x * align.x;
    // y points up and align.y is 1 for the upper anchors, so those take no shift and the lower
    // ones drop by all the free height.
    float top = yMin + h - paddingTop - free.y * (1 - align.y);

    int index = 0;
    for (auto& ch : self->Children()) {
        if (!ch->ActiveSelf())
            continue;
        int col = index % cols, row = index / cols;
        ++index;
        Vec2 cellTopLeft{left + static_cast<float>(col) * (cellSize.x + spacing.x),
                         top - static_cast<float>(row) * (cellSize.y + spacing.y)};
        Vec2 pivot = ch->Pivot();
        ch->SetSize(cellSize);
        // A position refers to the child's pivot, so the cell corner is shifted by it: pivot (0.5,
        // 0.5) in a 100 x 100 cell lies 50 right of and 50 below the corner. The child's own z is
        // kept.
        ch->SetLocalPosition({cellTopLeft.x + pivot.x * cellSize.x,
                              cellTopLeft.y - (1 - pivot.y) * cellSize.y, ch->LocalPosition().z});
    }
    // Taken after placing, so the next Update compares against the state this layout was made
    // from.
    Take(last_);
}

// Needs a non-null element; both callers check first. The child pointers serve only for comparing
// identity and order.
void GridLayout::Take(Snapshot& s) const {
    Element* self = element();
    s.children.clear();
    for (auto& ch : self->Children()) {
        if (ch->ActiveSelf())
            s.children.push_back(ch.get());
    }
    s.size = self->Size();
    s.pivot = self->Pivot();
    s.cellSize = cellSize;
    s.spacing = spacing;
    s.padding[0] = paddingLeft;
    s.padding[1] = paddingRight;
    s.padding[2] = paddingTop;
    s.padding[3] = paddingBottom;
    s.constraint = constraint;
    s.constraintCount = constraintCount;
    s.childAlignment = childAlignment;
}

void GridLayout::Update(float) {
    if (!element())
        return;
    Take(scratch_);
    if (!(scratch_ == last_))
        Arrange();
}

void GridLayout::Describe(FieldIO& io) {
    io.Field("cellSize", cellSize);
    io.Field("spacing", spacing);
    io.Field("paddingLeft", paddingLeft);
    io.Field("paddingRight", paddingRight);
    io.Field("paddingTop", paddingTop);
    io.Field("paddingBottom", paddingBottom);
    EnumField(io, *this, "constraint", constraint, kConstraintNames);
    // Read into a copy so that a refused count never reaches the member, which GridSize divides by
    // after raising it to at least 1.
    int count = constraintCount;
    io.Field("constraintCount", count);
    if (count != constraintCount) {
        if (count < 1) {
            // Reported by the reader with the layout's name; the count is kept.
            io.Fail("constraintCount", "must be at least 1, not " + std::to_string(count));
        } else {
            constraintCount = count;
        }
    }
    EnumField(io, *this, "childAlignment", childAlignment, kTextAnchorNames);
}

}  // namespace tw
