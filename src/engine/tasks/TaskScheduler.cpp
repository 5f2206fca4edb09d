/*
 * Keeps a list of steps for each frame stage and polls it once per pass, dropping the steps that
 * return true. Install hooks the polling into FrameLoop; Shutdown drives the same polling by hand
 * for a bounded number of rounds. Failures that no task awaited arrive through ReportUnobserved.
 * The state is one global without a lock, so calls belong on one thread.
 */
#include "engine/tasks/TaskScheduler.h"

#include "engine/core/Log.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/time/FrameLoop.h"

#include <array>
#include <utility>
#include <vector>

namespace engine {

namespace {

// Task continuations run after the stage's own callbacks.

struct SchedulerState {
    std::array<std::vector<TaskScheduler::Step>, FrameStageCount> steps;
    TaskScheduler::UnobservedHandler unobserved;
    bool shuttingDown = false;
};

SchedulerState scheduler;

void LogUnobserved(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Error("Unobserved task failure: {}", e.what());
    } catch (...) {
        Log::Error("Unobserved task failure of a non-standard type");
    }
}

// A step that throws counts as finished, so its failure is logged once and not on each frame.
bool RunStep(TaskScheduler::Step& step) {
    try {
        return step();
    } catch (const std::exception& e) {
        Log::Error("A waiting task failed while polled: {}", e.what());
    } catch (...) {
        Log::Error("A waiting task failed while polled");
    }
    return true;
}

void RunStage(FrameStage stage) {
    auto& list = scheduler.steps[static_cast<int>(stage)];
    // Taking the list out leaves an empty one for Add, so a step may add others while this loop
    // runs. If A, B and C are polled and B finishes and adds D, the list ends as A, C, D.
    auto polled = std::exchange(list, {});
    std::vector<TaskScheduler::Step> waiting;
    for (auto& step : polled) {
        if (!RunStep(step)) {
            waiting.push_back(std::move(step));
        }
    }
    // Steps added during the pass go after the ones still waiting, keeping the order of registration.
    for (auto& step : list) {
        waiting.push_back(std::move(step));
    }
    list = std::move(waiting);
}

} // namespace

void TaskScheduler::Add(FrameStage stage, Step step) {
    scheduler.steps[static_cast<int>(stage)].push_back(std::move(step));
}

std::size_t TaskScheduler::PendingCount() {
    std::size_t count = 0;
    for (const auto& list : scheduler.steps) {
        count += list.size();
    }
    return count;
}

bool TaskScheduler::IsShuttingDown() {
    return scheduler.shuttingDown;
}

void TaskScheduler::SetUnobservedExceptionHandler(UnobservedHandler handler) {
    scheduler.unobserved = std::move(handler);
}

void TaskScheduler::ReportUnobserved(std::exception_ptr error) {
    // Rethrowing reveals the stored exception's type. TaskStateBase calls this from its
    // destructor, so a handler must not let an exception out: the program would terminate.
    try {
        std::rethrow_exception(error);
    } catch (const OperationCanceledException&) {
        return;
    } catch (...) {
    }
    if (scheduler.unobserved) {
        scheduler.unobserved(error);
    } else {
        LogUnobserved(error);
    }
}

void TaskScheduler::Install() {
    for (int stage = 0; stage < FrameStageCount; ++stage) {
        FrameLoop::Subscribe(
            static_cast<FrameStage>(stage), [stage] { RunStage(static_cast<FrameStage>(stage)); }, FrameOrder::Tasks);
    }
}

void TaskScheduler::Shutdown() {
    // Set before the polling, so that steps checking IsShuttingDown give up in the first round.
    scheduler.shuttingDown = true;
    // Unwinding tasks may start new waits; those give up at once too. The bound guards against a task that loops.
    for (int round = 0; round < 64 && PendingCount() > 0; ++round) {
        for (int stage = 0; stage < FrameStageCount; ++stage) {
            RunStage(static_cast<FrameStage>(stage));
        }
    }
    // Drops the steps still left after the last round and the handler, and clears the shutdown
    // flag.
    scheduler = SchedulerState{};
}

} // namespace engine
