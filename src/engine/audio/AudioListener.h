#pragma once

#include "engine/core/Component.h"

namespace engine {

// The ears of the scene, at its object's pose. The first enabled listener hears; without one, sounds play
// unattenuated in the middle. The pause and volume are global: pausing stops every source not told to ignore it,
// with its time, until resumed.
class AudioListener : public Component {
public:
    // The listener that hears; null when none is enabled.
    static AudioListener* Active();

    static bool Paused();
    static void SetPaused(bool paused);
    // Linear, 0..1; values outside are clamped.
    static float Volume();
    static void SetVolume(float volume);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    static void ResetGlobals();
};

} // namespace engine
