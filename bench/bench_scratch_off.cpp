// Level 96's scratch-off glass: what one drag event of the towel costs at its
// worst, a finger that jumps across the shipped glass (400 x 450 pixels) in one
// event, so that the pointer and all eleven points of the curve wipe a whole
// 40 x 40 disc of dirt each (twelve wipes, the discs apart), and the glass's
// upload for the next frame. The glass is made dirty again between events
// (not timed), so every event finds all its pixels to clean.
//   ScratchOff/DragEvent  one frame step with the drag event, and the upload;
//   ScratchOff/Wipes      the frame step alone;
//   ScratchOff/Upload     the upload alone (the texture copied to the renderer's).
// The target is well under 1 ms of CPU for DragEvent in a release build.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "SoftwareCanvas.h"
#include "app/GameMode.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Layout.h"
#include "engine/RawImage.h"
#include "engine/sdl/MeshGraphic.h"
#include "engine/sdl/Renderer.h"
#include "engine/sdl/Sprites.h"
#include "spine/GameContext.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

using Canvas = tw::bench::SoftwareCanvas;

/// The level on its own, the towel held, and a one-pixel picture of the same glass:
/// drawing it is the renderer's upload of the glass and next to no drawing.
struct Scene {
    tw::Engine engine;
    Canvas canvas;
    tw::Element* level = nullptr;
    std::shared_ptr<tw::Texture2D> glass;
    std::vector<tw::Color32> dirt;
    tw::Element* probe = nullptr;
    bool atA = true;

    bool Open(std::string* error) {
        level = tw::Layouts::Instantiate("Prefabs/Level/UILevel96", engine.Root(), error);
        if (!level) {
            return false;
        }
        engine.Step(kFrame);
        engine.Step(kFrame);
        auto* raw = level->Find("bg/window0")->GetComponent<tw::RawImage>();
        glass = raw->sharedTexture();
        if (!glass || glass->width() != 400 || glass->height() != 450) {
            *error = "the shipped glass is not the 400 x 450 picture";
            return false;
        }
        dirt = glass->GetPixels();
        probe = engine.Root()->CreateChild("probe");
        probe->SetSize({1, 1});
        probe->AddComponent<tw::RawImage>()->SetTexture(glass);
        Pointer(tw::PointerAction::Down, level->Find("bg/Papertowel")->Position().xy());
        Pointer(tw::PointerAction::Move, {-380, -330});  // the stroke's first point
        Upload();
        return true;
    }
    void Pointer(tw::PointerAction action, tw::Vec2 world) {
        engine.input().QueuePointer({action, 0, engine.input().mapping().WorldToScreen(world)});
        engine.Step(kFrame);
    }
    /// A jump from one corner of the glass to the other.
    void DragEvent() {
        atA = !atA;
        Pointer(tw::PointerAction::Move, atA ? tw::Vec2{-380, -330} : tw::Vec2{380, 540});
    }
    void Upload() { canvas.draw->DrawTree(probe, tw::ScreenMapping::Fit(1080, 1920)); }
    void Dirty() { glass->SetPixels(dirt); }
    /// The level counts what it cleaned: after some 160,000 pixels it takes the glass
    /// away and wipes no more.
    bool GlassShown() const { return level->Find("bg/window0")->ActiveInHierarchy(); }
};

void Run(benchmark::State& state, bool wipe, bool upload) {
    auto scene = std::make_unique<Scene>();
    std::string error;
    if (!scene->Open(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    int wipes = 0, opened = 1;
    for (auto _ : state) {
        state.PauseTiming();
        if (!scene->GlassShown()) {
            scene.reset();  // one engine at a time
            scene = std::make_unique<Scene>();
            if (!scene->Open(&error)) {
                state.SkipWithError(error.c_str());
                break;
            }
            ++opened;
        } else {
            wipes += scene->glass->GetPixels() != scene->dirt ? 1 : 0;
        }
        scene->Dirty();
        state.ResumeTiming();
        if (wipe) {
            scene->DragEvent();
        }
        if (upload) {
            scene->Upload();
        }
    }
    if (wipe && wipes + opened < static_cast<int>(state.iterations())) {
        state.SkipWithError("a drag event wiped nothing");
    }
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    tw::sdl::InstallAssetProviders();
    tw::RegisterCoreComponents();
    tw::RegisterGameComponents();
    tw::RegisterRuntimeComponents();
    const auto add = [](const char* name, bool wipe, bool upload) {
        benchmark::RegisterBenchmark(name,
                                     [wipe, upload](benchmark::State& s) { Run(s, wipe, upload); })
            ->Unit(benchmark::kMicrosecond)
            ->Repetitions(9)
            ->ReportAggregatesOnly(true);
    };
    add("ScratchOff/DragEvent", true, true);
    add("ScratchOff/Wipes", true, false);
    add("ScratchOff/Upload", false, true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
