#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <typeindex>
#include <vector>

// The game-wide event delegate: several handlers combined into one value, called in the order they were combined.
// Handlers are identified by their target and operation, so a listener removes exactly what it added: adding the
// same handler twice calls it twice, one removal removes one of them.
template <typename... Args> class Callback {
public:
    using Function = std::function<void(Args...)>;

    Callback() = default;
    template <typename T> Callback(T* target, void (T::*method)(Args...)) { Add(target, method); }
    Callback(void (*function)(Args...)) { Add(function); }

    template <typename T> void Add(T* target, void (T::*method)(Args...)) {
        entries.push_back({MakeKey(target, method), [target, method](Args... args) { (target->*method)(args...); }});
    }
    template <typename T> void Remove(T* target, void (T::*method)(Args...)) { RemoveKey(MakeKey(target, method)); }
    void Add(void (*function)(Args...)) { entries.push_back({MakeKey(nullptr, function), function}); }
    void Remove(void (*function)(Args...)) { RemoveKey(MakeKey(nullptr, function)); }
    // A handler identified by an owner of the caller's choice (for lambdas).
    void Add(const void* owner, Function function) { entries.push_back({MakeKey(owner, 0), std::move(function)}); }
    void Remove(const void* owner) { RemoveKey(MakeKey(owner, 0)); }

    Callback& operator+=(const Callback& other) {
        entries.insert(entries.end(), other.entries.begin(), other.entries.end());
        return *this;
    }
    // Removes each of the other's handlers once, as subtracting combined delegates does.
    Callback& operator-=(const Callback& other) {
        for (const auto& entry : other.entries) {
            RemoveKey(entry.key);
        }
        return *this;
    }

    // Calls every handler in order; a handler added or removed during the call takes effect from the next one.
    void Invoke(Args... args) const {
        const auto snapshot = entries;
        for (const auto& entry : snapshot) {
            entry.function(args...);
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

    bool IsEmpty() const { return entries.empty(); }
    explicit operator bool() const { return !entries.empty(); }
    int Count() const { return static_cast<int>(entries.size()); }
    void Clear() { entries.clear(); }

private:
    struct Key {
        const void* target = nullptr;
        std::type_index type = typeid(void);
        std::array<unsigned char, 2 * sizeof(void*)> operation{};
        bool operator==(const Key& other) const {
            return target == other.target && type == other.type && operation == other.operation;
        }
    };
    struct Entry {
        Key key;
        Function function;
    };

    template <typename Operation> static Key MakeKey(const void* target, Operation operation) {
        static_assert(sizeof(Operation) <= 2 * sizeof(void*));
        Key key{target, typeid(Operation), {}};
        std::memcpy(key.operation.data(), &operation, sizeof(Operation));
        return key;
    }

    void RemoveKey(const Key& key) {
        // The most recent equal handler goes first, as with combined delegates.
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            if (it->key == key) {
                entries.erase(std::next(it).base());
                return;
            }
        }
    }

    std::vector<Entry> entries;
};
