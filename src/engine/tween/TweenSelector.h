#pragma once

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

#include <string>
#include <variant>

namespace engine {

// Which tweens a Tweens control applies to: those with an int id, those with a string id, or those on a target.
// Built implicitly: Tweens::Kill(7), Tweens::Kill("crash"), Tweens::Kill(&transform) or Tweens::Kill(object).
class TweenSelector {
public:
    TweenSelector(int id) : key(id) {}
    TweenSelector(std::string id) : key(std::move(id)) {}
    TweenSelector(const char* id) : key(std::string(id)) {}
    TweenSelector(const void* target) : key(target) {}
    TweenSelector(const Object& target) : key(static_cast<const void*>(&target)) {}

    bool Matches(const Tween& tween) const {
        if (const int* id = std::get_if<int>(&key)) {
            return tween.HasId(*id);
        }
        if (const std::string* id = std::get_if<std::string>(&key)) {
            return tween.HasId(*id);
        }
        const void* target = std::get<const void*>(key);
        return target != nullptr && tween.Target() == target;
    }

private:
    std::variant<int, std::string, const void*> key;
};

} // namespace engine
