/*
 * Small helpers without state of their own for the screens around the levels. They read the level
 * order from DataManager, check for layout files through Files and open screens through UIManager.
 * A null button or text, or a missing manager, makes the helper concerned return without effect.
 */
#include "screens/ScreenParts.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "data/DataManager.h"
#include "data/DataPath.h"
#include "data/LevelTables.h"
#include "data/Tool.h"
#include "engine/Controls.h"
#include "engine/Element.h"
#include "engine/Files.h"
#include "engine/Graphic.h"
#include "engine/Text.h"
#include "spine/UIManager.h"

namespace tw::ScreenParts {

void SetEnabled(Button* button, bool on) {
    if (!button) {
        return;
    }
    button->interactable = on;
    if (auto* group = button->element()->GetComponent<CanvasGroup>()) {
        group->alpha = on ? 1.0f : 0.45f;
    }
}

void ShowCount(Text* text, double value, int largestSize) {
    if (!text) {
        return;
    }
    const std::string shown = Tool::PlainNumber(value);
    // A digit of the bold face is a little over half a font size wide.
    constexpr float kDigitWidth = 0.6f;
    // The size at which the digits just fill the box: a width of 120 and 5 characters give 120 /
    // (0.6 * 5) = 40. The clamp below needs largestSize to be at least 12.
    const float room = text->element()->Size().x / (kDigitWidth * static_cast<float>(shown.size()));
    text->SetFontSize(std::clamp(static_cast<int>(room), 12, largestSize));
    text->SetText(shown);
}

std::string PositionEvent(std::string_view name, double position) {
    return std::string(name) + Tool::NumberFormat(position);
}

const Class_AllLevelConfig* RowOfPosition(double position) {
    const auto& order = DataManager::Instance().levelConfigs;
    auto it = order.find(position);
    // Two lookups: the order turns the position into a level number, and the table turns that
    // number into a row.
    return it == order.end() ? nullptr : AllLevelConfig::Find(it->second);
}

bool ScreenExists(std::string_view name) {
    return Files::AssetExists(std::string(DataPath::UIPath) + std::string(name) + ".json");
}

void OpenPopUp(std::string_view name) {
    UIManager* manager = UIManager::Instance();
    if (!manager) {
        return;
    }
    if (!ScreenExists(name)) {
        spdlog::warn("screens: {} is not part of this build; nothing opens", name);
        return;
    }
    manager->OpenUI(std::string(name), true);
}

}  // namespace tw::ScreenParts
