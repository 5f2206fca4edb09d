#pragma once

#include "engine/core/Object.h"

#include <map>
#include <string>

namespace engine {

class AudioMixer;

// A stored mix: a volume in decibels for each group of its mixer (groups it does not name keep their start volume).
class AudioMixerSnapshot : public Object {
public:
    AudioMixerSnapshot(AudioMixer& mixer, std::string name, std::map<int, float> groupVolumes)
        : mixer(&mixer), name(std::move(name)), groupVolumes(std::move(groupVolumes)) {}

    AudioMixer& Mixer() const { return *mixer; }
    const std::string& Name() const { return name; }
    // By group index; groups it does not name are absent.
    const std::map<int, float>& GroupVolumes() const { return groupVolumes; }

    // Moves the mixer to this mix over the given seconds (at once for 0 or less), from wherever it is now; a
    // transition still under way is replaced.
    void TransitionTo(float seconds);

private:
    AudioMixer* mixer;
    std::string name;
    std::map<int, float> groupVolumes;
};

} // namespace engine
