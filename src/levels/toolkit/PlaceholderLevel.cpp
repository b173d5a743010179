#include "levels/toolkit/PlaceholderLevel.h"

#include "data/LevelTables.h"
#include "data/Tool.h"

namespace tw {

void PlaceholderLevel::OnOpenUI() {
    // The number it stands in for comes with its place in the order.
    const double number = place().number;
    const Class_AllLevelConfig* row = AllLevelConfig::Find(number);
    txtTitle->SetText(row ? Tool::GetLanguageStr(row->TitleId)
                          : "UILevel" + Tool::PlainNumber(number));
}

void PlaceholderLevel::Wire() {
    Listen(btnSolve->onClick, [this] { Solve({0, -300, 0}); });
    Listen(btnMiss->onClick, [this] { Miss({0, 0, 0}); });
}

}  // namespace tw
