// The layouts of the screens around the levels hold their texts in every
// language: each text, rendered with the game's font at its size, stays inside
// its box (one line where the box does not wrap), for the fixed labels and for
// every level title, hint and closing line of the level table.

#include <SDL.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/EventManager.h"
#include "data/EventName.h"
#include "data/LanguageTable.h"
#include "data/LevelTables.h"
#include "data/Tool.h"
#include "engine/Text.h"
#include "engine/sdl/Fonts.h"
#include "engine/sdl/Sprites.h"
#include "screens/ScreenTypes.h"
#include "spine/UIBase.h"
#include "spine/UIName.h"
#include "unit/spine/game_fixture.h"

namespace tw::test {
namespace {

constexpr const char* kColumns[] = {"CN",      "EN",      "TW",      "VN_TEST",
                                    "RU_TEST", "ES_TEST", "KR_TEST", "ID"};

class ScreenLayouts : public GameTest {
protected:
    ScreenLayouts() {
        RegisterScreenComponents();
        // The real layouts of these screens, not the fixture's plain ones.
        for (const char* plain : {"Prefabs/UI/UIMain", "Prefabs/UI/UILevelPass"}) {
            std::filesystem::remove(root_ / "assets" / (std::string(plain) + ".json"));
        }
        Layouts::ClearCache();
        sdl::InstallAssetProviders();
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
        renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    }
    ~ScreenLayouts() override {
        cache_.Clear();
        if (renderer_) {
            SDL_DestroyRenderer(renderer_);
        }
        if (surface_) {
            SDL_FreeSurface(surface_);
        }
    }

    /// Records a misfit when `text`, drawn as `box` draws, leaves the box.
    void Check(const Text* box, const std::string& text, const std::string& language) {
        if (text.empty()) {
            return;
        }
        const Vec3 scale = box->element()->LossyScale();
        const float w = box->element()->Size().x * scale.x;
        const float h = box->element()->Size().y * scale.y;
        const sdl::TextCache::Entry* drawn =
            cache_.Get(renderer_, text, box->fontSize, box->bold,
                       box->wrap ? static_cast<int>(w) : 0, box->alignment, 0);
        ASSERT_NE(drawn, nullptr) << "the font does not load";
        if (drawn->width > w + 1 || drawn->height > h + 1) {
            misfits.push_back(language + " " + box->element()->Path() + ": \"" + text + "\" is " +
                              std::to_string(drawn->width) + "x" + std::to_string(drawn->height) +
                              " in " + std::to_string(static_cast<int>(w)) + "x" +
                              std::to_string(static_cast<int>(h)));
        }
    }
    void CheckShown(const std::string& screen, const std::string& language) {
        UIBase* ui = this->ui->GetUI(screen);
        ASSERT_NE(ui, nullptr) << screen;
        std::vector<Text*> texts;
        ui->element()->GetComponentsInChildren<Text>(texts);
        for (const Text* text : texts) {
            Check(text, text->text, language);
        }
    }
    const Text* TextAt(const std::string& screen, const std::string& path) {
        UIBase* ui = this->ui->GetUI(screen);
        return ui ? ui->element()->FindComponent<Text>(path) : nullptr;
    }

    std::vector<std::string> misfits;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    sdl::TextCache cache_;
};

TEST_F(ScreenLayouts, EveryTextFitsItsBoxInEveryLanguage) {
    std::vector<double> levels;
    for (const auto& [position, row] : LevelConfig::list()) {
        levels.push_back(row.LevelMale);
    }
    Stored(1, levels, false, 70);
    Launch();
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    record().brainPower = 99999999;  // the counter's widest: eight digits
    ui->OpenUI(std::string(UIName::UIMain), false);
    ui->OpenLevel(70);
    for (std::string_view popUp :
         {UIName::UIHome, UIName::UIStageList, UIName::UILevelPass, UIName::UILevelTips}) {
        ui->OpenUI(std::string(popUp), true);
    }
    Frames(40);  // the pop-ups have grown to their full size

    const std::string hud(UIName::UIMain);
    const std::string pass(UIName::UILevelPass);
    const std::string tips(UIName::UILevelTips);
    for (int language = 0; language < 8; ++language) {
        const std::string column = kColumns[language];
        record().curLanguage = static_cast<Language>(language);
        sdl::SetTextLanguage(column);
        EventManager::DispatchEvent(EventName::OnLanguageChange);
        const std::vector<std::string_view> screens = {UIName::UIMain, UIName::UIHome,
                                                       UIName::UIStageList, UIName::UILevelPass,
                                                       UIName::UILevelTips};
        for (std::string_view screen : screens) {
            ui->GetUI(std::string(screen))->element()->SetActive(false);
            ui->GetUI(std::string(screen))->element()->SetActive(true);  // texts set anew
        }
        Frames(40);
        for (std::string_view screen : screens) {
            CheckShown(std::string(screen), column);
        }
        // What changes with the level: every title, hint and closing line of the table.
        const Text* name = TextAt(hud, "BG/Top/txtLevelName");
        const Text* closing = TextAt(pass, "Content/BG/txtTips");
        const Text* hint = TextAt(tips, "BG/txtTips");
        ASSERT_TRUE(name && closing && hint);
        for (const auto& [level, row] : AllLevelConfig::list()) {
            Check(name, Tool::GetLanguageStr(row.TitleId), column);
            Check(closing, Tool::GetLanguageStr(row.PassId), column);
            if (row.tipType == 1) {
                Check(hint, Tool::GetLanguageStr(row.tipID), column);
            }
        }
        // The widest numbers the texts show.
        Check(TextAt(hud, "BG/Top/txtLevel"), Tool::GetLanguageStr(1) + "106", column);
        Check(TextAt(pass, "Content/BG/btnNext/txtNext"), Tool::GetLanguageStr(6) + " (5)", column);
        // Shown only where the VIP offer is part of the build.
        Check(TextAt(pass, "btnNoAds/txtNoAds"), Tool::GetLanguageStr(266), column);
    }
    EXPECT_TRUE(misfits.empty()) << misfits.size() << " misfits, the first: " << misfits.front();
    for (size_t i = 1; i < misfits.size() && i < 20; ++i) {
        ADD_FAILURE() << misfits[i];
    }
}

}  // namespace
}  // namespace tw::test
