#include "app/Runner.h"

#include <spdlog/spdlog.h>

#include <cstdio>
#include <iostream>

#include "app/ScriptPlayer.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Layout.h"
#include "engine/Platform.h"
#include "engine/Trace.h"

namespace tw {

void ApplyPlatformOptions(const AppOptions& options) {
    if (!options.dataDir.empty())
        Platform::SetDataFolder(options.dataDir);
    if (!options.locale.empty())
        Platform::SetLocaleTag(options.locale);
}

void InstallStdoutTrace(Engine& engine) {
    Trace::SetFrameSource([&engine] { return engine.Frame(); });
    Trace::SetSink([](std::string_view line) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    });
}

bool BuildScene(Engine& engine, const AppOptions& options, Element** layoutRoot,
                std::string* error) {
    *layoutRoot = nullptr;
    if (!options.layout.empty()) {
        Element* root = Layouts::Instantiate(options.layout, engine.Root(), error);
        if (!root)
            return false;
        *layoutRoot = root;
        return true;
    }
    *error = "no game in this build yet: start with --layout PATH";
    return false;
}

void ConnectScript(ScriptPlayer& player, Engine& engine, Element* layoutRoot) {
    player.SetResolver([&engine, layoutRoot](const std::string& path) -> Element* {
        if (!path.empty() && path[0] == '/') {
            // "/Name/rest": an element named Name at the top of the scene.
            std::string rest = path.substr(1);
            size_t slash = rest.find('/');
            std::string head = rest.substr(0, slash);
            for (auto& top : engine.Root()->Children()) {
                Element* found = nullptr;
                if (top->Name() == head)
                    found = top.get();
                else if (Element* below = top->Find(head))
                    found = below;
                if (found) {
                    return slash == std::string::npos ? found : found->Find(rest.substr(slash + 1));
                }
            }
            return nullptr;
        }
        return layoutRoot ? layoutRoot->Find(path) : nullptr;
    });
}

int RunHeadless(const AppOptions& options) {
    ApplyPlatformOptions(options);
    Engine engine;
    engine.random().Seed(options.seed);
    InstallStdoutTrace(engine);
    RegisterDemoComponents();

    std::string error;
    Element* layoutRoot = nullptr;
    if (!BuildScene(engine, options, &layoutRoot, &error)) {
        std::cerr << "tinkerwit: " << error << "\n";
        Trace::SetSink({});
        return 1;
    }

    int status = 0;
    constexpr float kFrame = 1.0f / 60.0f;
    if (!options.script.empty()) {
        ScriptPlayer player;
        if (!player.Load(options.script, &error)) {
            std::cerr << "tinkerwit: " << error << "\n";
            Trace::SetSink({});
            return 1;
        }
        ConnectScript(player, engine, layoutRoot);
        while (player.Step(engine)) engine.Step(kFrame);
        if (player.failed()) {
            std::cerr << options.script << ": " << player.error() << "\n";
            status = 2;
        }
    } else {
        engine.Step(kFrame);  // one frame so that Start has run
    }
    Trace::SetSink({});
    Trace::SetFrameSource({});
    return status;
}

}  // namespace tw
