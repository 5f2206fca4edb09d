#pragma once

#include <memory>
#include <string>

namespace engine {

// Shared life flag of an engine object: references keep it, so they can tell a destroyed object from a live one
// without touching freed memory.
struct ObjectLife {
    bool alive = true;
};

// Base of everything the engine can destroy: game objects, components and loaded assets.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int GetInstanceID() const { return instanceId; }
    std::shared_ptr<const ObjectLife> Life() const { return life; }
    bool IsAlive() const { return life->alive; }
    // Whether any Ref (or other holder of its life) points at it.
    bool IsReferenced() const { return life.use_count() > 1; }

protected:
    // Marks the object dead for every reference at once; the memory goes later.
    void MarkDestroyed() { life->alive = false; }

private:
    std::shared_ptr<ObjectLife> life;
    int instanceId;
};

// True when the object exists and has not been destroyed.
inline bool IsAlive(const Object* object) {
    return object != nullptr && object->IsAlive();
}

// A non-owning reference that turns null when its object is destroyed.
template <typename T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : target(object), life(object ? object->Life() : nullptr) {}
    template <typename U> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return life && life->alive ? target : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

private:
    T* target = nullptr;
    std::shared_ptr<const ObjectLife> life;
};

} // namespace engine
