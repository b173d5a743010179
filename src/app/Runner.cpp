#include "app/Runner.h"

#include <spdlog/spdlog.h>

#include <cstdio>
#include <filesystem>
#include <iostream>

#include "app/Desktop.h"
#include "app/GameMode.h"
#include "app/Screenshot.h"
#include "app/ScriptPlayer.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Layout.h"
#include "engine/Platform.h"
#include "engine/Trace.h"
#include "engine/sdl/MeshGraphic.h"
#include "engine/sdl/Sprites.h"
#include "net/Network.h"
#include "net/OrvFWComponent.h"
#include "sdk/DesktopSdk.h"
#include "sdk/SdkBackends.h"
#include "spine/UIBase.h"
#include "spine/UIManager.h"

namespace tw {

// Empty options leave the platform's own values in place. A folder that cannot be created is
// logged and does not stop the start.
void ApplyPlatformOptions(const AppOptions& options) {
    if (!options.dataDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options.dataDir, ec);
        if (ec) {
            spdlog::error("cannot create the data folder {}: {}", options.dataDir, ec.message());
        }
        Platform::SetDataFolder(options.dataDir);
    }
    if (!options.locale.empty())
        Platform::SetLocaleTag(options.locale);
}

// The frame source refers to the engine, so it must be cleared before the engine is destroyed.
// Flushing after each line keeps the output complete up to the last event if the run is cut short.
void InstallStdoutTrace(Engine& engine) {
    Trace::SetFrameSource([&engine] { return engine.Frame(); });
    Trace::SetSink([](std::string_view line) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    });
}

// *layoutRoot is null both on failure and for a running game, so callers have to tell them apart
// by the return value.
bool BuildScene(Engine& engine, const AppOptions& options, Element** layoutRoot,
                std::string* error) {
    *layoutRoot = nullptr;
    RegisterNetComponents();
    if (!options.server.empty() && !Network::UseServer(options.server)) {
        *error = "--server wants a base URL that ends with \"/\", got " + options.server;
        return false;
    }
    if (!options.layout.empty()) {
        Element* root = Layouts::Instantiate(options.layout, engine.Root(), error);
        if (!root)
            return false;
        *layoutRoot = root;
        return true;
    }
    return StartGame(options, error);
}

namespace {

/// The element at the top of the scene (or a registered screen) with that name.
Element* TopLevel(Engine& engine, const std::string& name) {
    // Registered screens win over scene elements of the same name.
    if (UIManager* ui = UIManager::Instance()) {
        if (UIBase* screen = ui->GetUI(name))
            return screen->element();
    }
    // The vector serves as the queue: children are appended while the index moves on, so the loop
    // must use indices and not iterators.
    std::vector<Element*> queue{engine.Root()};
    // Breadth first, so the shallowest element of that name wins.
    for (size_t i = 0; i < queue.size(); ++i) {
        Element* e = queue[i];
        if (e != engine.Root() && e->Name() == name)
            return e;
        for (auto& ch : e->Children()) queue.push_back(ch.get());
    }
    return nullptr;
}

/// The level screen now open, or null.
Element* CurrentLevelScreen() {
    UIManager* ui = UIManager::Instance();
    if (!ui || ui->curLevel == 0)
        return nullptr;
    UIBase* screen = ui->LevelScreenAt(ui->curLevel);
    return screen ? screen->element() : nullptr;
}

}  // namespace

void ConnectScript(ScriptPlayer& player, Engine& engine, Element* layoutRoot) {
    // Paths follow FindScriptPath (names, "..", and "#N" for the N-th child); an
    // absolute path's first segment is a screen or top-level name, or "#N" of the scene.
    player.SetResolver([&engine, layoutRoot](const std::string& path) -> Element* {
        // "/UIHome/a/b" splits into the top name "UIHome" and the rest "a/b"; without a second
        // slash the top element itself is the answer.
        if (!path.empty() && path[0] == '/') {
            std::string rest = path.substr(1);
            size_t slash = rest.find('/');
            std::string first = rest.substr(0, slash);
            Element* top = TopLevel(engine, first);
            if (!top && !first.empty() && first[0] == '#')
                top = ChildByIndexSegment(engine.Root(), first);
            if (!top || slash == std::string::npos)
                return top;
            return FindScriptPath(top, std::string_view(rest).substr(slash + 1));
        }
        // Looked up at each call, so in the game a relative path follows whichever level is open
        // at that moment. With no level open it resolves to null.
        Element* base = layoutRoot ? layoutRoot : CurrentLevelScreen();
        return base ? FindScriptPath(base, path) : nullptr;
    });
    // A lone layout has no game behind it, so game commands stay unknown there.
    if (!layoutRoot) {
        player.SetExtension([](const ScriptPlayer::Words& words, std::string* error) {
            return GameScriptCommand(words, error);
        });
        // Answers of the stand-in SDK come from its own thread: wait until what it
        // posted is in the event bus queue, so every run prints the same trace.
        player.beforeLine = [] {
            if (auto standIn = OrvenaSDK::DesktopStandIn())
                standIn->WaitIdle();
        };
    }
}

int RunHeadless(const AppOptions& options) {
    ApplyPlatformOptions(options);
    Engine engine;
    engine.random().Seed(options.seed);
    InstallStdoutTrace(engine);
    sdl::InstallAssetProviders();
    RegisterRuntimeComponents();
    RegisterDemoComponents();
    FollowGameLanguage();

    std::string error;
    // The script is read before anything is built: a file that cannot be read is a bad
    // script, with nothing started that would need tearing down.
    ScriptPlayer player;
    if (!options.script.empty() && !player.Load(options.script, &error)) {
        std::cerr << "tinkerwit: " << error << "\n";
        Trace::SetSink({});
        return 2;
    }
    Element* layoutRoot = nullptr;
    if (!BuildScene(engine, options, &layoutRoot, &error)) {
        std::cerr << "tinkerwit: " << error << "\n";
        if (!layoutRoot)
            StopGame();
        Trace::SetSink({});
        return 1;
    }

    int status = 0;
    constexpr float kFrame = 1.0f / 60.0f;
    if (!options.script.empty()) {
        ConnectScript(player, engine, layoutRoot);
        while (player.Step(engine)) engine.Step(kFrame);
        if (player.failed()) {
            std::cerr << options.script << ": " << player.error() << "\n";
            status = 2;
        }
    } else {
        engine.Step(kFrame);  // one frame so that Start has run
    }
    if (status == 0 && !options.screenshot.empty() &&
        !SaveScreenshot(engine, options.screenshot, &error)) {
        std::cerr << "tinkerwit: screenshot: " << error << "\n";
        status = 1;
    }
    if (!layoutRoot)
        StopGame();
    Trace::SetSink({});
    Trace::SetFrameSource({});
    return status;
}

}  // namespace tw
