#pragma once

#include "engine/time/FrameLoop.h"
#include "engine/time/FrameStage.h"
#include "foundation/Callback.h"

#include <memory>

namespace OstrelLib::PlayerLoop {

// One restartable loop that calls one callback on every pass of one frame stage, from the pass after it starts.
class AsyncUpdate {
public:
    static std::unique_ptr<AsyncUpdate> OnUpdate(Callback<> onUpdate);
    ~AsyncUpdate();
    AsyncUpdate(const AsyncUpdate&) = delete;
    AsyncUpdate& operator=(const AsyncUpdate&) = delete;

    AsyncUpdate& SetTiming(engine::FrameStage stage);
    // Starts the loop unless it runs.
    AsyncUpdate& Run();
    // Starts it again unless it runs and was not disposed.
    AsyncUpdate& Restart();
    AsyncUpdate& SetPaused(bool paused);
    void Dispose();

    bool IsRunning() const { return isRunning; }
    bool IsDisposed() const { return disposed; }
    engine::FrameStage Timing() const { return timing; }

private:
    explicit AsyncUpdate(Callback<> onUpdate) : onUpdate(std::move(onUpdate)) {}
    void Start();
    void Stop();

    engine::FrameStage timing = engine::FrameStage::Update;
    Callback<> onUpdate;
    bool disposed = false;
    bool isRunning = false;
    engine::FrameLoop::SubscriptionId subscription = 0;
};

} // namespace OstrelLib::PlayerLoop
