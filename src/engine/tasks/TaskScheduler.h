#pragma once

#include "engine/time/FrameStage.h"

#include <cstddef>
#include <exception>
#include <functional>

namespace engine {

// Polls waiting tasks once per pass of their frame stage, after the stage's callbacks. A step registered while its
// stage runs is first polled on the next pass, so a wait never completes in the pass that started it.
class TaskScheduler {
public:
    // Returns true when finished (it has resumed its task or given up).
    using Step = std::function<bool()>;
    using UnobservedHandler = std::function<void(std::exception_ptr)>;

    static void Add(FrameStage stage, Step step);
    static std::size_t PendingCount();

    // While true every wait gives up with a cancellation, so suspended tasks unwind and free themselves.
    static bool IsShuttingDown();

    // Failures of tasks nobody awaited go here; the default logs them. Cancellations are not reported.
    static void SetUnobservedExceptionHandler(UnobservedHandler handler);
    static void ReportUnobserved(std::exception_ptr error);

private:
    friend class Engine;
    static void Install();
    static void Shutdown();
};

} // namespace engine
