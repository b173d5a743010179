#pragma once
// The event bus: handlers subscribed by event name, called in subscription
// order, plus two queues that carry named events and actions from any thread
// to the main thread, where MainThreadCall drains at most five of each per
// frame.
//
// A handler is identified by its owner object and its operation (a member
// function, or a key the owner chooses for a lambda): adding the same one twice
// makes it run twice; removing takes out the first equal one. A handler takes
// 0 to 3 arguments and is reached by the dispatch with the same argument types.
//
// Handlers and dispatch belong to the main thread. Only MainThreadDispatchEvent
// and Dispatch may be called from other threads.
//
// Components listen through Component::Listen(OnBus(name), fn): the handler is
// owned by the component, skipped once it is destroyed and removed with it.

#include <any>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <spdlog/spdlog.h>

#include "engine/Subscription.h"

namespace tw {

class EventManager {
public:
    using Callback = std::function<void()>;

    static EventManager& Instance();
    /// Drops the bus with every handler and queued entry; no other thread may post meanwhile.
    static void ResetInstance();

    /// Subscribes owner->op to eventName.
    template <typename T, typename... Args>
    static void AddEvent(std::string_view eventName, T* owner, void (T::*op)(Args...)) {
        static_assert(sizeof...(Args) <= 3, "handlers take at most three arguments");
        Instance().Add(
            eventName, Identity(owner, op),
            Handler<Args...>([owner, op](const std::decay_t<Args>&... a) { (owner->*op)(a...); }));
    }
    template <typename T, typename... Args>
    static void AddEvent(std::string_view eventName, const T* owner, void (T::*op)(Args...) const) {
        static_assert(sizeof...(Args) <= 3, "handlers take at most three arguments");
        Instance().Add(
            eventName, Identity(owner, op),
            Handler<Args...>([owner, op](const std::decay_t<Args>&... a) { (owner->*op)(a...); }));
    }
    /// Subscribes a function under (owner, key); the pair identifies it for removal.
    template <typename... Args>
    static void AddEvent(std::string_view eventName, const void* owner, std::string_view key,
                         std::function<void(Args...)> fn) {
        static_assert(sizeof...(Args) <= 3, "handlers take at most three arguments");
        Instance().Add(
            eventName, KeyIdentity<Args...>(owner, key),
            Handler<Args...>([fn = std::move(fn)](const std::decay_t<Args>&... a) { fn(a...); }));
    }

    template <typename T, typename... Args>
    static void RemoveEvent(std::string_view eventName, T* owner, void (T::*op)(Args...)) {
        Instance().Remove(eventName, Identity(owner, op));
    }
    template <typename T, typename... Args>
    static void RemoveEvent(std::string_view eventName, const T* owner,
                            void (T::*op)(Args...) const) {
        Instance().Remove(eventName, Identity(owner, op));
    }
    /// Removes a function subscribed under (owner, key) with the argument types Args.
    template <typename... Args>
    static void RemoveEvent(std::string_view eventName, const void* owner, std::string_view key) {
        Instance().Remove(eventName, KeyIdentity<Args...>(owner, key));
    }

    static void RemoveAllEvents();

    /// Calls each handler of eventName with args, in subscription order. A handler that
    /// throws ends the dispatch and the exception reaches the caller.
    template <typename... Args>
    static void DispatchEvent(std::string_view eventName, const Args&... args) {
        for (const auto& entry : Instance().Snapshot(eventName)) {
            if (entry->removed) {
                continue;
            }
            const auto* fn = std::any_cast<Handler<Args...>>(&entry->fn);
            if (fn == nullptr) {
                spdlog::error(
                    "event {}: a handler takes other arguments than this dispatch "
                    "passes; skipped",
                    eventName);
                continue;
            }
            (*fn)(args...);
        }
    }

    /// Queues eventName for the main thread. Any thread.
    static void MainThreadDispatchEvent(std::string eventName);
    /// Queues an action for the main thread. Any thread.
    static void Dispatch(Callback callback);
    /// Once per frame on the main thread: dispatches up to five queued names, then runs up
    /// to five queued actions, oldest first. A throwing entry is logged and the pump goes on.
    static void MainThreadCall();

    static size_t HandlerCount(std::string_view eventName);
    static bool HasEvent(std::string_view eventName);
    static size_t PendingEvents();
    static size_t PendingActions();

    /// Entries drained per queue per frame.
    static constexpr int kPerFrame = 5;

private:
    template <typename... Args>
    using Handler = std::function<void(const std::decay_t<Args>&...)>;

    struct Entry {
        std::string identity;
        std::any fn;
        bool removed = false;
    };
    using EntryList = std::vector<std::shared_ptr<Entry>>;

    template <typename T, typename Op>
    static std::string Identity(T* owner, Op op) {
        const void* who = static_cast<const void*>(owner);
        std::string id(reinterpret_cast<const char*>(&who), sizeof who);
        id += 'm';
        id += typeid(Op).name();
        id += '#';
        id.append(reinterpret_cast<const char*>(&op), sizeof op);
        return id;
    }
    template <typename... Args>
    static std::string KeyIdentity(const void* owner, std::string_view key) {
        std::string id(reinterpret_cast<const char*>(&owner), sizeof owner);
        id += 'k';
        id += typeid(Handler<Args...>).name();
        id += '#';
        id += key;
        return id;
    }

    void Add(std::string_view eventName, std::string identity, std::any fn);
    void Remove(std::string_view eventName, const std::string& identity);
    EntryList Snapshot(std::string_view eventName) const;

    std::map<std::string, EntryList, std::less<>> events;

    std::mutex callMutex;
    std::deque<std::string> calllist;
    std::mutex actionMutex;
    std::deque<Callback> MainThreadCallList;
};

/// A named event of the bus as a source for Component::Listen.
struct BusEvent {
    std::string name;
};
inline BusEvent OnBus(std::string_view eventName) {
    return BusEvent{std::string(eventName)};
}
/// Subscribes fn to the event for the owner whose life is given; found by
/// Component::Listen. The returned subscription removes the handler.
Subscription Subscribe(const BusEvent& event, LifeToken life, std::function<void()> fn);

}  // namespace tw
