#pragma once

#include "engine/core/Log.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// The handlers of one engine event. A handler may add or remove handlers while the event is raised: one removed
// is not called any more, one added waits for the next raise. A handler that throws is logged and the rest still run.
template <typename... Args> class HandlerList {
public:
    using Handler = std::function<void(Args...)>;
    using Id = std::uint64_t;

    // `eventName` names the event in the log.
    explicit HandlerList(std::string eventName) : eventName(std::move(eventName)) {}

    Id Add(Handler handler) {
        const Id id = nextId++;
        handlers.emplace_back(id, std::move(handler));
        return id;
    }

    void Remove(Id id) {
        std::erase_if(handlers, [&](const auto& entry) { return entry.first == id; });
    }

    void Clear() { handlers.clear(); }

    void Raise(Args... args) {
        std::vector<Id> ids;
        for (const auto& entry : handlers) {
            ids.push_back(entry.first);
        }
        for (Id id : ids) {
            auto it =
                std::find_if(handlers.begin(), handlers.end(), [&](const auto& entry) { return entry.first == id; });
            if (it == handlers.end()) {
                continue;
            }
            // A copy, so a handler that removes itself does not destroy the function it runs in.
            Handler handler = it->second;
            Invoke(handler, args...);
        }
    }

private:
    void Invoke(const Handler& handler, Args... args) {
        try {
            handler(args...);
        } catch (const std::exception& error) {
            Log::Error("A {} handler failed: {}", eventName, error.what());
        } catch (...) {
            Log::Error("A {} handler failed with a non-standard exception", eventName);
        }
    }

    std::string eventName;
    std::vector<std::pair<Id, Handler>> handlers;
    Id nextId = 1;
};

} // namespace engine
