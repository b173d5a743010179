// Every layout the game ships must build: each file under assets/Prefabs is
// loaded with all of the game's component types registered. Mutated copies
// of them must either build or fail with an error, never crash.

#include <SDL.h>
#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "app/GameMode.h"
#include "app/Runner.h"
#include "engine/Engine.h"
#include "engine/Events.h"
#include "engine/Files.h"
#include "engine/Layout.h"
#include "engine/ScrollRect.h"
#include "engine/sdl/MeshGraphic.h"
#include "engine/sdl/Renderer.h"
#include "engine/sdl/Sprites.h"
#include "levels/toolkit/Level.h"
#include "spine/GameContext.h"
#include "spine/UIBase.h"

namespace {

// Checks the game's JSON layouts under the source tree's assets folder, read straight from disk.
// The tests that build layouts first make an Engine and register component types, then hand
// documents to Layouts::Build or paths to Layouts::Instantiate. ReadShippedLayouts supplies parsed
// documents in a fixed order; the mutation test copies them, lets Mutator damage the copies, and
// runs the trees that OnlyEngineComponents accepts. The later tests compare a loaded HUD with the
// level toolkit's limits, ask level screens for missing parts, and look for the picture file
// behind sprite names; that last one needs no engine.
TEST(ShippedLayouts, EveryLayoutBuildsWithoutErrors) {
    tw::Engine engine;
    tw::RegisterCoreComponents();
    tw::RegisterGameComponents();
    tw::RegisterDemoComponents();
    tw::RegisterRuntimeComponents();
    namespace fs = std::filesystem;
    fs::path prefabs = fs::path(TW_SOURCE_DIR) / "assets" / "Prefabs";
    // A folder without .json files would run no check in the loop and still pass, so the layouts
    // are counted and at least six are required.
    int count = 0;
    for (auto& entry : fs::recursive_directory_iterator(prefabs)) {
        if (entry.path().extension() != ".json")
            continue;
        // The path is taken relative to assets, as in "Prefabs/UI/UIMain.json", so messages and
        // the name given to Build do not depend on where the source tree lies.
        std::string rel = fs::relative(entry.path(), fs::path(TW_SOURCE_DIR) / "assets").string();
        std::string text, error;
        // An unreadable or unparsable file ends the test here, while a failed Build below is an
        // EXPECT, so one run can report several layouts that do not build.
        ASSERT_TRUE(tw::Files::ReadFile(entry.path().string(), &text, &error)) << error;
        Json::Value doc;
        ASSERT_TRUE(tw::Layouts::Parse(text, &doc, &error)) << rel << ": " << error;
        auto root = tw::Layouts::Build(doc, rel, &error);
        EXPECT_NE(root, nullptr) << error;
        ++count;
    }
    EXPECT_GT(count, 5) << "the game's layouts were not found under " << prefabs;
}

// One parsed layout with its path relative to assets. The path keeps its ".json" ending, which the
// mutation test relies on when it cuts five characters off.
struct ShippedLayout {
    std::string file;  // "Prefabs/UI/UIMain.json"
    Json::Value doc;
};

// Files that cannot be read or parsed are left out without a word; EveryLayoutBuildsWithoutErrors
// is the test that reports those. Callers that need a filled list must check its size themselves.
std::vector<ShippedLayout> ReadShippedLayouts() {
    namespace fs = std::filesystem;
    fs::path assets = fs::path(TW_SOURCE_DIR) / "assets";
    std::vector<ShippedLayout> out;
    for (auto& entry : fs::recursive_directory_iterator(assets / "Prefabs")) {
        if (entry.path().extension() != ".json")
            continue;
        ShippedLayout l;
        l.file = fs::relative(entry.path(), assets).string();
        std::string text, error;
        if (tw::Files::ReadFile(entry.path().string(), &text, &error) &&
            tw::Layouts::Parse(text, &l.doc, &error))
            out.push_back(std::move(l));
    }
    // Directory iteration has no specified order. Sorting by path makes an index drawn from the
    // seeded generator mean the same layout on each run over the same files.
    std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.file < b.file; });
    return out;
}

/// Changes a layout document the ways a corrupt or hostile file would: values
/// of the wrong type or out of range for any key, removed and duplicated
/// members, unknown components, references to missing elements, includes of
/// other layouts and of itself, enormous arrays.
class Mutator {
public:
    // All choices come from this one generator, so a seed fixes the whole sequence of mutations
    // for a given standard library. To replay mutation number i, the run has to start from the
    // first one, since the earlier draws move the generator on.
    explicit Mutator(uint32_t seed) : rng_(seed) {
        const char* keys[] = {"name",       "active",     "pos",           "size",
                              "pivot",      "anchors",    "scale",         "rot",
                              "components", "children",   "layout",        "format",
                              "root",       "type",       "enabled",       "sprite",
                              "color",      "text",       "fontSize",      "alignment",
                              "imageType",  "fillAmount", "raycastTarget", "targetGraphic",
                              "states",     "sequences",  "cellSize",      "constraintCount",
                              "content",    "viewport",   "graphic",       "group",
                              "options",    "value",      "itemTemplate",  "itemHeight",
                              "radius",     "shape",      "lineSpacing",   "wrap",
                              "uvPosition", "uvSize",     "holeSize",      "clip",
                              "volume",     "speed",      "defaultState"};
        keys_.assign(std::begin(keys), std::end(keys));
    }

    // Gives 0 to n - 1, both included, so Pick(7) yields 0 to 6. n must be at least 1, because a
    // distribution from 0 to -1 is undefined; that is why the callers check for empty objects and
    // lists first.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    // Makes at most one change, to a node drawn from the whole tree. A case that does not fit the
    // node's type, such as a scaled number drawn for a string, leaves the document as it was, so a
    // "mutated" copy can still equal its source. self is the layout's own path without the
    // extension.
    void Mutate(Json::Value& doc, const std::string& self) {
        std::vector<Json::Value*> nodes;
        Collect(doc, nodes);
        // Collect puts the root in first, so the list is never empty, and the root itself can be
        // drawn and replaced. The pointers lead into doc and hold only until its structure
        // changes, which is why one list serves one mutation.
        Json::Value& n = *nodes[static_cast<size_t>(Pick(static_cast<int>(nodes.size())))];
        switch (Pick(7)) {
            case 0:
                n = Hostile(self);
                break;
            case 1:  // drop a member or an item
                // The size checks keep Pick from being called with 0.
                if (n.isObject() && n.size() > 0) {
                    auto names = n.getMemberNames();
                    n.removeMember(
                        names[static_cast<size_t>(Pick(static_cast<int>(names.size())))]);
                } else if (n.isArray() && n.size() > 0) {
                    Json::Value dropped;
                    n.removeIndex(static_cast<Json::ArrayIndex>(Pick(static_cast<int>(n.size()))),
                                  &dropped);
                }
                break;
            case 2:  // a known key with a hostile value
                if (n.isObject())
                    n[keys_[static_cast<size_t>(Pick(static_cast<int>(keys_.size())))]] =
                        Hostile(self);
                break;
            case 3:  // a duplicated item: two children or components of one name
                // The chosen item is copied into a temporary before append, so the argument does
                // not refer into the list that is growing.
                if (n.isArray() && n.size() > 0)
                    n.append(Json::Value(
                        n[static_cast<Json::ArrayIndex>(Pick(static_cast<int>(n.size())))]));
                break;
            case 4:  // a component of any engine type with a hostile field
                // (a "components" that an earlier mutation made no list takes none)
                if (n.isObject() && (!n.isMember("components") || n["components"].isArray())) {
                    Json::Value c;
                    c["type"] = kTypes[Pick(static_cast<int>(std::size(kTypes)))];
                    // The drawn key may be "type" itself; the hostile value then replaces the
                    // component name chosen just above.
                    c[keys_[static_cast<size_t>(Pick(static_cast<int>(keys_.size())))]] =
                        Hostile(self);
                    // An earlier mutation may have left "components" something other
                    // than a list; there is no list to add to then.
                    Json::Value& list = n["components"];
                    // An object without "components" passes the check at the top of the case, and
                    // operator[] then creates the member as null. Appending to null turns it into
                    // a list, so such an element gets a list of one component.
                    if (list.isNull() || list.isArray())
                        list.append(c);
                }
                break;
            case 5:  // a reference or a sprite that points nowhere or somewhere odd
                // This hits any string, so names, texts and component types are bent as well as
                // references. "Content/btn" can become "Content/btn/missing", "./Content/btn",
                // "Content/btn:nope" or "/Content/btn", or be replaced by ".." or nothing.
                if (n.isString()) {
                    const std::string forms[] = {"",
                                                 n.asString() + "/missing",
                                                 "..",
                                                 "./" + n.asString(),
                                                 n.asString() + ":nope",
                                                 "/" + n.asString()};
                    n = forms[Pick(static_cast<int>(std::size(forms)))];
                }
                break;
            default:  // a number pushed out of range
                if (n.isNumeric()) {
                    const double scales[] = {-1, 0, 1e30, -1e300, 1e300, 1e-300};
                    // The result is stored as a double even if the number was an integer: 160 can
                    // become -160, 0 or 1.6e32. A value that an earlier mutation already made huge
                    // can overflow to infinity here.
                    n = n.asDouble() * scales[Pick(static_cast<int>(std::size(scales)))];
                }
                break;
        }
    }

private:
    // "NoSuchComponent" is there to exercise an unknown type. None of these names is in the kGame
    // list of OnlyEngineComponents, so adding one of them does not by itself keep a tree from
    // being run.
    static constexpr const char* kTypes[] = {
        "Image",       "RawImage",    "Text",          "Button",         "Toggle",
        "ToggleGroup", "Dropdown",    "EventTrigger",  "CanvasGroup",    "ScrollRect",
        "GridLayout",  "TriggerArea", "Animator",      "SequencePlayer", "RectMask",
        "Mask",        "AudioSource", "FramedPicture", "NoSuchComponent"};

    // Lists a node before its children, containers as well as plain values. {"size": [100, 50]}
    // gives four entries: the object, the list and the two numbers.
    static void Collect(Json::Value& v, std::vector<Json::Value*>& out) {
        out.push_back(&v);
        if (v.isObject()) {
            for (const auto& name : v.getMemberNames()) Collect(v[name], out);
        } else if (v.isArray()) {
            for (Json::ArrayIndex i = 0; i < v.size(); ++i) Collect(v[i], out);
        }
    }

    Json::Value Hostile(const std::string& self) {
        // 0 to 22 have cases of their own and 23 falls to the default, so the argument has to grow
        // along with the list of cases.
        switch (Pick(24)) {
            case 0:
                return Json::Value();
            case 1:
                return true;
            case 2:
                return 0;
            case 3:
                return -1;
            case 4:
                // The largest 32-bit int, where adding one would overflow.
                return 2147483647;
            case 5:
                // One below the smallest 32-bit int, so it fits in 64 bits but not in an int.
                return Json::Int64(-2147483649LL);
            case 6:
                // Finite as a double but far beyond a float's range of about 3.4e38, whereas the
                // -1e30 of the next case still fits in a float.
                return 1e300;
            case 7:
                return -1e30;
            case 8:
                return 0.5;
            case 9:
                return "";
            case 10:
                return std::string(5000, 'x');
            case 11:
                return "Content/none";
            case 12:
                return "#zzzzzz";
            case 13:
                return Json::Value(Json::arrayValue);
            case 14: {
                Json::Value a(Json::arrayValue);
                // One to four numbers, each 1e30 or -1e30. Lists of this length can stand where a
                // position, size or colour is expected, with the right or the wrong number of
                // entries.
                for (int i = 0, n = 1 + Pick(4); i < n; ++i) a.append(Pick(2) ? -1e30 : 1e30);
                return a;
            }
            case 15:
                return Json::Value(Json::objectValue);
            case 16: {
                Json::Value a(Json::arrayValue);  // an enormous list
                for (int i = 0; i < 20000; ++i) a.append(0);
                return a;
            }
            case 17: {
                Json::Value a(Json::arrayValue);  // many children of one name
                Json::Value child;
                child["name"] = "twin";
                for (int i = 0; i < 300; ++i) a.append(child);
                return a;
            }
            case 18:
                return self;  // the layout itself, for "layout"
            case 19:
                return "Prefabs/Demo/Showcase";
            case 20:
                return "Prefabs/NoSuchLayout";
            case 21: {
                // Built from the inside out: the first round gives [1], and after 200 rounds the
                // number sits inside 200 lists.
                Json::Value v = 1;  // nested as deep as a layout may be read
                for (int i = 0; i < 200; ++i) {
                    Json::Value a(Json::arrayValue);
                    a.append(v);
                    v = a;
                }
                return v;
            }
            case 22: {
                // A list shaped like a valid "components" value, whose one Image has a list where
                // its sprite name belongs.
                Json::Value c;
                c["type"] = "Image";
                c["sprite"] = Json::Value(Json::arrayValue);
                Json::Value list(Json::arrayValue);
                list.append(c);
                return list;
            }
            default: {
                Json::Value e;  // an element with hostile keys of its own
                // "a/b" holds the separator used in element paths, and the other choice is an
                // empty name. The size pairs a negative width with a height too large for a float.
                e["name"] = Pick(2) ? "a/b" : "";
                e["size"] = Json::Value(Json::arrayValue);
                e["size"].append(-5);
                e["size"].append(1e300);
                return e;
            }
        }
    }

    std::mt19937 rng_;
    std::vector<std::string> keys_;
};

/// True when every component of the tree is one the engine itself provides
/// (screens and managers need a running game around them).
bool OnlyEngineComponents(const tw::Element* e) {
    static const std::set<std::string> kGame = {"UIBase",
                                                "UIManager",
                                                "UITips",
                                                "UICallBack",
                                                "UniversalButton",
                                                "UniversalToggle",
                                                "UGUIEventListener",
                                                "AnimatorEvent",
                                                "AniEvent",
                                                "SetCameraAndCanvas",
                                                "AudioManager",
                                                "AudioController",
                                                "UIMain",
                                                "UIHome",
                                                "UIGender",
                                                "UILevelPass",
                                                "UIRate",
                                                "OrvFWComponent"};
    for (auto& c : e->Components()) {
        if (kGame.count(c->TypeName()))
            return false;
    }
    for (auto& ch : e->Children()) {
        if (!OnlyEngineComponents(ch.get()))
            return false;
    }
    return true;
}

// Each round copies a random layout, applies one to three mutations and builds the result. A
// failure must come with an error that starts with the file's path, a success must leave the error
// empty, and trees of engine components are then created, stepped, drawn and destroyed in the
// shared engine. A crash anywhere ends the test program, which is how "never crash" is tested.
TEST(ShippedLayouts, MutatedCopiesEitherBuildOrFailWithAnErrorNamingTheFile) {
    tw::Engine engine;
    tw::RegisterCoreComponents();
    tw::RegisterGameComponents();
    tw::RegisterDemoComponents();
    tw::RegisterRuntimeComponents();
    tw::sdl::InstallAssetProviders();
    tw::Layouts::ClearCache();
    const auto shipped = ReadShippedLayouts();
    ASSERT_GT(shipped.size(), 5u);

    // Trees of engine components also go through their lifecycle, a few
    // frames and a drawing, where out-of-range values would bite.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, 216, 384, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    // Software rendering goes into the plain surface, so no window is needed. The surface has to
    // outlive this renderer.
    SDL_Renderer* sdlRenderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(sdlRenderer, nullptr) << SDL_GetError();
    auto renderer = std::make_unique<tw::sdl::Renderer>(sdlRenderer);
    // 216 by 384 is a fifth of the 1080 by 1920 reference layout, which keeps the many drawings
    // cheap at the same proportions.
    const auto mapping = tw::ScreenMapping::Fit(216, 384);

    // The log level is global to the process, so it is put back after the loop. The loop uses
    // EXPECT and no ASSERT, since an ASSERT would return before the level is restored and the SDL
    // objects are released.
    auto previousLevel = spdlog::get_level();
    spdlog::set_level(spdlog::level::off);  // thousands of expected complaints
    Mutator mutator(20240611);
    int built = 0, failed = 0, ran = 0;
    constexpr int kMutations = 3000;
    for (int i = 0; i < kMutations; ++i) {
        const ShippedLayout& source =
            shipped[static_cast<size_t>(mutator.Pick(static_cast<int>(shipped.size())))];
        // A copy, so that damage does not add up in the shipped documents from round to round.
        Json::Value doc = source.doc;
        // Cuts the five characters of ".json": "Prefabs/UI/UIMain.json" becomes
        // "Prefabs/UI/UIMain", the form in which a layout is named when it is loaded by path.
        const std::string self = source.file.substr(0, source.file.size() - 5);
        // Later mutations work on the outcome of earlier ones, so they can meet shapes that no
        // shipped layout has. The count is drawn once, before the first of them.
        for (int k = 0, n = 1 + mutator.Pick(3); k < n; ++k) mutator.Mutate(doc, self);

        std::string error;
        auto root = tw::Layouts::Build(doc, source.file, &error);
        if (!root) {
            ++failed;
            // rfind with start 0 looks at the very beginning, so this asks whether the error
            // starts with the path, a colon and a space.
            EXPECT_EQ(error.rfind(source.file + ": ", 0), 0u)
                << "mutation " << i << " of " << source.file << ": " << error;
            continue;
        }
        ++built;
        EXPECT_TRUE(error.empty()) << error;
        if (!OnlyEngineComponents(root.get()))
            continue;
        ++ran;
        tw::Element* placed = engine.Root()->AddChild(root);
        placed->RunCreate();
        engine.Step(1.0f / 60);
        engine.Step(1.0f / 60);
        renderer->DrawTree(engine.Root(), mapping);
        // One engine serves all rounds. A tree left under the root would be stepped and drawn
        // again together with the later ones.
        tw::Element::Destroy(placed);
        engine.Step(1.0f / 60);
    }
    spdlog::set_level(previousLevel);
    // Taken down in reverse order of creation: the wrapper uses the SDL renderer, and that draws
    // into the surface.
    renderer.reset();
    SDL_DestroyRenderer(sdlRenderer);
    SDL_FreeSurface(surface);

    // Both outcomes must be common, or the mutations test nothing.
    EXPECT_GT(built, kMutations / 10) << failed << " failed";
    // With 3000 rounds, more than 300 must build, more than 300 must fail and more than 150 must
    // be run.
    EXPECT_GT(failed, kMutations / 10) << built << " built";
    EXPECT_GT(ran, kMutations / 20);
}

/// An axis-aligned box in world units.
struct Box {
    float left, right, bottom, top;
    bool Inside(const Box& o, bool checkX, bool checkY) const {
        return (!checkX || (left >= o.left && right <= o.right)) &&
               (!checkY || (bottom >= o.bottom && top <= o.top));
    }
    bool Covers(const Box& o) const {
        return left <= o.left && right >= o.right && bottom <= o.bottom && top >= o.top;
    }
};

/// The free play area between the HUD's bars as the HUD's layout has them: the
/// screen's sides, the upper edge of the bottom buttons, the lower edge of the top bar.
/// False (with a failure) when the HUD cannot be built.
bool HudFreeArea(tw::Engine& engine, Box* area) {
    std::string error;
    tw::Element* hud = tw::Layouts::Instantiate("Prefabs/UI/UIMain", engine.Root(), &error);
    if (!hud) {
        ADD_FAILURE() << error;
        return false;
    }
    const tw::Element* top = hud->Find("BG/Top");
    const tw::Element* bottom = hud->Find("BG/Bottom");
    if (!top || !bottom) {
        ADD_FAILURE() << "the HUD has no BG/Top or no BG/Bottom";
        tw::Element::Destroy(hud);
        return false;
    }
    *area = {-hud->Size().x / 2, hud->Size().x / 2, bottom->Position().y + bottom->Size().y / 2,
             top->Position().y - top->Size().y / 2};
    tw::Element::Destroy(hud);
    engine.Step(1.0f / 60);
    return true;
}

// A level screen's rules name the elements they need (its parts); a layout that
// lacks one fails here with the file and what is missing, not in a player's hands.
// A level keeps what the player let go where the finger can take it again: the
// toolkit's reach must end where the HUD's bars begin, as the HUD layout has them.
TEST(ShippedLayouts, TheLevelsReachEndsWhereTheHudBarsBegin) {
    tw::Engine engine;
    tw::RegisterCoreComponents();
    tw::RegisterGameComponents();
    tw::RegisterRuntimeComponents();
    Box area{};
    ASSERT_TRUE(HudFreeArea(engine, &area));
    EXPECT_EQ(tw::Level::kReachTop, area.top) << "the top bar's lower edge";
    EXPECT_EQ(tw::Level::kReachBottom, area.bottom) << "the upper edge of the bottom buttons";
    EXPECT_EQ(tw::Level::kReachX, area.right) << "the screen's side";
}

/// Builds every layout of assets/Prefabs/<folder> whose name starts with `prefix` and
/// expects a screen component that found every part; returns how many were built.
int ExpectCompleteScreens(const std::string& folder, const std::string& prefix) {
    tw::Engine engine;
    tw::RegisterCoreComponents();
    tw::RegisterGameComponents();
    tw::RegisterRuntimeComponents();
    namespace fs = std::filesystem;
    const fs::path assets = fs::path(TW_SOURCE_DIR) / "assets";
    int built = 0;
    for (auto& entry : fs::directory_iterator(assets / "Prefabs" / folder)) {
        const std::string stem = entry.path().stem().string();
        if (entry.path().extension() != ".json" || stem.rfind(prefix, 0) != 0) {
            continue;
        }
        const std::string path = "Prefabs/" + folder + "/" + stem;
        std::string error;
        tw::Element* screen = tw::Layouts::Instantiate(path, engine.Root(), &error);
        EXPECT_NE(screen, nullptr) << path << ": " << error;
        auto* ui = screen ? screen->GetComponent<tw::UIBase>() : nullptr;
        EXPECT_TRUE(!screen || ui) << path << " has no screen component";
        if (ui) {
            std::string missing;
            for (const auto& m : ui->MissingParts()) {
                missing += "\n  " + m;
            }
            EXPECT_TRUE(ui->Complete()) << path << ".json lacks:" << missing;
        }
        if (screen) {
            tw::Element::Destroy(screen);
        }
        ++built;
    }
    return built;
}

TEST(ShippedLayouts, EveryLevelLayoutHasEveryPartItsRulesNeed) {
    EXPECT_GT(ExpectCompleteScreens("Level", "UILevel"), 0);
}

TEST(ShippedLayouts, EveryScreenLayoutHasEveryPartItsCodeNeeds) {
    EXPECT_GT(ExpectCompleteScreens("UI", ""), 5);
}

// Every sprite a layout of the game names has its picture source, so nothing
// draws as the missing-sprite checker (the demo layouts show that checker on
// purpose).
TEST(ShippedLayouts, EverySpriteALayoutNamesHasItsPictureSource) {
    namespace fs = std::filesystem;
    const fs::path art = fs::path(TW_SOURCE_DIR) / "assets" / "art";
    std::vector<std::string> missing;
    // A std::function, because the lambda calls itself through this name, which it captures by
    // reference.
    std::function<void(const Json::Value&, const std::string&)> walk =
        [&](const Json::Value& v, const std::string& file) {
            if (v.isObject()) {
                for (const auto& key : v.getMemberNames()) {
                    const Json::Value& item = v[key];
                    if (key == "sprite" && item.isString() && !item.asString().empty()) {
                        std::string ref = item.asString();
                        // A name is split at its first colon. "UI/btn" is looked up as
                        // art/UI/btn.svg, while "atlas:icon" is looked up as art/atlas/icon.svg.
                        const auto colon = ref.find(':');
                        const fs::path source =
                            colon == std::string::npos
                                ? art / (ref + ".svg")
                                : art / ref.substr(0, colon) / (ref.substr(colon + 1) + ".svg");
                        if (!fs::exists(source)) {
                            // Collected instead of failing at once, so one run names all the gaps.
                            // A sprite used in two places is listed twice.
                            missing.push_back(file + ": " + ref);
                        }
                    }
                    walk(item, file);
                }
            } else if (v.isArray()) {
                for (const auto& item : v) walk(item, file);
            }
        };
    for (const ShippedLayout& layout : ReadShippedLayouts()) {
        if (layout.file.rfind("Prefabs/Demo/", 0) != 0) {
            walk(layout.doc, layout.file);
        }
    }
    std::string all;
    for (const auto& m : missing) all += "\n  " + m;
    EXPECT_TRUE(missing.empty()) << "sprites without a source:" << all;
}

}  // namespace

namespace {

Box WorldBox(const tw::Element* e) {
    float xMin, yMin, w, h;
    e->LocalRect(xMin, yMin, w, h);
    Box b{1e9f, -1e9f, 1e9f, -1e9f};
    for (tw::Vec2 corner : {tw::Vec2{xMin, yMin}, tw::Vec2{xMin + w, yMin},
                            tw::Vec2{xMin, yMin + h}, tw::Vec2{xMin + w, yMin + h}}) {
        const tw::Vec2 p = e->LocalToWorld(corner);
        b.left = std::min(b.left, p.x);
        b.right = std::max(b.right, p.x);
        b.bottom = std::min(b.bottom, p.y);
        b.top = std::max(b.top, p.y);
    }
    return b;
}

/// Takes a finger: some component of it answers a press, a tap or a drag.
bool Touchable(const tw::Element* e) {
    for (const auto& c : e->Components()) {
        const tw::Component* p = c.get();
        if (dynamic_cast<const tw::IPointerDownHandler*>(p) ||
            dynamic_cast<const tw::IPointerUpHandler*>(p) ||
            dynamic_cast<const tw::IPointerClickHandler*>(p) ||
            dynamic_cast<const tw::IBeginDragHandler*>(p) ||
            dynamic_cast<const tw::IDragHandler*>(p)) {
            return true;
        }
    }
    return false;
}

}  // namespace

namespace {

// Every piece a player must touch in a level lies wholly inside the free play area:
// across the screen, between the lower edge of the HUD's top bar and the upper edge of its
// bottom buttons (the banner's strip lies below those), as the HUD's own layout has them.
// A piece is what takes a finger (a press, a tap or a drag handler: buttons, toggles,
// drag items, scroll views, event triggers, and what the level's rules make draggable
// when it starts); a drop target (a name with "Target") must mark a spot inside the
// area. Two things are exempt from the piece rule: a surface
// that spans the whole free area (a swipe anywhere), and the sideways (or up and down)
// extent of what scrolls inside a scroll view, whose visible window is itself held to
// the area. Inactive pieces count: they are in the same place when they appear.
TEST(ShippedLayouts, EveryPieceALevelTouchesLiesInTheFreePlayArea) {
    tw::Engine engine;
    tw::RegisterCoreComponents();
    tw::RegisterGameComponents();
    tw::RegisterRuntimeComponents();
    Box area{};
    ASSERT_TRUE(HudFreeArea(engine, &area));
    std::string error;

    namespace fs = std::filesystem;
    const fs::path assets = fs::path(TW_SOURCE_DIR) / "assets";
    int levels = 0;
    std::vector<std::string> outside;
    for (auto& entry : fs::directory_iterator(assets / "Prefabs" / "Level")) {
        const std::string stem = entry.path().stem().string();
        if (entry.path().extension() != ".json" || stem.rfind("UILevel", 0) != 0) {
            continue;
        }
        tw::Element* screen =
            tw::Layouts::Instantiate("Prefabs/Level/" + stem, engine.Root(), &error);
        ASSERT_NE(screen, nullptr) << stem << ": " << error;
        // The level's own start: what its rules make draggable gets its handlers now.
        engine.Step(1.0f / 60);
        engine.Step(1.0f / 60);
        ++levels;
        // Scroll views' contents: the axes they scroll along are not checked.
        std::map<const tw::Element*, std::pair<bool, bool>> scrolling;
        std::function<void(const tw::Element*)> findScrolls = [&](const tw::Element* e) {
            if (const auto* scroll = e->GetComponent<tw::ScrollRect>()) {
                if (const tw::Element* content = scroll->content.get()) {
                    scrolling[content] = {scroll->horizontal, scroll->vertical};
                }
            }
            for (const auto& child : e->Children()) findScrolls(child.get());
        };
        findScrolls(screen);
        std::function<void(const tw::Element*, bool, bool)> check = [&](const tw::Element* e,
                                                                        bool checkX, bool checkY) {
            if (auto it = scrolling.find(e); it != scrolling.end()) {
                checkX = checkX && !it->second.first;
                checkY = checkY && !it->second.second;
            }
            const Box b = WorldBox(e);
            auto report = [&](const char* what) {
                char where[160];
                std::snprintf(where, sizeof where, "%s [%.0f, %.0f] x [%.0f, %.0f]", what, b.left,
                              b.right, b.bottom, b.top);
                outside.push_back(stem + ": " + e->Path() + where);
            };
            if (e != screen && Touchable(e) && !b.Covers(area) && !b.Inside(area, checkX, checkY)) {
                report("");
            }
            // A target's box in the rules is their own; the spot it marks must be one a
            // finger can bring a piece to.
            const tw::Vec3 at = e->Position();
            const Box spot{at.x, at.x, at.y, at.y};
            if (e->Name().find("Target") != std::string::npos &&
                !spot.Inside(area, checkX, checkY)) {
                report(" (a target)");
            }
            for (const auto& child : e->Children()) check(child.get(), checkX, checkY);
        };
        check(screen, true, true);
        tw::Element::Destroy(screen);
        engine.Step(1.0f / 60);
    }
    EXPECT_GT(levels, 30);
    std::string list;
    for (const auto& line : outside) list += "\n  " + line;
    char bounds[120];
    std::snprintf(bounds, sizeof bounds, "[%.0f, %.0f] x [%.0f, %.0f]", area.left, area.right,
                  area.bottom, area.top);
    EXPECT_TRUE(outside.empty()) << "pieces outside the free play area " << bounds << ":" << list;
}

}  // namespace
