#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "data/EventManager.h"

namespace tw {
namespace {

/// "t3-12": appended, since GCC 12 warns wrongly on "t" + std::to_string(t) + ....
std::string EventOf(int thread, int seq) {
    std::string name = "t";
    name += std::to_string(thread);
    name += '-';
    name += std::to_string(seq);
    return name;
}

// Several threads post named events and actions while the main loop pumps the
// queues frame by frame. Every entry must arrive, each thread's entries in the
// order that thread posted them, and no frame may run more than five of a kind.
TEST(EventBusThreads, ManyPostersLoseNothingAndKeepPerThreadOrder) {
    EventManager::ResetInstance();
    constexpr int kThreads = 6;
    constexpr int kActionsPerThread = 3000;
    constexpr int kEventsPerThread = 400;

    // Seen only on the main thread (handlers and actions run in MainThreadCall).
    std::vector<std::vector<int>> actionsSeen(kThreads);
    std::vector<std::vector<int>> eventsSeen(kThreads);
    int frameActions = 0;
    int frameEvents = 0;

    struct Target {
        std::vector<int>* seen;
        int seq;
        int* frameCount;
        void Hit() {
            seen->push_back(seq);
            ++*frameCount;
        }
    };
    std::vector<Target> targets;
    targets.reserve(kThreads * kEventsPerThread);
    for (int t = 0; t < kThreads; ++t) {
        for (int s = 0; s < kEventsPerThread; ++s) {
            targets.push_back(Target{&eventsSeen[t], s, &frameEvents});
            EventManager::AddEvent(EventOf(t, s), &targets.back(), &Target::Hit);
        }
    }

    std::atomic<bool> go{false};
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([&, t] {
            while (!go.load(std::memory_order_acquire)) {
                std::this_thread::yield();
            }
            for (int s = 0; s < kActionsPerThread; ++s) {
                EventManager::Dispatch([&actionsSeen, &frameActions, t, s] {
                    actionsSeen[t].push_back(s);
                    ++frameActions;
                });
                if (s < kEventsPerThread) {
                    EventManager::MainThreadDispatchEvent(EventOf(t, s));
                }
            }
        });
    }

    go.store(true, std::memory_order_release);
    const size_t totalActions = static_cast<size_t>(kThreads) * kActionsPerThread;
    const size_t totalEvents = static_cast<size_t>(kThreads) * kEventsPerThread;
    size_t actions = 0;
    size_t events = 0;
    int frames = 0;
    // Enough frames for everything at five a frame, with room for the posters to lag.
    const int frameLimit = static_cast<int>(totalActions) * 4;
    while ((actions < totalActions || events < totalEvents) && frames < frameLimit) {
        frameActions = 0;
        frameEvents = 0;
        EventManager::MainThreadCall();
        ASSERT_LE(frameActions, EventManager::kPerFrame);
        ASSERT_LE(frameEvents, EventManager::kPerFrame);
        actions += static_cast<size_t>(frameActions);
        events += static_cast<size_t>(frameEvents);
        ++frames;
        if (frameActions == 0 && frameEvents == 0) {
            std::this_thread::yield();
        }
    }
    for (auto& p : posters) {
        p.join();
    }
    EXPECT_EQ(actions, totalActions);
    EXPECT_EQ(events, totalEvents);
    EXPECT_GE(frames, static_cast<int>(totalActions / EventManager::kPerFrame));
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(actionsSeen[t].size(), static_cast<size_t>(kActionsPerThread)) << t;
        ASSERT_EQ(eventsSeen[t].size(), static_cast<size_t>(kEventsPerThread)) << t;
        for (int s = 0; s < kActionsPerThread; ++s) {
            ASSERT_EQ(actionsSeen[t][s], s) << "thread " << t;
        }
        for (int s = 0; s < kEventsPerThread; ++s) {
            ASSERT_EQ(eventsSeen[t][s], s) << "thread " << t;
        }
    }
    EXPECT_EQ(EventManager::PendingActions(), 0u);
    EXPECT_EQ(EventManager::PendingEvents(), 0u);
    EventManager::ResetInstance();
}

// Creating the bus on first use may race between an SDK thread and the main thread.
TEST(EventBusThreads, FirstUseFromSeveralThreadsCreatesOneBus) {
    EventManager::ResetInstance();
    std::vector<std::thread> threads;
    std::vector<EventManager*> seen(8, nullptr);
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&, i] {
            seen[i] = &EventManager::Instance();
            EventManager::Dispatch([] {});
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    for (auto* p : seen) {
        EXPECT_EQ(p, seen[0]);
    }
    EXPECT_EQ(EventManager::PendingActions(), 8u);
    EventManager::ResetInstance();
}

}  // namespace
}  // namespace tw
