#pragma once
// GridLayout: places the element's active children in cells of one size, in
// sibling order, row by row from the upper left corner, and gives each child
// the cell's size. The block of used cells is aligned inside the padded
// rectangle by `childAlignment`.
//
// It arranges when it is enabled and starts, and after that in Update only
// when something it depends on changed (children added, removed, reordered,
// shown or hidden, the grid's fields or its size), so a child the game moves
// by hand stays where it was put until the grid has a reason to re-arrange.

#include <vector>

#include "engine/Graphic.h"

namespace tw {

class GridLayout : public Component {
public:
    TW_COMPONENT(GridLayout)
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    static constexpr std::array<std::string_view, 3> kConstraintNames = {
        "Flexible", "FixedColumnCount", "FixedRowCount"};

    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
    /// Flexible: as many columns as fit the width (at least one).
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    /// Places the children now.
    void Arrange();
    /// Columns and rows the current active children take.
    void GridSize(int* columns, int* rows) const;

    void OnEnable() override { Arrange(); }
    void Start() override { Arrange(); }
    void Update(float dt) override;
    void Describe(FieldIO& io) override;

private:
    struct Snapshot {
        std::vector<const Element*> children;
        Vec2 size, pivot, cellSize, spacing;
        float padding[4] = {0, 0, 0, 0};
        Constraint constraint = Constraint::Flexible;
        int constraintCount = 0;
        TextAnchor childAlignment = TextAnchor::UpperLeft;
        bool operator==(const Snapshot&) const = default;
    };
    void Take(Snapshot& s) const;
    int ActiveChildCount() const;
    Snapshot last_;
    Snapshot scratch_;
};

}  // namespace tw
