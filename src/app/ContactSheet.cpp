/*
 * Builds one PNG from many headless games. SheetLevels settles which level numbers to show.
 * PlayLevel then runs a complete Engine for each number in turn and returns a Tile with up to two
 * reduced pictures, and MakeContactSheet paints the tiles into one surface with SDL's software
 * renderer. The games go through process-wide state (the Trace hooks, UIManager, DataManager), so
 * they run one after another, and the asset providers and components are registered before the
 * first. Pictures are raw SDL surfaces that pass from PlayLevel through the tile list to
 * MakeContactSheet, which frees them.
 */
#include "app/ContactSheet.h"

#include <SDL.h>
#include <SDL_image.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <set>
#include <sstream>
#include <vector>

#include "app/Desktop.h"
#include "app/GameMode.h"
#include "app/LevelScripts.h"
#include "app/Runner.h"
#include "app/Screenshot.h"
#include "app/ScriptPlayer.h"
#include "data/DataManager.h"
#include "data/LevelOrder.h"
#include "data/LevelTables.h"
#include "data/Tool.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Trace.h"
#include "engine/sdl/Fonts.h"
#include "engine/sdl/MeshGraphic.h"
#include "engine/sdl/Renderer.h"
#include "engine/sdl/Sprites.h"
#include "spine/UIManager.h"
#include "spine/UIName.h"

namespace tw {

namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kThumbW = 180, kThumbH = 320;  // a sixth of the reference screen
constexpr int kGap = 12, kLabelH = 52, kMargin = 24, kColumns = 7;
// A cell is a label above two thumbnails side by side: 2 * 180 + 12 = 372 wide and 52 + 320 = 372
// high.
constexpr int kCellW = 2 * kThumbW + kGap, kCellH = kLabelH + kThumbH;

// Has no destructor, and a copy shares the same surfaces, so they must be freed exactly once, from
// the final list. Either picture may be null.
struct Tile {
    double number = 0;
    bool ownScreen = false;
    bool solved = false;
    SDL_Surface* first = nullptr;
    SDL_Surface* after = nullptr;
};

/// The level numbers of the built-in order.
std::set<double> BuiltInOrder() {
    // The set sorts the numbers and drops repeats, so the sheet follows level number, not position
    // in the order.
    std::set<double> inOrder;
    for (const auto& [position, row] : LevelConfig::list()) {
        inOrder.insert(row.LevelMale);
    }
    return inOrder;
}

/// The level numbers of the sheet: --order, else every level of the built-in order.
/// --order may also name a level outside the order that has a screen of its own.
std::vector<double> SheetLevels(const AppOptions& options, std::string* error) {
    std::set<double> levels;
    const std::set<double> inOrder = BuiltInOrder();
    if (options.order.empty()) {
        return {inOrder.begin(), inOrder.end()};
    }
    std::stringstream in(options.order);
    // Typed order and repeats are lost in the set: "3,1,3" gives levels 1 and 3.
    for (std::string item; std::getline(in, item, ',');) {
        double n = 0;
        if (!ParseNumber(item, &n) || (!inOrder.count(n) && !LevelOrder::HasScreen(n))) {
            *error =
                "--order wants level numbers of the game's order or with a screen of their own, "
                "N1,N2,...; got \"" +
                item + "\"";
            // One bad item rejects the whole list. The caller tells this from a list that is
            // merely empty by the error text.
            return {};
        }
        levels.insert(n);
    }
    return {levels.begin(), levels.end()};
}

/// A sixth-size copy of a full picture.
SDL_Surface* Thumbnail(SDL_Surface* full) {
    // Takes ownership of the full picture and frees it whether or not the scaling works, so
    // callers can pass a fresh render straight in.
    if (!full) {
        return nullptr;
    }
    SDL_Surface* thumb =
        SDL_CreateRGBSurfaceWithFormat(0, kThumbW, kThumbH, 32, SDL_PIXELFORMAT_ARGB8888);
    // This SDL call scales only between 32-bit surfaces of the same format, so the thumbnail's
    // format has to match that of the full picture.
    if (thumb && SDL_SoftStretchLinear(full, nullptr, thumb, nullptr) != 0) {
        SDL_FreeSurface(thumb);
        thumb = nullptr;
    }
    SDL_FreeSurface(full);
    return thumb;
}

/// Plays one level from a fresh install and takes its pictures.
Tile PlayLevel(double number, const AppOptions& base, const fs::path& dataRoot) {
    Tile tile;
    tile.number = number;
    tile.ownScreen = LevelOrder::HasScreen(number);
    std::string script, error;
    // An unreadable script is treated like a missing one: the level still gets its first picture,
    // but no second.
    if (tile.ownScreen && !ReadSolutionScript(number, &script, &error)) {
        script.clear();
    }

    AppOptions o = base;
    o.headless = true;
    o.gender = 1;
    o.organic = 0;
    // A level outside the built-in order is played from an order of its own (with a
    // second position, so that it is not the last, which would open level selection).
    o.order = BuiltInOrder().count(number) ? "" : Tool::PlainNumber(number) + ",1";
    o.level = number;
    o.position.reset();
    o.script.clear();
    // A folder for each level number keeps progress saved by one game out of the next.
    o.dataDir = (dataRoot / ("level" + Tool::PlainNumber(number))).string();
    o.server = "http://127.0.0.1:9/";  // no server answers: nothing waits on one
    // A level with a scripted solution starts as its test does.
    if (!script.empty() && !LevelTestOptions(script, o, &o, &error)) {
        std::cerr << "contact sheet: level " << Tool::PlainNumber(number) << ": " << error << "\n";
        script.clear();
    }
    // Has to follow LevelTestOptions, which may have changed the options for this level's script.
    ApplyPlatformOptions(o);

    Engine engine;
    // Seeded before the scene is built, so that random choices made while building already follow
    // the seed.
    engine.random().Seed(o.seed);
    bool solved = false;
    Trace::SetFrameSource([&engine] { return engine.Frame(); });
    // Skips everything up to the first space and looks at what follows: "120 correct 7" marks the
    // level solved, "120 incorrect 7" does not.
    Trace::SetSink([&solved](std::string_view line) {
        auto space = line.find(' ');
        if (space != std::string_view::npos && line.substr(space + 1).rfind("correct ", 0) == 0) {
            solved = true;
        }
    });
    Element* layoutRoot = nullptr;
    if (!BuildScene(engine, o, &layoutRoot, &error)) {
        std::cerr << "contact sheet: level " << Tool::PlainNumber(number) << ": " << error << "\n";
        StopGame();
        Trace::SetSink({});
        return tile;
    }
    engine.Step(kFrame);
    engine.Step(kFrame);  // the HUD and the first screens have wired their handlers
    // At the last position start opens level selection (every position is unlocked):
    // the sheet shows the level itself.
    if (UIManager* ui = UIManager::Instance(); ui && ui->curLevel == 0) {
        for (const auto& [position, level] : DataManager::Instance().levelConfigs) {
            if (level == number) {
                ui->CloseUI(std::string(UIName::UIStageList), false);
                // OpenLevel takes a position in the order, not a level number, hence the search
                // through levelConfigs.
                ui->OpenLevel(position);
                break;
            }
        }
    }
    engine.Step(kFrame);
    tile.first = Thumbnail(RenderScene(engine, &error));
    if (!script.empty()) {
        ScriptPlayer player;
        if (player.LoadText(script, &error)) {
            ConnectScript(player, engine, nullptr);
            // Half a second after the solution is reported: the level's own success
            // picture, before the level-passed screen covers it.
            int afterSolved = -1;
            // afterSolved is -1 until the solution is reported, then 30, and the loop ends when it
            // reaches 0, 30 frames later. A script that runs out sooner ends the loop first. The
            // player steps before the engine so that its input is there for that frame.
            while (afterSolved != 0 && player.Step(engine)) {
                engine.Step(kFrame);
                if (solved && afterSolved < 0) {
                    afterSolved = 30;
                } else if (afterSolved > 0) {
                    --afterSolved;
                }
            }
            if (player.failed()) {
                std::cerr << "contact sheet: " << SolutionScriptAsset(number) << ": "
                          << player.error() << "\n";
            }
        }
        // The trace alone decides this, not the player. A script that fails to load still leads to
        // a second picture, and the tile then counts as not solved.
        tile.solved = solved;
        tile.after = Thumbnail(RenderScene(engine, &error));
    }
    StopGame();
    // Both hooks refer to locals of this call, so they must be gone before it returns.
    Trace::SetSink({});
    Trace::SetFrameSource({});
    return tile;
}

void DrawLabel(SDL_Renderer* r, sdl::TextCache& texts, const std::string& text, int x, int y,
               SDL_Color color) {
    const sdl::TextCache::Entry* e = texts.Get(r, text, 30, true, 0, TextAnchor::MiddleLeft, 0);
    if (!e || !e->texture) {
        return;
    }
    // The tint stays on a cached texture, so it is set again before each draw.
    SDL_SetTextureColorMod(e->texture, color.r, color.g, color.b);
    // Centres the text block in the label strip: a block 36 high starts (52 - 36) / 2 = 8 pixels
    // down, and the ink offsets are added to that.
    SDL_Rect dst{x + e->inkX, y + (kLabelH - e->blockHeight) / 2 + e->inkY, e->width, e->height};
    SDL_RenderCopy(r, e->texture, nullptr, &dst);
}

// Draws a grey box where there is no picture. The surface is only read and stays with its tile.
void DrawThumb(SDL_Renderer* r, SDL_Surface* thumb, int x, int y) {
    SDL_Rect dst{x, y, kThumbW, kThumbH};
    if (!thumb) {
        SDL_SetRenderDrawColor(r, 70, 70, 80, 255);
        SDL_RenderFillRect(r, &dst);
        return;
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, thumb);
    SDL_RenderCopy(r, t, nullptr, &dst);
    SDL_DestroyTexture(t);
}

}  // namespace

int MakeContactSheet(const AppOptions& options, const std::string& png) {
    sdl::InstallAssetProviders();
    RegisterRuntimeComponents();
    FollowGameLanguage();
    // Seventy launches without a server would fill the terminal with retries.
    const auto previousLevel = spdlog::get_level();
    spdlog::set_level(spdlog::level::err);
    // Puts the log level back on every way out of the function, early returns included.
    struct RestoreLevel {
        spdlog::level::level_enum level;
        ~RestoreLevel() { spdlog::set_level(level); }
    } restore{previousLevel};
    std::string error;
    const std::vector<double> levels = SheetLevels(options, &error);
    if (levels.empty()) {
        std::cerr << "tinkerwit: contact sheet: " << (error.empty() ? "no levels" : error) << "\n";
        return 1;
    }
    // The process id keeps two sheets made at the same time out of each other's folders.
    const fs::path dataRoot =
        fs::temp_directory_path() / ("tw-contact-" + std::to_string(::getpid()));
    std::vector<Tile> tiles;
    for (double number : levels) {
        tiles.push_back(PlayLevel(number, options, dataRoot));
    }
    std::error_code ec;
    // With the error code passed in, a folder that cannot be removed does not throw and does not
    // fail the sheet.
    fs::remove_all(dataRoot, ec);

    // Rounds up, so a part-filled row counts: 15 tiles give (15 + 6) / 7 = 3 rows.
    const int rows = (static_cast<int>(tiles.size()) + kColumns - 1) / kColumns;
    const int width = kMargin * 2 + kColumns * kCellW + (kColumns - 1) * kMargin;
    const int height = kMargin * 2 + rows * kCellH + (rows - 1) * kMargin;
    SDL_Surface* sheet =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    // The renderer draws directly into the sheet's pixels, so the sheet must outlive it.
    SDL_Renderer* r = sheet ? SDL_CreateSoftwareRenderer(sheet) : nullptr;
    if (!r) {
        std::cerr << "tinkerwit: contact sheet: cannot draw: " << SDL_GetError() << "\n";
        for (Tile& t : tiles) {
            // SDL_FreeSurface accepts null, so missing pictures need no check.
            SDL_FreeSurface(t.first);
            SDL_FreeSurface(t.after);
        }
        SDL_FreeSurface(sheet);
        return 1;
    }
    int status = 0;
    {
        // Lives in an inner block so that the cache is gone before the renderer its textures
        // belong to is destroyed.
        sdl::TextCache texts;
        SDL_SetRenderDrawColor(r, 34, 30, 52, 255);
        SDL_RenderClear(r);
        for (size_t i = 0; i < tiles.size(); ++i) {
            const Tile& t = tiles[i];
            // Tile 9 falls in column 2 of row 1: x = 24 + 2 * 396 = 816, y = 24 + 396 = 420.
            const int x = kMargin + static_cast<int>(i % kColumns) * (kCellW + kMargin);
            const int y = kMargin + static_cast<int>(i / kColumns) * (kCellH + kMargin);
            const std::string number = "Level " + Tool::PlainNumber(t.number);
            std::string state = !t.ownScreen ? "no screen"
                                : !t.after   ? "no solution script"
                                : t.solved   ? "start / solved"
                                             : "start / not solved";
            // A level without a solution script also gets the red label, since it was never
            // solved, but it does not make the sheet fail.
            const SDL_Color colour = !t.ownScreen ? SDL_Color{160, 160, 170, 255}
                                     : t.solved   ? SDL_Color{140, 230, 140, 255}
                                                  : SDL_Color{255, 140, 120, 255};
            DrawLabel(r, texts, number + "   " + state, x, y, colour);
            DrawThumb(r, t.first, x, y + kLabelH);
            if (t.ownScreen) {
                DrawThumb(r, t.after, x + kThumbW + kGap, y + kLabelH);
            }
            if (!t.ownScreen || (t.after && !t.solved)) {
                // A level of the order without a screen, or a shipped solution that does not
                // solve, is worth a failure.
                status = 1;
            }
        }
        // SDL may queue draw calls; presenting carries them out on the surface before it is saved.
        SDL_RenderPresent(r);
    }
    SDL_DestroyRenderer(r);
    // The picture is written even when a level has already set the status to 1, so a failed sheet
    // can still be looked at.
    if (IMG_SavePNG(sheet, png.c_str()) != 0) {
        std::cerr << "tinkerwit: contact sheet: cannot write " << png << ": " << IMG_GetError()
                  << "\n";
        status = 1;
    }
    SDL_FreeSurface(sheet);
    for (Tile& t : tiles) {
        SDL_FreeSurface(t.first);
        SDL_FreeSurface(t.after);
    }
    if (status != 0) {
        std::cerr << "tinkerwit: contact sheet: a level has no screen, or its scripted solution "
                     "did not solve it\n";
    }
    return status;
}

}  // namespace tw
