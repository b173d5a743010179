// The script parser and player. Whatever a script holds, playing it ends with
// the script done or with "line N: reason" for the first bad line; every frame it
// asks for is one engine step with input inside the bounds a script may give.
//
// Input: byte 0 picks the commands beyond the player's own: even, none (the
// runner's layout mode); odd, the game's script commands without a game running
// (what they must refuse cleanly). The rest is the script, played over the
// runner's path scene (Prefabs/Test/RunnerPaths) for at most 240 frames.

#include <cmath>

#include "FuzzSupport.h"
#include "app/GameMode.h"
#include "app/Runner.h"
#include "app/ScriptPlayer.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Layout.h"
#include "engine/Trace.h"
#include "engine/sdl/MeshGraphic.h"
#include "engine/sdl/Sprites.h"

using namespace tw;

namespace {
Engine* gEngine = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLogs();
    gEngine = new Engine();
    sdl::InstallAssetProviders();
    RegisterEngineComponents();
    RegisterRuntimeComponents();
    RegisterDemoComponents();
    // Trace lines are written (formatting runs) and dropped.
    Trace::SetSink([](std::string_view) {});
    Trace::SetFrameSource([] { return gEngine->Frame(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Bytes in(data, size);
    const bool gameCommands = in.U8() % 2 == 1;
    const std::string text = in.Rest();

    Element* scene = Layouts::Instantiate("Prefabs/Test/RunnerPaths", gEngine->Root());
    fuzz::Check(scene != nullptr, "the runner's path scene does not load");
    ScriptPlayer player;
    std::string error;
    player.LoadText(text, &error);
    ConnectScript(player, *gEngine, scene);
    if (gameCommands) {
        player.SetExtension([](const ScriptPlayer::Words& words, std::string* why) {
            return GameScriptCommand(words, why);
        });
    }
    for (int frame = 0; frame < 240 && player.Step(*gEngine); ++frame) {
        gEngine->Step(1.0f / 60.0f);
        const Vec3 g = gEngine->input().acceleration();
        fuzz::Check(std::isfinite(g.x) && std::isfinite(g.y) && std::isfinite(g.z) &&
                        std::fabs(g.x) <= ScriptLimits::kMaxMotion &&
                        std::fabs(g.y) <= ScriptLimits::kMaxMotion &&
                        std::fabs(g.z) <= ScriptLimits::kMaxMotion,
                    "a script set a motion outside its bounds");
    }
    if (player.failed()) {
        fuzz::Check(player.error().rfind("line ", 0) == 0, "a bad line is not named by number");
    }
    Element::Destroy(scene);
    gEngine->input().SetAcceleration({0, -1, 0});
    gEngine->input().SetGyro({0, 0, 0});
    gEngine->Step(1.0f / 60.0f);
    return 0;
}
