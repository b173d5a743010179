/*
 * Delivers named events to subscribed handlers and carries work queued for the main thread. Event
 * names and actions wait in two queues, each under its own mutex, until MainThreadCall drains
 * them. The handler table has no lock, so subscribing, removing and dispatching must stay on one
 * thread. Entries are shared between the table and its snapshots, which lets a removal reach a
 * dispatch already under way.
 */
#include "data/EventManager.h"

#include <exception>
#include <optional>

namespace tw {

namespace {

std::mutex& InstanceMutex() {
    static std::mutex m;
    return m;
}

std::unique_ptr<EventManager>& Slot() {
    static std::unique_ptr<EventManager> instance;
    return instance;
}

// The lock is released on return, before the caller runs the item, so a handler or action may
// queue more work without deadlocking on the same mutex.
template <typename T>
std::optional<T> PopFront(std::mutex& m, std::deque<T>& q) {
    std::lock_guard lock(m);
    if (q.empty()) {
        return std::nullopt;
    }
    T front = std::move(q.front());
    q.pop_front();
    return front;
}

}  // namespace

EventManager& EventManager::Instance() {
    std::lock_guard lock(InstanceMutex());
    auto& slot = Slot();
    if (!slot) {
        slot = std::make_unique<EventManager>();
    }
    return *slot;
}

void EventManager::ResetInstance() {
    // Declared outside the locked scope so that the old bus is destroyed after the mutex is
    // released. A captured object whose destructor calls Instance() would otherwise lock the same
    // mutex twice.
    std::unique_ptr<EventManager> old;
    {
        std::lock_guard lock(InstanceMutex());
        old = std::move(Slot());
    }
}

void EventManager::Add(std::string_view eventName, std::string identity, std::any fn) {
    auto it = events.find(eventName);
    if (it == events.end()) {
        it = events.emplace(std::string(eventName), EntryList{}).first;
    }
    auto entry = std::make_shared<Entry>();
    entry->identity = std::move(identity);
    entry->fn = std::move(fn);
    // Appending keeps subscription order. Identities are not checked for duplicates, and Remove
    // takes out only the first match.
    it->second.push_back(std::move(entry));
}

void EventManager::Remove(std::string_view eventName, const std::string& identity) {
    auto it = events.find(eventName);
    if (it == events.end()) {
        return;
    }
    auto& list = it->second;
    for (auto e = list.begin(); e != list.end(); ++e) {
        if ((*e)->identity == identity) {
            // A dispatch that is walking a snapshot skips it from now on.
            (*e)->removed = true;
            // Erasing invalidates the loop iterator, so the loop has to end here.
            list.erase(e);
            break;
        }
    }
    // HasEvent only looks for the name, so an empty list left behind would make it report an event
    // without handlers.
    if (list.empty()) {
        events.erase(it);
    }
}

// Copies the list but shares its entries: handlers added later are absent from the copy, while a
// removed flag set later is visible in it.
EventManager::EntryList EventManager::Snapshot(std::string_view eventName) const {
    auto it = events.find(eventName);
    return it == events.end() ? EntryList{} : it->second;
}

void EventManager::RemoveAllEvents() {
    auto& bus = Instance();
    for (auto& [name, list] : bus.events) {
        for (auto& e : list) {
            // Flagged before the table is cleared, because a snapshot may still hold these
            // entries. The two queues are not touched.
            e->removed = true;
        }
    }
    bus.events.clear();
}

void EventManager::MainThreadDispatchEvent(std::string eventName) {
    auto& bus = Instance();
    std::lock_guard lock(bus.callMutex);
    bus.calllist.push_back(std::move(eventName));
}

void EventManager::Dispatch(Callback callback) {
    if (!callback) {
        spdlog::warn("event bus: an empty action was queued; ignored");
        return;
    }
    auto& bus = Instance();
    std::lock_guard lock(bus.actionMutex);
    bus.MainThreadCallList.push_back(std::move(callback));
}

void EventManager::MainThreadCall() {
    auto& bus = Instance();
    // Handles at most kPerFrame names per call and leaves the rest for the next one. A name queued
    // by a handler can still run in this pass if the budget allows.
    for (int i = 0; i < kPerFrame; ++i) {
        auto name = PopFront(bus.callMutex, bus.calllist);
        if (!name) {
            break;
        }
        spdlog::debug("执行主线程事件：{}", *name);
        try {
            DispatchEvent(*name);
        } catch (const std::exception& e) {
            spdlog::error("event bus: a handler of {} failed: {}", *name, e.what());
        } catch (...) {
            spdlog::error("event bus: a handler of {} failed", *name);
        }
    }
    // Actions have their own budget and run after the names, whatever order the two kinds were
    // queued in.
    for (int i = 0; i < kPerFrame; ++i) {
        auto action = PopFront(bus.actionMutex, bus.MainThreadCallList);
        if (!action) {
            break;
        }
        try {
            (*action)();
        } catch (const std::exception& e) {
            spdlog::error("event bus: a queued action failed: {}", e.what());
        } catch (...) {
            spdlog::error("event bus: a queued action failed");
        }
    }
}

size_t EventManager::HandlerCount(std::string_view eventName) {
    return Instance().Snapshot(eventName).size();
}

bool EventManager::HasEvent(std::string_view eventName) {
    auto& bus = Instance();
    return bus.events.find(eventName) != bus.events.end();
}

size_t EventManager::PendingEvents() {
    auto& bus = Instance();
    std::lock_guard lock(bus.callMutex);
    return bus.calllist.size();
}

size_t EventManager::PendingActions() {
    auto& bus = Instance();
    std::lock_guard lock(bus.actionMutex);
    return bus.MainThreadCallList.size();
}

Subscription Subscribe(const BusEvent& event, LifeToken life, std::function<void()> fn) {
    // Each subscription has a key of its own, so one owner may listen to one
    // event with several handlers and each is removed alone.
    static uint64_t next = 0;
    const std::string key = "listen#" + std::to_string(++next);
    const void* owner = life.Key();
    // The token is checked at each call, so a handler whose owner has gone does nothing even while
    // its entry is still in the table.
    EventManager::AddEvent<>(event.name, owner, key, std::function<void()>([life, fn] {
                                 if (life.Alive()) {
                                     fn();
                                 }
                             }));
    // Captures the same name, owner and key that were registered, so it removes this handler
    // alone.
    return Subscription(
        [name = event.name, owner, key] { EventManager::RemoveEvent<>(name, owner, key); });
}

}  // namespace tw
