/*
 * Shows the hint of the level at the controller's current play position, either as a text or as a
 * grid of pictures cloned from a hidden template. Each opening looks up the level row again,
 * removes the clones of the previous hint and builds the new one; FitGrid runs before the cloning
 * because the clones take their size from pictureCell_. PicturesFor and HasPictures search the
 * same keys, so a caller can find out whether a picture hint exists before charging for it. The
 * advertisement's reward goes through the player record and the event bus, not through this
 * screen.
 */
#include "screens/UILevelTips.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "data/DataManager.h"
#include "data/EventManager.h"
#include "data/EventName.h"
#include "data/Tool.h"
#include "engine/Controls.h"
#include "engine/Element.h"
#include "engine/GridLayout.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "screens/ScreenParts.h"
#include "sdk/OrvenaApp.h"
#include "spine/SdkFlows.h"
#include "spine/UIManager.h"

namespace tw {

namespace {

double CurrentPosition() {
    UIManager* manager = UIManager::Instance();
    return manager ? manager->curLevel : 0;
}

/// Where a row's pictures may be: its own hint id, or, for a row without one, its level
/// number and then 0.
std::vector<double> PictureKeys(const Class_AllLevelConfig& row) {
    if (row.tipID != 0) {
        return {row.tipID};
    }
    return {row.level, 0};
}

}  // namespace

// The first key with a non-empty list wins. A row with hint id 0 and level 12 tries 12 and then 0,
// while a row with hint id 7 tries 7 alone and never falls back to its level number.
std::vector<std::string> UILevelTips::PicturesFor(const Class_AllLevelConfig& row) {
    const DataManager& data = DataManager::Instance();
    for (double key : PictureKeys(row)) {
        std::vector<std::string> pictures = data.GetImgTipsList(key);
        if (!pictures.empty()) {
            return pictures;
        }
    }
    return {};
}

// Has to follow the same key order as PictureKeys; if the two drift apart, the HUD offers hints
// that open empty or hides ones that exist.
bool UILevelTips::HasPictures(const Class_AllLevelConfig& row) {
    const auto& map = DataManager::Instance().dicImgTips;
    auto has = [&map](double key) {
        auto it = map.find(key);
        return it != map.end() && !it->second.empty();
    };
    return row.tipID != 0 ? has(row.tipID) : has(row.level) || has(0);
}

void UILevelTips::OnCreateUI() {
    imgTips->element()->SetActive(false);
}

void UILevelTips::FitGrid(size_t count) {
    auto* grid = trsImgGrid->GetComponent<GridLayout>();
    if (!grid || count == 0) {
        return;
    }
    // Remembered on the first sizing only, because cellSize is overwritten below. Reading it again
    // on a later opening would take an already reduced cell as the limit.
    if (largestCell_.x <= 0) {
        largestCell_ = grid->cellSize;  // what the layout gives one picture
    }
    // As many columns as rows, or one more: a handful of pictures sits in two
    // columns, the seven of a memory level in three; square cells no larger than the
    // layout's own.
    const int columns = std::clamp(static_cast<int>(std::ceil(std::sqrt(count))), 1, 4);
    // Integer division rounded up: 7 pictures in 3 columns give (7 + 2) / 3 = 3 rows, 4 in 2
    // columns give 5 / 2 = 2.
    const int rows = static_cast<int>((count + columns - 1) / columns);
    const Vec2 area = trsImgGrid->Size();
    // Columns have one gap fewer than their number: a width of 320 with spacing 10 and 3 columns
    // leaves (320 - 20) / 3 = 100 for each cell.
    const float byWidth = (area.x - grid->spacing.x * (columns - 1)) / columns;
    const float byHeight = (area.y - grid->spacing.y * (rows - 1)) / rows;
    const float side = std::max(40.0f, std::min(byWidth, byHeight));
    pictureCell_ = {std::min(side, largestCell_.x), std::min(side, largestCell_.y)};
    grid->cellSize = pictureCell_;
    grid->constraint = GridLayout::Constraint::FixedColumnCount;
    grid->constraintCount = columns;
}

void UILevelTips::ClearPictures() {
    for (ElementRef& picture : imgTipsList) {
        if (Element* e = picture.get()) {
            Element::Destroy(e);
        }
    }
    imgTipsList.clear();
}

void UILevelTips::OnOpenUI() {
    const double position = CurrentPosition();
    const Class_AllLevelConfig* row = ScreenParts::RowOfPosition(position);
    // A copy, reset to a default row when the position has none, so the previous level's hint
    // cannot linger.
    classLevelConfig = row ? *row : Class_AllLevelConfig{};
    if (!row) {
        spdlog::warn("UILevelTips: position {} has no level row; no hint to show",
                     Tool::PlainNumber(position));
    }
    // Reopening the hint at the same position is not reported again; moving from 5 to 6 and back
    // to 5 reports 5 twice.
    if (lastlevel != position) {
        lastlevel = position;
        OrvenaSDK::OrvenaApp::CustomEvent(ScreenParts::PositionEvent("Tips-level", position),
                                          DataManager::Instance().GetVer());
    }
    ClearPictures();
    txtTitle->SetText(Tool::GetLanguageStr(3));
    const bool textHint = classLevelConfig.tipType == 1;
    const bool pictureHint = classLevelConfig.tipType == 2;
    txtTips->element()->SetActive(textHint);
    trsImgGrid->SetActive(pictureHint);
    if (textHint) {
        txtTips->SetText(Tool::GetLanguageStr(classLevelConfig.tipID));
    }
    if (pictureHint) {
        const std::vector<std::string> pictures = PicturesFor(classLevelConfig);
        if (pictures.empty()) {
            // The HUD does not charge for such a hint; reaching here is a fault elsewhere.
            spdlog::warn("UILevelTips: level {} has no pictures for its hint",
                         Tool::PlainNumber(classLevelConfig.level));
            return;
        }
        FitGrid(pictures.size());
        for (const std::string& picture : pictures) {
            Element* copy = imgTips->element()->Clone(trsImgGrid.element());
            copy->SetLocalPosition({0, 0, 0});
            copy->SetLocalScale({1, 1, 1});
            copy->SetSize(pictureCell_);
            if (auto* image = copy->GetComponent<Image>()) {
                image->SetSprite(SpriteRef::Parse(picture));
            }
            copy->SetActive(true);
            imgTipsList.push_back(copy);
        }
    }
    txtAd->SetText(std::string("+").append(Tool::PlainNumber(brain)));
}

void UILevelTips::Wire() {
    Listen(btnClose->onClick, [this] { DoCloseUI(); });
    Listen(btnAd->onClick, [this] {
        const std::string position = Tool::PlainNumber(CurrentPosition());
        const double reward = brain;
        // The reward touches only the record and the bus: it is granted even when the
        // screen is gone by then.
        OrvenaSDK::SdkFlows::ShowRewarded(
            "TipsAdClick", position, "TipAdSuccess", position, [reward] {
                PlayerData& record = DataManager::Instance().playerData;
                record.brainPower = record.brainPower + reward;
                EventManager::DispatchEvent(EventName::OnPlayerDataChange);
            });
    });
}

}  // namespace tw
