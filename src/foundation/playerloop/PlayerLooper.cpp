/*
 * Runs registered ticks through three lists, one per frame stage, all owned by a single dispatcher
 * that is found or created on first use. Each list has its own loop, which calls Pass at its
 * stage, and Pass calls the tick method of every live, unpaused entry. Adding a tick starts or
 * revives the loop, and an emptied list disposes it. Removal during a pass only blanks the entry,
 * and Compact closes the gaps once the pass is over.
 */
#include "foundation/playerloop/PlayerLooper.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tasks/Awaiters.h"
#include "foundation/playerloop/PlayerLoopMono.h"

#include <algorithm>

namespace OstrelLib::PlayerLoop {

namespace {

// Set by Instance and cleared in OnDestroy, so Destroyed can answer without creating a dispatcher.
engine::Ref<PlayerLooper> liveInstance;

// Searches by object name first, where the first match wins. The visitor gets const objects, but
// Instance may have to add a component to the result, hence the const_cast.
engine::SceneObject* FindLooperObject() {
    engine::SceneObject* found = nullptr;
    engine::SceneObject::ForEachLoadedObject(true, [&](const engine::SceneObject& object) {
        if (!found && object.Name() == PlayerLooper::module_name) {
            found = const_cast<engine::SceneObject*>(&object);
        }
    });
    if (!found) {
        // Catches a dispatcher sitting on an object with another name, which would otherwise get a
        // second one beside it.
        if (auto* existing = engine::SceneObject::FindObjectOfType<PlayerLooper>(true)) {
            found = &existing->GetSceneObject();
        }
    }
    return found;
}

// Casts across from the tick interface to the engine object. A tick that is no engine object
// yields null and counts as live until it is removed, so it must be removed before it is
// destroyed.
template <typename Tick> std::shared_ptr<const engine::ObjectLife> LifeOf(Tick* tick) {
    const auto* object = dynamic_cast<const engine::Object*>(tick);
    return object ? object->Life() : nullptr;
}

} // namespace

PlayerLooper& PlayerLooper::Instance() {
    if (liveInstance) {
        return *liveInstance;
    }
    engine::SceneObject* object = FindLooperObject();
    if (!object) {
        object = &engine::SceneObject::Create(module_name);
        engine::KeepAcrossSceneLoads(object);
    }
    // An object found by name may still lack the component, so it is added here if needed.
    liveInstance = &object->GetOrAddComponent<PlayerLooper>();
    return *liveInstance;
}

bool PlayerLooper::Destroyed() {
    return !liveInstance;
}

template <typename Tick> void PlayerLooper::TickList<Tick>::Add(Tick* tick) {
    if (!tick) {
        return;
    }
    // A tick already listed is not added twice, but its loop is still restarted below. A tick
    // removed and added again in one pass gets a new entry at the end, because its old one is
    // blank.
    if (!Contains(tick)) {
        entries.push_back({tick, LifeOf(tick)});
    }
    if (loop) {
        loop->Restart();
    } else {
        loop = AsyncUpdate::OnUpdate(Callback<>(this, &TickList::Pass));
        loop->SetTiming(stage).Run();
    }
}

template <typename Tick> void PlayerLooper::TickList<Tick>::Remove(Tick* tick) {
    auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.tick == tick; });
    if (it == entries.end()) {
        return;
    }
    // Blanked, not erased, because Pass walks by index. With A, B, C listed, A erasing itself at
    // index 0 would move B there while the walk goes on to index 1, and B would miss its tick.
    it->tick = nullptr;
    if (!passing) {
        Compact();
    }
    if (Count() == 0 && loop) {
        loop->Dispose();
    }
}

template <typename Tick> bool PlayerLooper::TickList<Tick>::Contains(const Tick* tick) const {
    return tick && std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.tick == tick; });
}

// Skips blanked entries, but still counts a destroyed object until a pass or Compact drops it.
template <typename Tick> int PlayerLooper::TickList<Tick>::Count() const {
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return e.tick; }));
}

template <typename Tick> void PlayerLooper::TickList<Tick>::SetPaused(bool pausedAll) {
    if (loop) {
        loop->SetPaused(pausedAll);
    }
}

template <typename Tick> void PlayerLooper::TickList<Tick>::DisposeLoop() {
    if (loop) {
        loop->Dispose();
    }
}

template <typename Tick> void PlayerLooper::TickList<Tick>::Pass() {
    passing = true;
    // The count is read again after every entry: ticks may register further components.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // A copy, because a tick that registers another may make the vector reallocate and leave a
        // reference dangling.
        Entry entry = entries[i];
        // Tested before Paused, which is a virtual call on the object itself.
        if (!entry.Live()) {
            entries[i].tick = nullptr;
            continue;
        }
        if (entry.tick->Paused()) {
            continue;
        }
        // Caught per entry, so one failing tick neither stops the rest nor leaves `passing` set,
        // which would keep Remove from compacting.
        try {
            (entry.tick->*operation)();
        } catch (const std::exception& error) {
            engine::Log::Error("A player-loop tick failed: {}", error.what());
        } catch (...) {
            engine::Log::Error("A player-loop tick failed with a non-standard exception");
        }
    }
    passing = false;
    Compact();
    // Entries of destroyed objects go without a call to Remove, so the loop is stopped here as
    // well.
    if (entries.empty()) {
        loop->Dispose();
    }
}

template <typename Tick> void PlayerLooper::TickList<Tick>::Compact() {
    std::erase_if(entries, [](const Entry& e) { return !e.Live(); });
}

// The member templates are defined in this source file, so the three kinds are instantiated here
// for callers that reach them through the inline methods of the header.
template class PlayerLooper::TickList<IUpdate>;
template class PlayerLooper::TickList<IFixedUpdate>;
template class PlayerLooper::TickList<ILateUpdate>;

void PlayerLooper::AddUpdate(IUpdate* tick) {
    updates.Add(tick);
}
void PlayerLooper::AddFixedUpdate(IFixedUpdate* tick) {
    fixedUpdates.Add(tick);
}
void PlayerLooper::AddLateUpdate(ILateUpdate* tick) {
    lateUpdates.Add(tick);
}
void PlayerLooper::RemoveUpdate(IUpdate* tick) {
    updates.Remove(tick);
}
void PlayerLooper::RemoveFixedUpdate(IFixedUpdate* tick) {
    fixedUpdates.Remove(tick);
}
void PlayerLooper::RemoveLateUpdate(ILateUpdate* tick) {
    lateUpdates.Remove(tick);
}

// The tests are independent because one component may implement several ticks. A null component
// casts to null and adds nothing.
void PlayerLooper::Add(PlayerLoopMono* component) {
    if (auto* tick = dynamic_cast<IUpdate*>(component)) {
        AddUpdate(tick);
    }
    if (auto* tick = dynamic_cast<IFixedUpdate*>(component)) {
        AddFixedUpdate(tick);
    }
    if (auto* tick = dynamic_cast<ILateUpdate*>(component)) {
        AddLateUpdate(tick);
    }
}

void PlayerLooper::Remove(PlayerLoopMono* component) {
    if (auto* tick = dynamic_cast<IUpdate*>(component)) {
        RemoveUpdate(tick);
    }
    if (auto* tick = dynamic_cast<IFixedUpdate*>(component)) {
        RemoveFixedUpdate(tick);
    }
    if (auto* tick = dynamic_cast<ILateUpdate*>(component)) {
        RemoveLateUpdate(tick);
    }
}

void PlayerLooper::SetPausedAll(bool value) {
    paused = value;
    updates.SetPaused(value);
    fixedUpdates.SetPaused(value);
    lateUpdates.SetPaused(value);
}

void PlayerLooper::OnDestroy() {
    // A dispatcher that is not the live one must not clear the reference when it goes.
    if (liveInstance == this) {
        liveInstance = nullptr;
    }
    updates.DisposeLoop();
    fixedUpdates.DisposeLoop();
    lateUpdates.DisposeLoop();
}

// The first value comes one frame after the call, never during it. The token is tested again after
// each wait, so no value follows a cancellation.
engine::Task<void> PlayerLooper::RunOnEveryUpdate(std::function<void(int)> onValue, engine::CancellationToken token) {
    co_await engine::NextFrame(token);
    for (int value = 0; !token.IsCancellationRequested(); ++value) {
        onValue(value);
        co_await engine::NextFrame(token);
    }
}

engine::Task<void> PlayerLooper::RunOnEverySecUpdate(int delayMS, std::function<void(int)> onValue,
                                                     engine::CancellationToken token) {
    co_await engine::NextFrame(token);
    for (int value = 0; !token.IsCancellationRequested(); ++value) {
        onValue(value);
        co_await engine::DelayMs(delayMS, engine::DelayType::Scaled, token);
    }
}

} // namespace OstrelLib::PlayerLoop
