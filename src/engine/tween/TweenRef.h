#pragma once

#include "engine/tween/Tween.h"

#include <memory>

namespace engine {

// A handle on a tween that does not keep it: empty once the tween is killed, so a field can hold a tween for later
// (if (!punch) { punch = Tweens::Punch(...).SetAutoKill(false); } else { punch->Restart(); }).
class TweenRef {
public:
    TweenRef() = default;
    TweenRef(Tween& tween) : tween(tween.weak_from_this()) {}

    // The tween while it is active, else null. An active tween is held by the manager (or its sequence), so the
    // pointer stays good until the tween is killed.
    Tween* Get() const {
        std::shared_ptr<Tween> live = tween.lock();
        return live && live->IsActive() ? live.get() : nullptr;
    }
    Tween* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    std::weak_ptr<Tween> tween;
};

} // namespace engine
