#pragma once

#include "engine/core/Object.h"

#include <string>

namespace engine {

class AudioMixer;

// A bus of a mixer: sources routed to it are heard at its volume and that of every group above it.
class AudioMixerGroup : public Object {
public:
    AudioMixerGroup(AudioMixer& mixer, std::string name, AudioMixerGroup* parent)
        : mixer(&mixer), name(std::move(name)), parent(parent) {}

    AudioMixer& Mixer() const { return *mixer; }
    const std::string& Name() const { return name; }
    AudioMixerGroup* Parent() const { return parent; }

private:
    AudioMixer* mixer;
    std::string name;
    AudioMixerGroup* parent;
};

} // namespace engine
