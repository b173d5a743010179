// What the SDK bridge costs per call: serialising an order, making an order
// number (a freshly seeded generator each time), and a desktop stand-in answer
// that crosses to its answer thread and back through the event bus.
#include <benchmark/benchmark.h>

#include "data/EventManager.h"
#include "sdk/DesktopSdk.h"
#include "sdk/OrvenaApp.h"

using namespace OrvenaSDK;

static void BM_OrderToJson(benchmark::State& state) {
    Order o{"com.tinkerwit.and.gold3", "63871234567890123442", "", "player-1", ""};
    for (auto _ : state) {
        benchmark::DoNotOptimize(o.ToJson());
    }
}
BENCHMARK(BM_OrderToJson);

static void BM_GenerateOrderNo(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(GenerateOrderNo());
    }
}
BENCHMARK(BM_GenerateOrderNo);

// Pay, confirm on the sheet (the main thread waits for the answer thread), drain the bus.
static void BM_DesktopPurchaseRoundTrip(benchmark::State& state) {
    tw::EventManager::ResetInstance();
    auto sdk = std::make_shared<DesktopSdk>(DesktopSdk::Options{});
    int credited = 0;
    for (auto _ : state) {
        auto l = OnPayListener::Create(
            [&credited](std::string, std::string) {
                tw::EventManager::Dispatch([&credited] { ++credited; });
            },
            nullptr);
        sdk->Pay(Order{"gold1", "1", "", "", ""}.ToJson(), l);
        sdk->AnswerPurchase(true, nullptr);
        tw::EventManager::MainThreadCall();
    }
    benchmark::DoNotOptimize(credited);
    ResetListenerInstances();
    tw::EventManager::ResetInstance();
}
BENCHMARK(BM_DesktopPurchaseRoundTrip);

BENCHMARK_MAIN();
