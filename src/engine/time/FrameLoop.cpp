/*
 * Drives a frame: updates the time, runs EarlyUpdate, then as many FixedUpdate and Physics pairs
 * as the accumulated game time pays for, then the stages from Update to EndOfFrame. Each stage has
 * a list sorted by order, which RunStage walks, catching exceptions per callback. A callback may
 * subscribe or unsubscribe, because the list being walked changes size only after the pass. Time
 * left in the accumulator carries over to the next frame and feeds FixedStepFraction.
 */
#include "engine/time/FrameLoop.h"

#include "engine/core/Log.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <array>
#include <exception>
#include <utility>

namespace engine {

namespace {

struct Subscription {
    FrameLoop::SubscriptionId id;
    int order;
    FrameLoop::Callback callback;
};

struct LoopState {
    std::array<std::vector<Subscription>, FrameStageCount> stages;
    // Subscriptions made while their stage runs join after the pass, so they start with the next one.
    std::array<std::vector<Subscription>, FrameStageCount> joining;
    FrameLoop::SubscriptionId nextId = 1;
    double accumulator = 0;
    // Game time past the last frame that a drawing between frames shows.
    double drawnPastFrame = 0;
    int fixedStepsLastFrame = 0;
    int runningStage = -1;
};

LoopState loop;

std::vector<Subscription>& StageList(FrameStage stage) {
    return loop.stages[static_cast<int>(stage)];
}

// One failing callback must not stop the rest of the frame.
void InvokeGuarded(const FrameLoop::Callback& callback) {
    try {
        callback();
    } catch (const std::exception& error) {
        Log::Error("Unhandled exception in a frame callback: {}", error.what());
    } catch (...) {
        Log::Error("Unhandled non-standard exception in a frame callback");
    }
}

void Insert(std::vector<Subscription>& list, Subscription subscription) {
    // upper_bound lands after equal orders, which keeps subscription order within a slot: adding 0
    // to -3000, 0, 3000 inserts just before 3000.
    auto position = std::upper_bound(list.begin(), list.end(), subscription.order,
                                     [](int value, const Subscription& s) { return value < s.order; });
    list.insert(position, std::move(subscription));
}

} // namespace

FrameLoop::SubscriptionId FrameLoop::Subscribe(FrameStage stage, Callback callback, int order) {
    const SubscriptionId id = loop.nextId++;
    Subscription subscription{id, order, std::move(callback)};
    if (IsRunningStage(stage)) {
        loop.joining[static_cast<int>(stage)].push_back(std::move(subscription));
    } else {
        Insert(StageList(stage), std::move(subscription));
    }
    return id;
}

void FrameLoop::Unsubscribe(SubscriptionId id) {
    for (auto* lists : {&loop.stages, &loop.joining}) {
        for (auto& list : *lists) {
            for (auto& subscription : list) {
                if (subscription.id == id) {
                    // Cleared rather than erased so a running pass keeps its indices; compacted after the pass.
                    subscription.callback = nullptr;
                    return;
                }
            }
        }
    }
}

void FrameLoop::RunStage(FrameStage stage) {
    loop.runningStage = static_cast<int>(stage);
    auto& list = StageList(stage);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].callback) {
            // Copy: the callback may subscribe and reallocate the list.
            Callback callback = list[i].callback;
            InvokeGuarded(callback);
        }
    }
    // Also removes entries unsubscribed since the previous pass, which stay listed with an empty
    // callback until now.
    std::erase_if(list, [](const Subscription& s) { return !s.callback; });
    loop.runningStage = -1;
    for (auto& subscription : std::exchange(loop.joining[static_cast<int>(stage)], {})) {
        // Empty when it was unsubscribed in the same pass that added it; it then never joins.
        if (subscription.callback) {
            Insert(list, std::move(subscription));
        }
    }
}

void FrameLoop::RunFrame(float frameSeconds) {
    Time::BeginFrame(frameSeconds);
    RunStage(FrameStage::EarlyUpdate);

    loop.accumulator += Time::DeltaTime();
    loop.fixedStepsLastFrame = 0;
    // With a delta of 0.05 and a step of 0.02 this runs two steps and leaves 0.01 for the next
    // frame.
    while (loop.accumulator >= Time::FixedDeltaTime()) {
        // The step is read each time: a fixed step may change it (a crash shortens it).
        loop.accumulator -= Time::FixedDeltaTime();
        Time::BeginFixedStep();
        RunStage(FrameStage::FixedUpdate);
        RunStage(FrameStage::Physics);
        Time::EndFixedStep();
        ++loop.fixedStepsLastFrame;
    }

    RunStage(FrameStage::Update);
    RunStage(FrameStage::Tweens);
    RunStage(FrameStage::LateUpdate);
    RunStage(FrameStage::Render);
    RunStage(FrameStage::EndOfFrame);
}

void FrameLoop::RunFrames(int count, float frameSeconds) {
    for (int i = 0; i < count; ++i) {
        RunFrame(frameSeconds);
    }
}

bool FrameLoop::RunUntil(const std::function<bool()>& predicate, int maxFrames, float frameSeconds) {
    for (int i = 0; i < maxFrames; ++i) {
        if (predicate()) {
            return true;
        }
        RunFrame(frameSeconds);
    }
    // Checked once more so that a predicate met by the last frame still counts.
    return predicate();
}

bool FrameLoop::IsRunningStage(FrameStage stage) {
    return loop.runningStage == static_cast<int>(stage);
}

bool FrameLoop::IsRunningAnyStage() {
    return loop.runningStage >= 0;
}

int FrameLoop::FixedStepsLastFrame() {
    return loop.fixedStepsLastFrame;
}

float FrameLoop::FixedStepFraction() {
    const double step = Time::FixedDeltaTime();
    const double drawn = loop.accumulator + loop.drawnPastFrame;
    // With 0.01 accumulated, 0.005 past the frame and a step of 0.02 the result is 0.75; the clamp
    // holds it at 1 once the drawn time passes a whole step.
    return step > 0.0 ? static_cast<float>(std::clamp(drawn / step, 0.0, 1.0)) : 0.0f;
}

void FrameLoop::DrawBetweenFrames(float secondsPastFrame, const Callback& draw) {
    // The time scale turns wall seconds into game seconds. The accumulator is left alone, so this
    // adds no time to the simulation.
    loop.drawnPastFrame = std::max(secondsPastFrame, 0.0f) * Time::TimeScale();
    // Guarded, so a throwing draw still reaches the line below and later fractions don't count
    // stale time.
    InvokeGuarded(draw);
    loop.drawnPastFrame = 0;
}

// Drops every subscription, including those made by TaskScheduler::Install, and restarts ids at 1,
// so an id kept from before may match a new subscription.
void FrameLoop::Reset() {
    loop = LoopState{};
}

} // namespace engine
