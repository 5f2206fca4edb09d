/*
 * Keeps one process-wide list of tweens and advances those whose update type matches the running
 * update. Callbacks may kill, add, reset or even update again in the middle of a pass, so entries
 * are erased only when no pass is under way, and a pass holds its own reference to the tween it is
 * moving.
 */
#include "engine/tween/TweenManager.h"

#include "engine/math/Random.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSelector.h"

#include <algorithm>
#include <cstdint>

namespace engine {

namespace {

constexpr std::uint32_t ShakeSeed = 0x5EED7u;

struct State {
    std::vector<std::shared_ptr<Tween>> tweens;
    int updating = 0;    // nesting depth of Update
    unsigned resets = 0; // lets an update notice a Reset made by one of its callbacks
    Random shakeRandom{ShakeSeed};
};

State& Instance() {
    static State state;
    return state;
}

} // namespace

void TweenManager::Update(UpdateType type, float deltaTime) {
    State& state = Instance();
    // Only the outermost update compacts: erasing in a nested one would shift the indices the
    // outer loop is still using.
    if (state.updating == 0) {
        Compact();
    }
    ++state.updating;
    unsigned resets = state.resets;
    // Taken once, so tweens appended by callbacks wait for a later update.
    size_t count = state.tweens.size();
    // A Reset inside a callback empties the list, so the changed counter must end the loop before
    // the next index is read.
    for (size_t i = 0; i < count && state.resets == resets; ++i) {
        std::shared_ptr<Tween> tween = state.tweens[i]; // kept alive through its own callbacks
        if (tween->active && tween->parent == nullptr && tween->playing && tween->updateType == type) {
            tween->Advance(deltaTime);
        }
    }
    --state.updating;
}

void TweenManager::Reset() {
    State& state = Instance();
    // The list is detached first, so the loop below walks a vector that nothing else can reach.
    std::vector<std::shared_ptr<Tween>> tweens = std::move(state.tweens);
    state.tweens.clear();
    ++state.resets;
    for (const std::shared_ptr<Tween>& tween : tweens) {
        tween->Terminate(false);
    }
    state.shakeRandom.InitState(ShakeSeed);
}

void TweenManager::Add(std::shared_ptr<Tween> tween) {
    Instance().tweens.push_back(std::move(tween));
}

std::vector<std::shared_ptr<Tween>> TweenManager::Select(const TweenSelector* selector) {
    std::vector<std::shared_ptr<Tween>> selected;
    for (const std::shared_ptr<Tween>& tween : Instance().tweens) {
        // Killed tweens stay listed until the next Compact, hence the check for active.
        bool live = tween->active && tween->parent == nullptr && tween->TargetAlive();
        if (live && (selector == nullptr || selector->Matches(*tween))) {
            selected.push_back(tween);
        }
    }
    return selected;
}

Random& TweenManager::ShakeRandom() {
    return Instance().shakeRandom;
}

void TweenManager::Compact() {
    // Tweens that joined a sequence are dropped too, since the sequence drives them.
    std::erase_if(Instance().tweens,
                  [](const std::shared_ptr<Tween>& tween) { return !tween->active || tween->parent != nullptr; });
}

void TweenManager::Install() {
    FrameLoop::Subscribe(FrameStage::Tweens, [] {
        Update(UpdateType::Normal, Time::DeltaTime());
        Update(UpdateType::Unscaled, Time::UnscaledDeltaTime());
    });
    FrameLoop::Subscribe(FrameStage::FixedUpdate, [] {
        Update(UpdateType::Fixed, Time::FixedDeltaTime());
        Update(UpdateType::FixedUnscaled, Time::UnscaledFixedDeltaTime());
    });
}

} // namespace engine
