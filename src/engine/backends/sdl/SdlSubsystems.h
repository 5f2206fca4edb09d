#pragma once

#include <SDL_stdinc.h>

#include <string>

namespace engine::sdl {

// SDL subsystems held for the life of the object (SDL counts each start, so several holders may share one).
class SdlSubsystems {
public:
    explicit SdlSubsystems(Uint32 flags);
    SdlSubsystems(const SdlSubsystems&) = delete;
    SdlSubsystems& operator=(const SdlSubsystems&) = delete;
    ~SdlSubsystems();

    bool Started() const { return started; }
    // Why the subsystems could not start; empty once they did.
    const std::string& Error() const { return error; }

private:
    Uint32 flags;
    bool started = false;
    std::string error;
};

} // namespace engine::sdl
