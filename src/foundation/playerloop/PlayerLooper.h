#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "foundation/playerloop/AsyncUpdate.h"
#include "foundation/playerloop/TickInterfaces.h"

#include <functional>
#include <memory>
#include <vector>

namespace OstrelLib::PlayerLoop {

class PlayerLoopMono;

// The one dispatcher that ticks every registered component: the update list at the start of each frame's update
// stage, the fixed list at the start of each physics step, the late list at the very end of the frame; each list in
// registration order, skipping paused components.
class PlayerLooper : public engine::Component {
public:
    static constexpr const char* module_name = "[Player Looper]";
    static constexpr float slowUpdateInterval = 0.14f;
    static constexpr float slowUpdateUIInterval = 0.1f;

    // The live dispatcher: an existing "[Player Looper]" object or dispatcher in the loaded scenes, else a new one
    // on an object that survives scene loads.
    static PlayerLooper& Instance();
    // True when no live dispatcher exists; never creates one.
    static bool Destroyed();

    void AddUpdate(IUpdate* tick);
    void AddFixedUpdate(IFixedUpdate* tick);
    void AddLateUpdate(ILateUpdate* tick);
    void RemoveUpdate(IUpdate* tick);
    void RemoveFixedUpdate(IFixedUpdate* tick);
    void RemoveLateUpdate(ILateUpdate* tick);
    void Add(PlayerLoopMono* component);
    void Remove(PlayerLoopMono* component);
    void SetPausedAll(bool paused);

    bool IsListed(const IUpdate* tick) const { return updates.Contains(tick); }
    bool IsListed(const IFixedUpdate* tick) const { return fixedUpdates.Contains(tick); }
    bool IsListed(const ILateUpdate* tick) const { return lateUpdates.Contains(tick); }
    int UpdateCount() const { return updates.Count(); }
    int FixedUpdateCount() const { return fixedUpdates.Count(); }
    int LateUpdateCount() const { return lateUpdates.Count(); }
    bool IsUpdateLoopRunning() const { return updates.IsLoopRunning(); }

    // A stream of 0, 1, 2, ... handed to the callback once per frame (or after each delay of game time) until the
    // token is cancelled.
    static engine::Task<void> RunOnEveryUpdate(std::function<void(int)> onValue, engine::CancellationToken token);
    static engine::Task<void> RunOnEverySecUpdate(int delayMS, std::function<void(int)> onValue,
                                                  engine::CancellationToken token);

protected:
    void OnDestroy() override;

private:
    // One list with its loop. Removal during a pass leaves a gap that is closed after the pass, so no entry is
    // skipped; entries added during a pass are ticked in the same pass.
    template <typename Tick> class TickList {
    public:
        TickList(engine::FrameStage stage, void (Tick::*operation)()) : stage(stage), operation(operation) {}
        void Add(Tick* tick);
        void Remove(Tick* tick);
        bool Contains(const Tick* tick) const;
        int Count() const;
        bool IsLoopRunning() const { return loop && loop->IsRunning(); }
        void SetPaused(bool paused);
        void DisposeLoop();

    private:
        struct Entry {
            Tick* tick;
            std::shared_ptr<const engine::ObjectLife> life; // null when the tick is not an engine object
            bool Live() const { return tick && (!life || life->alive); }
        };
        void Pass();
        void Compact();

        engine::FrameStage stage;
        void (Tick::*operation)();
        std::vector<Entry> entries;
        std::unique_ptr<AsyncUpdate> loop;
        bool passing = false;
    };

    TickList<IUpdate> updates{engine::FrameStage::Update, &IUpdate::OnUpdate};
    TickList<IFixedUpdate> fixedUpdates{engine::FrameStage::FixedUpdate, &IFixedUpdate::OnFixedUpdate};
    TickList<ILateUpdate> lateUpdates{engine::FrameStage::EndOfFrame, &ILateUpdate::OnLateUpdate};
    bool paused = false;
};

} // namespace OstrelLib::PlayerLoop
