#pragma once

#include "engine/storage/AtomicFile.h"

namespace storage_test {

// Fails one step of every write with `error` for the life of the scope.
class ScopedWriteFault {
public:
    ScopedWriteFault(engine::WriteStep step, int error)
        : previous(
              engine::AtomicFile::SetFaultHook([step, error](engine::WriteStep s) { return s == step ? error : 0; })) {}
    ~ScopedWriteFault() { engine::AtomicFile::SetFaultHook(std::move(previous)); }
    ScopedWriteFault(const ScopedWriteFault&) = delete;
    ScopedWriteFault& operator=(const ScopedWriteFault&) = delete;

private:
    engine::AtomicFile::FaultHook previous;
};

} // namespace storage_test
