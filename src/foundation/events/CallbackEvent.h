#pragma once

#include "foundation/Callback.h"

#include <mutex>
#include <utility>

// A Callback behind an event whose subscriptions may come from any thread: adding and removing are atomic, and a
// raise calls the handlers subscribed when it began.
template <typename... Args> class CallbackEvent {
public:
    template <typename... Handler> void Add(Handler&&... handler) {
        std::lock_guard lock(mutex);
        callback.Add(std::forward<Handler>(handler)...);
    }
    template <typename... Handler> void Remove(Handler&&... handler) {
        std::lock_guard lock(mutex);
        callback.Remove(std::forward<Handler>(handler)...);
    }

    void Invoke(Args... args) const { Snapshot().Invoke(args...); }

    bool IsEmpty() const { return Snapshot().IsEmpty(); }
    int Count() const { return Snapshot().Count(); }
    void Clear() {
        std::lock_guard lock(mutex);
        callback.Clear();
    }

private:
    Callback<Args...> Snapshot() const {
        std::lock_guard lock(mutex);
        return callback;
    }

    mutable std::mutex mutex;
    Callback<Args...> callback;
};
