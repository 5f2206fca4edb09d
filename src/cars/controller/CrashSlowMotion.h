#pragma once

namespace Module::Cars {

// The slow motion of a crash, for the whole game: time runs at 0.06 with a physics step of 0.0012 s until it ends.
// It ends when its owner ends it or goes away; ending one that is not running leaves the time settings as they are,
// so a game flow that has set its own time scale since keeps it.
class CrashSlowMotion {
public:
    static constexpr float TimeScale = 0.06f;
    // The physics step at a time scale of 1.
    static constexpr float NormalStep = 0.02f;

    CrashSlowMotion() = default;
    CrashSlowMotion(const CrashSlowMotion&) = delete;
    CrashSlowMotion& operator=(const CrashSlowMotion&) = delete;
    ~CrashSlowMotion() { End(); }

    void Begin();
    void End();
    bool Running() const { return running; }

private:
    bool running = false;
};

} // namespace Module::Cars
