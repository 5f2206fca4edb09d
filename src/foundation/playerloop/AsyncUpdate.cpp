#include "foundation/playerloop/AsyncUpdate.h"

namespace OstrelLib::PlayerLoop {

std::unique_ptr<AsyncUpdate> AsyncUpdate::OnUpdate(Callback<> onUpdate) {
    return std::unique_ptr<AsyncUpdate>(new AsyncUpdate(std::move(onUpdate)));
}

AsyncUpdate::~AsyncUpdate() {
    Stop();
}

AsyncUpdate& AsyncUpdate::SetTiming(engine::FrameStage stage) {
    timing = stage;
    return *this;
}

AsyncUpdate& AsyncUpdate::Run() {
    if (!isRunning) {
        disposed = false;
        Start();
    }
    return *this;
}

AsyncUpdate& AsyncUpdate::Restart() {
    if (disposed || !isRunning) {
        disposed = false;
        Start();
    }
    return *this;
}

AsyncUpdate& AsyncUpdate::SetPaused(bool paused) {
    if (paused) {
        Dispose();
    } else {
        Restart();
    }
    return *this;
}

void AsyncUpdate::Dispose() {
    disposed = true;
    isRunning = false;
    Stop();
}

void AsyncUpdate::Start() {
    Stop();
    if (onUpdate.IsEmpty()) {
        return;
    }
    isRunning = true;
    subscription = engine::FrameLoop::Subscribe(
        timing,
        [this] {
            if (!disposed) {
                onUpdate.Invoke();
            }
        },
        engine::FrameOrder::PlayerLoop);
}

void AsyncUpdate::Stop() {
    if (subscription != 0) {
        engine::FrameLoop::Unsubscribe(subscription);
        subscription = 0;
    }
}

} // namespace OstrelLib::PlayerLoop
