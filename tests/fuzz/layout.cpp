// The layout loader, with includes. Whatever the layout files hold, loading
// ends in a built tree or in an error that names the file; a tree that is built
// keeps the limits on elements and depth, runs its lifecycle and a few frames
// (when it holds only the engine's own components: the game's components are
// written for the game's own layouts), and is destroyed cleanly.
//
// Input: up to four layout files separated by NUL bytes, written as the layouts
// "Fuzz/L0" to "Fuzz/L3" in an asset folder searched before the game's own, so
// they may include one another and any layout of the game. "Fuzz/L0" is loaded.

#include <fstream>
#include <set>

#include "FuzzSupport.h"
#include "app/GameMode.h"
#include "app/Runner.h"
#include "engine/Component.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Layout.h"
#include "engine/sdl/MeshGraphic.h"
#include "engine/sdl/Sprites.h"
#include "net/OrvFWComponent.h"
#include "spine/GameContext.h"

using namespace tw;

namespace {

std::set<std::string>& EngineTypes() {
    static std::set<std::string> types;
    return types;
}

size_t Count(const Element* e, int depth, int* deepest) {
    *deepest = std::max(*deepest, depth);
    size_t n = 1;
    for (const auto& child : e->Children()) n += Count(child.get(), depth + 1, deepest);
    return n;
}

bool OnlyEngineComponents(const Element* e) {
    for (const auto& c : e->Components()) {
        if (!EngineTypes().count(c->TypeName())) {
            return false;
        }
    }
    for (const auto& child : e->Children()) {
        if (!OnlyEngineComponents(child.get())) {
            return false;
        }
    }
    return true;
}

Engine* gEngine = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLogs();
    gEngine = new Engine();
    sdl::InstallAssetProviders();
    RegisterEngineComponents();
    RegisterRuntimeComponents();
    for (const auto& name : ComponentRegistry::Instance().Names()) EngineTypes().insert(name);
    RegisterCoreComponents();
    RegisterNetComponents();
    RegisterGameComponents();
    RegisterDemoComponents();
    std::vector<std::string> roots = Files::AssetRoots();
    roots.insert(roots.begin(), fuzz::TempFolder().string());
    Files::SetAssetRoots(roots);
    std::filesystem::create_directories(fuzz::TempFolder() / "Fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        const size_t end = std::min(input.find('\0', start), input.size());
        // Built by appending: GCC 12 warns, in Release, of "L" + string here.
        std::string name = "L";
        name += std::to_string(i);
        name += ".json";
        const auto file = fuzz::TempFolder() / "Fuzz" / name;
        if (start <= input.size()) {
            std::ofstream(file, std::ios::binary) << input.substr(start, end - start);
        } else {
            std::filesystem::remove(file);
        }
        start = end + 1;
    }
    Layouts::ClearCache();

    std::string error;
    Json::Value doc;
    Element* root = nullptr;
    std::string text;
    if (Files::ReadAsset("Fuzz/L0.json", &text, &error) && Layouts::Parse(text, &doc, &error)) {
        std::shared_ptr<Element> built = Layouts::Build(doc, "Fuzz/L0.json", &error);
        if (!built) {
            fuzz::Check(!error.empty(), "a layout that is not built gives no reason");
        } else {
            int deepest = 0;
            fuzz::Check(
                Count(built.get(), 1, &deepest) <= static_cast<size_t>(Layouts::kMaxElements),
                "a built tree holds more elements than allowed");
            fuzz::Check(deepest <= Layouts::kMaxElementDepth,
                        "a built tree is deeper than allowed");
            if (OnlyEngineComponents(built.get())) {
                root = gEngine->Root()->AddChild(built);
                root->RunCreate();
            }
        }
    }
    spdlog::info("fuzz layout: {}", error.empty() ? (root ? "built and run" : "built") : error);
    if (root) {
        for (int i = 0; i < 3; ++i) gEngine->Step(1.0f / 60.0f);
        Element::Destroy(root);
        gEngine->Step(1.0f / 60.0f);
    }
    fuzz::Check(gEngine->Root()->ChildCount() == 0, "a destroyed layout left elements behind");
    return 0;
}
