/*
 * Checks an event bus that is reached through static calls and shared by the whole process.
 * Handlers added under a name run inside DispatchEvent, in the caller, while names queued with
 * MainThreadDispatchEvent and functions queued with Dispatch wait for MainThreadCall, which the
 * tests call by hand as one frame. Most checks let handlers append to a local log and then compare
 * it, so a single vector shows who ran, in what order and with which arguments. The last test
 * stands apart from the bus and pins the table of event name constants.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/EventManager.h"
#include "data/EventName.h"
#include "record_fixture.h"

namespace tw {
namespace {

using testing::LogCapture;

// Resetting before each test drops whatever ran earlier in the process. Resetting afterwards
// matters as much: handlers refer to listeners that are locals of the test body, and these are
// already gone when TearDown runs.
class EventBus : public ::testing::Test {
protected:
    void SetUp() override { EventManager::ResetInstance(); }
    void TearDown() override { EventManager::ResetInstance(); }
};

/// "n0", "n1", ...: appended, since GCC 12 warns wrongly on "n" + std::to_string(i).
std::string Numbered(const char* prefix, int i) {
    std::string name = prefix;
    name += std::to_string(i);
    return name;
}

// Each method writes its own form of entry, so the log tells which one ran. The log is borrowed
// and must outlive the listener.
struct Listener {
    std::vector<std::string>* log;
    std::string name;
    void OnChange() { log->push_back(name); }
    void OnOther() { log->push_back(name + ":other"); }
    void OnValue(int v) { log->push_back(name + ":" + std::to_string(v)); }
    void OnTwo(int a, const std::string& b) { log->push_back(name + ":" + std::to_string(a) + b); }
    // std::to_string prints a double with six decimals, so 0.5 is logged as 0.500000.
    void OnThree(int a, double b, bool c) {
        log->push_back(name + ":" + std::to_string(a) + "," + std::to_string(b) + "," +
                       (c ? "t" : "f"));
    }
    void Throw() { throw std::runtime_error("handler broke"); }
    // A const method can still write here, because const covers the pointer and not the vector it
    // points to.
    void Report() const { log->push_back(name + ":const"); }
};

// Listener b subscribes before a, so the expected "b", "a" can come only from subscription order
// and not from names. Dispatching a name that has no handlers does nothing.
TEST_F(EventBus, HandlersRunInSubscriptionOrderWithTheirArguments) {
    std::vector<std::string> log;
    Listener a{&log, "a"};
    Listener b{&log, "b"};
    EventManager::AddEvent("E", &b, &Listener::OnChange);
    EventManager::AddEvent("E", &a, &Listener::OnChange);
    EventManager::AddEvent("V", &a, &Listener::OnValue);
    EventManager::AddEvent("T", &a, &Listener::OnTwo);
    EventManager::AddEvent("H", &b, &Listener::OnThree);
    EventManager::DispatchEvent("E");
    EventManager::DispatchEvent("V", 7);
    // The explicit std::string gives the argument the type OnTwo takes; the bus skips handlers
    // whose argument types differ from the dispatch.
    EventManager::DispatchEvent("T", 1, std::string("x"));
    EventManager::DispatchEvent("H", 2, 0.5, true);
    EventManager::DispatchEvent("Nobody");
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a", "a:7", "a:1x", "b:2,0.500000,t"}));
}

// Covers a missing argument and one of another type: the string "7" is not converted to the int
// that OnValue takes. Neither dispatch throws; the mismatch shows only in the log output.
TEST_F(EventBus, ADispatchWithOtherArgumentTypesSkipsTheHandlerAndSaysSo) {
    std::vector<std::string> log;
    Listener a{&log, "a"};
    EventManager::AddEvent("V", &a, &Listener::OnValue);
    LogCapture capture;
    EventManager::DispatchEvent("V");
    EventManager::DispatchEvent("V", std::string("7"));
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(capture.Contains("other arguments"));
}

// Subscribing does not filter out duplicates, so each AddEvent needs its own RemoveEvent. The
// count goes 2, 1, 0, and HasEvent turns false only with the last removal.
TEST_F(EventBus, SameHandlerTwiceRunsTwiceAndIsRemovedOneAtATime) {
    std::vector<std::string> log;
    Listener a{&log, "a"};
    EventManager::AddEvent("E", &a, &Listener::OnChange);
    EventManager::AddEvent("E", &a, &Listener::OnChange);
    EventManager::DispatchEvent("E");
    EXPECT_EQ(log.size(), 2u);
    EventManager::RemoveEvent("E", &a, &Listener::OnChange);
    EXPECT_EQ(EventManager::HandlerCount("E"), 1u);
    EXPECT_TRUE(EventManager::HasEvent("E"));
    EventManager::RemoveEvent("E", &a, &Listener::OnChange);
    EXPECT_FALSE(EventManager::HasEvent("E"));
}

// Name, owner and method must all match. Each of the first three removals differs in method or in
// name, so both handlers stay; a removal that finds nothing is harmless.
TEST_F(EventBus, RemovalMatchesOwnerAndOperationOnly) {
    std::vector<std::string> log;
    Listener a{&log, "a"};
    Listener b{&log, "b"};
    EventManager::AddEvent("E", &a, &Listener::OnChange);
    EventManager::AddEvent("E", &b, &Listener::OnChange);
    EventManager::RemoveEvent("E", &a, &Listener::OnOther);  // other operation
    EventManager::RemoveEvent("E", &a, &Listener::OnValue);  // other arity
    EventManager::RemoveEvent("Other", &a, &Listener::OnChange);
    EXPECT_EQ(EventManager::HandlerCount("E"), 2u);
    // A new pointer to the same owner and operation removes the registered one.
    Listener* sameOwner = &a;
    auto sameOp = &Listener::OnChange;
    EventManager::RemoveEvent("E", sameOwner, sameOp);
    EventManager::DispatchEvent("E");
    EXPECT_EQ(log, (std::vector<std::string>{"b"}));
}

// The owner is a const object, so both calls must accept a pointer to const. The second dispatch
// adds no entry, which shows that the removal found the handler.
TEST_F(EventBus, ConstOperationsSubscribeAndUnsubscribeToo) {
    std::vector<std::string> log;
    const Listener a{&log, "a"};
    EventManager::AddEvent("E", &a, &Listener::Report);
    EventManager::DispatchEvent("E");
    EventManager::RemoveEvent("E", &a, &Listener::Report);
    EventManager::DispatchEvent("E");
    EXPECT_EQ(log, (std::vector<std::string>{"a:const"}));
    EXPECT_FALSE(EventManager::HasEvent("E"));
}

// Two std::function objects cannot be compared, so a key stands in for the method when removing.
// Both handlers share owner and key and differ only in their argument types, given as template
// arguments.
TEST_F(EventBus, KeyedFunctionsAreIdentifiedByOwnerKeyAndArguments) {
    int calls = 0;
    int owner = 0;
    EventManager::AddEvent<>("E", &owner, "refresh", std::function<void()>([&] { ++calls; }));
    EventManager::AddEvent<int>("E", &owner, "refresh",
                                std::function<void(int)>([&](int v) { calls += v; }));
    EventManager::DispatchEvent("E");
    EventManager::DispatchEvent("E", 10);
    // The dispatch without arguments adds 1 and the one with 10 adds 10. Each skips the handler of
    // the other type, which makes 11.
    EXPECT_EQ(calls, 11);
    // An unknown key removes nothing. The next line takes away only the handler without arguments,
    // so the one taking an int is the one still counted.
    EventManager::RemoveEvent<>("E", &owner, "other");
    EventManager::RemoveEvent<>("E", &owner, "refresh");
    EXPECT_EQ(EventManager::HandlerCount("E"), 1u);
    EventManager::RemoveEvent<int>("E", &owner, "refresh");
    EXPECT_FALSE(EventManager::HasEvent("E"));
}

// The remover is subscribed first and takes b away while the same dispatch is under way. A
// dispatch that ran a list copied at its start without checking it again would still call b.
TEST_F(EventBus, AHandlerRemovedDuringADispatchDoesNotRunAfterwards) {
    std::vector<std::string> log;
    Listener b{&log, "b"};
    int owner = 0;
    EventManager::AddEvent<>("E", &owner, "remover", std::function<void()>([&] {
                                 log.push_back("remover");
                                 EventManager::RemoveEvent("E", &b, &Listener::OnChange);
                             }));
    EventManager::AddEvent("E", &b, &Listener::OnChange);
    EventManager::DispatchEvent("E");
    EXPECT_EQ(log, (std::vector<std::string>{"remover"}));
}

// In a direct dispatch the exception passes through to the caller and later handlers are not run.
// Queued entries behave differently: the pump catches their failures.
TEST_F(EventBus, AFailingHandlerEndsTheDispatchAndReachesTheCaller) {
    std::vector<std::string> log;
    Listener a{&log, "a"};
    EventManager::AddEvent("E", &a, &Listener::Throw);
    EventManager::AddEvent("E", &a, &Listener::OnChange);
    EXPECT_THROW(EventManager::DispatchEvent("E"), std::runtime_error);
    EXPECT_TRUE(log.empty());
}

TEST_F(EventBus, RemoveAllEventsForgetsEverything) {
    std::vector<std::string> log;
    Listener a{&log, "a"};
    EventManager::AddEvent("E", &a, &Listener::OnChange);
    EventManager::AddEvent("F", &a, &Listener::OnValue);
    EventManager::RemoveAllEvents();
    EventManager::DispatchEvent("E");
    EventManager::DispatchEvent("F", 1);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(EventManager::HasEvent("E"));
}

// One MainThreadCall runs at most five queued names, first in, first out, so seven take two calls:
// five, then the two left pending.
TEST_F(EventBus, SevenQueuedNamesTakeTwoFramesInOrder) {
    std::vector<std::string> log;
    std::vector<Listener> listeners;
    // The bus is given the address of each element, so the vector must not reallocate while it
    // grows; reserving all seven places keeps the addresses valid.
    listeners.reserve(7);
    for (int i = 0; i < 7; ++i) {
        listeners.push_back(Listener{&log, Numbered("n", i)});
        EventManager::AddEvent(Numbered("n", i), &listeners.back(), &Listener::OnChange);
    }
    for (int i = 0; i < 7; ++i) {
        EventManager::MainThreadDispatchEvent(Numbered("n", i));
    }
    EventManager::MainThreadCall();
    EXPECT_EQ(log, (std::vector<std::string>{"n0", "n1", "n2", "n3", "n4"}));
    EXPECT_EQ(EventManager::PendingEvents(), 2u);
    EventManager::MainThreadCall();
    EXPECT_EQ(log.size(), 7u);
    EXPECT_EQ(log[5], "n5");
    EXPECT_EQ(log[6], "n6");
}

// The name is queued after all six actions and still runs first, as names are handled before
// actions. The limits are separate: the first call runs one name and five actions, and the sixth
// action waits for the second call.
TEST_F(EventBus, ActionsRunFiveAFrameAfterTheNamedEvents) {
    std::vector<std::string> log;
    Listener a{&log, "event"};
    EventManager::AddEvent("E", &a, &Listener::OnChange);
    for (int i = 0; i < 6; ++i) {
        EventManager::Dispatch([&log, i] { log.push_back(Numbered("action", i)); });
    }
    EventManager::MainThreadDispatchEvent("E");
    EventManager::MainThreadCall();
    EXPECT_EQ(log, (std::vector<std::string>{"event", "action0", "action1", "action2", "action3",
                                             "action4"}));
    EventManager::MainThreadCall();
    EXPECT_EQ(log.back(), "action5");
    EXPECT_EQ(EventManager::PendingActions(), 0u);
}

// A failing name and a failing action are each logged with their message, and the action queued
// last still runs in the same call.
TEST_F(EventBus, AFailingQueuedEntryIsLoggedAndThePumpGoesOn) {
    std::vector<std::string> log;
    Listener a{&log, "a"};
    EventManager::AddEvent("Bad", &a, &Listener::Throw);
    EventManager::MainThreadDispatchEvent("Bad");
    EventManager::Dispatch([] { throw std::runtime_error("action broke"); });
    EventManager::Dispatch([&] { log.push_back("after"); });
    LogCapture capture;
    EventManager::MainThreadCall();
    EXPECT_EQ(log, (std::vector<std::string>{"after"}));
    EXPECT_TRUE(capture.Contains("a handler of Bad failed: handler broke"));
    EXPECT_TRUE(capture.Contains("a queued action failed: action broke"));
}

TEST_F(EventBus, QueuedNamesAreLoggedAsTheyRun) {
    LogCapture capture(spdlog::level::debug);
    EventManager::MainThreadDispatchEvent("IsOrganic");
    EventManager::MainThreadCall();
    EXPECT_TRUE(capture.Contains("执行主线程事件：IsOrganic"));
}

// Queued names and actions must be dropped along with the handlers. The closing MainThreadCall
// shows that nothing from the old bus runs late.
TEST_F(EventBus, ResetInstanceStartsAFreshBus) {
    std::vector<std::string> log;
    Listener a{&log, "a"};
    EventManager::AddEvent("E", &a, &Listener::OnChange);
    EventManager::MainThreadDispatchEvent("E");
    EventManager::Dispatch([&] { log.push_back("x"); });
    EventManager::ResetInstance();
    EXPECT_FALSE(EventManager::HasEvent("E"));
    EXPECT_EQ(EventManager::PendingEvents(), 0u);
    EXPECT_EQ(EventManager::PendingActions(), 0u);
    EventManager::MainThreadCall();
    EXPECT_TRUE(log.empty());
}

// #n turns the identifier into a string, so this checks that a constant's value is spelled exactly
// like its name.
#define EXPECT_NAMED_AS_ITSELF(n) EXPECT_EQ(EventName::n, #n)

TEST(EventNames, AreThe95ConstantsWithTheirValues) {
    constexpr auto all = EventName::All();
    // Counted at compile time, so adding or dropping a constant breaks the build here and not just
    // the run. The checks by position below also pin the order of the list.
    static_assert(all.size() == 95);
    EXPECT_EQ(all.front(), "OnPlayerDataChange");
    EXPECT_EQ(all[77], "OnLanguageChange");
    EXPECT_EQ(all.back(), "Lv100Tips");
    EXPECT_NAMED_AS_ITSELF(OnPlayerDataChange);
    EXPECT_NAMED_AS_ITSELF(IsOrganic);
    EXPECT_NAMED_AS_ITSELF(OnLanguageChange);
    EXPECT_NAMED_AS_ITSELF(Lv97Tips);
    EXPECT_NAMED_AS_ITSELF(Lv98Tips);
    EXPECT_NAMED_AS_ITSELF(Lv99Tips);
    EXPECT_NAMED_AS_ITSELF(OnUICashCardShowRewardVideoAd);
    // The three constants whose value is another name.
    EXPECT_EQ(EventName::OnUISpaceShipCoinShowRewardVideoAd, "OnUICashCardShowRewardVideoAd");
    EXPECT_EQ(EventName::OnUISpaceShipCashShowRewardVideoAd, "OnUICashCardShowRewardVideoAd");
    EXPECT_EQ(EventName::TreatmentByCd, "TreatmentUpgradeByCd");
    // Apart from the shared value, every constant's value is distinct.
    std::set<std::string_view> distinct(all.begin(), all.end());
    // Three of the 95 constants hold the same text, OnUICashCardShowRewardVideoAd, and so count
    // once: 95 - 2 = 93. TreatmentByCd differs from its own name but shares its value with no
    // other constant in the list.
    EXPECT_EQ(distinct.size(), 93u);
}

}  // namespace
}  // namespace tw
