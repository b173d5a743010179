// Per-frame cost of the UI components that do work every frame: trigger
// contacts (every pair of active areas is tested each step) and a grid that
// checks whether it must re-arrange. Each iteration is one Engine::Step of
// 1/60 s over a scene holding only the measured components, so the figure is
// what they add to a frame.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/GridLayout.h"
#include "engine/TriggerArea.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Counter : tw::Component, tw::ITriggerHandler {
    TW_COMPONENT(Counter)
    int calls = 0;
    void OnTriggerStay2D(tw::TriggerArea&) override { ++calls; }
};

/// N trigger areas in a row, every one overlapping its neighbours, half of
/// them circles, a few rotated.
void TriggerContacts(benchmark::State& state) {
    tw::Engine engine;
    int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        tw::Element* e = engine.Root()->CreateChild("area" + std::to_string(i));
        e->SetLocalPosition({static_cast<float>(i * 60 - n * 30), 0, 0});
        e->SetLocalRotation(static_cast<float>((i % 4) * 15));
        auto* area = e->AddComponent<tw::TriggerArea>();
        if (i % 2)
            area->shape = tw::TriggerArea::Shape::Circle;
        e->AddComponent<Counter>();
    }
    engine.Step(kFrame);
    for (auto _ : state) engine.Step(kFrame);
    state.counters["contacts"] = engine.triggers().ContactCount();
}
BENCHMARK(TriggerContacts)->Arg(10)->Arg(50)->Arg(100);

/// A grid of N children that has nothing to re-arrange (the usual frame).
void GridIdle(benchmark::State& state) {
    tw::Engine engine;
    tw::Element* g = engine.Root()->CreateChild("grid");
    g->SetSize({1000, 1000});
    for (int i = 0; i < state.range(0); ++i) g->CreateChild("cell" + std::to_string(i));
    g->AddComponent<tw::GridLayout>();
    engine.Step(kFrame);
    for (auto _ : state) engine.Step(kFrame);
}
BENCHMARK(GridIdle)->Arg(60);

/// The same grid with one child shown or hidden every frame.
void GridChanging(benchmark::State& state) {
    tw::Engine engine;
    tw::Element* g = engine.Root()->CreateChild("grid");
    g->SetSize({1000, 1000});
    for (int i = 0; i < state.range(0); ++i) g->CreateChild("cell" + std::to_string(i));
    g->AddComponent<tw::GridLayout>();
    tw::Element* flip = g->Child(0);
    for (auto _ : state) {
        flip->SetActive(!flip->ActiveSelf());
        engine.Step(kFrame);
    }
}
BENCHMARK(GridChanging)->Arg(60);

/// An empty scene, the baseline the figures above include.
void EmptyStep(benchmark::State& state) {
    tw::Engine engine;
    for (auto _ : state) engine.Step(kFrame);
}
BENCHMARK(EmptyStep);

}  // namespace

BENCHMARK_MAIN();
