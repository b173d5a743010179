#pragma once
// Small pieces the screens around the levels share: the disabled look of a
// button, the analytics names that carry a play position, the level-table
// row of a position, and opening a screen that another part of the game may
// not have built yet.

#include <string>
#include <string_view>

namespace tw {

class Button;
class Text;
struct Class_AllLevelConfig;

namespace ScreenParts {

/// Switches a button on or off. A button whose element has a group element also fades
/// its children (label, icons) while off, so it reads as unusable at a glance.
void SetEnabled(Button* button, bool on);

/// Shows a brain-power balance as a plain number; a long one gets a smaller font (at most
/// `largestSize`) so that it stays inside the counter's box.
void ShowCount(Text* text, double value, int largestSize);

/// An analytics name followed by the position in two digits below 10 ("Skip-level05").
std::string PositionEvent(std::string_view name, double position);

/// The level-table row of a play position of the current order; null when the position is
/// not in the order or its level number has no row.
const Class_AllLevelConfig* RowOfPosition(double position);

/// True when the layout of screen `name` exists in this build.
bool ScreenExists(std::string_view name);

/// Opens screen `name` as a pop-up when this build has it; logs and does nothing otherwise.
void OpenPopUp(std::string_view name);

}  // namespace ScreenParts
}  // namespace tw
