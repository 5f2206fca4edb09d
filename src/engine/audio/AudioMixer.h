#pragma once

#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioMixerSnapshot.h"
#include "engine/resources/Asset.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Groups in a tree with volumes in decibels, snapshots of those volumes reached by timed transitions, and exposed
// parameters: named group volumes that code sets by name, overriding the snapshots until cleared. Transitions run
// on unscaled time unless the data says "updateMode": "Normal", so a paused game still gets its pause mix.
// Data ("<name>.json"): {"groups": [{"name": "Master", "volume": 0}, {"name": "Music", "parent": "Master"}],
// "parameters": {"master_volume": "Master"}, "snapshots": {"Default": {"Music": 0}, "Paused": {"Music": -20}},
// "startSnapshot": "Default", "updateMode": "UnscaledTime" | "Normal"}.
class AudioMixer : public Asset {
public:
    // Volumes are kept within these decibels; the lowest is silence.
    static constexpr float MinVolume = -80.0f;
    static constexpr float MaxVolume = 20.0f;

    AudioMixer();
    ~AudioMixer() override;

    // A group below parent (the root when null); answers it. Names are unique within a mixer.
    AudioMixerGroup& AddGroup(std::string name, AudioMixerGroup* parent = nullptr, float volume = 0.0f);
    AudioMixerSnapshot& AddSnapshot(std::string name, const std::map<std::string, float>& groupVolumes);
    bool ExposeParameter(std::string name, const AudioMixerGroup& group);

    AudioMixerGroup* FindGroup(std::string_view name) const;
    // The group a data reference names, {"mixer": "<mixer asset>", "group": "<group name>"}, loading the mixer;
    // null (with a warning) when either is missing.
    static AudioMixerGroup* LoadGroup(const Json& reference);
    // Groups whose path from the root ("Master/Music") contains the text; all groups for "".
    std::vector<AudioMixerGroup*> FindMatchingGroups(std::string_view subPath) const;
    AudioMixerSnapshot* FindSnapshot(std::string_view name) const;
    const std::vector<std::unique_ptr<AudioMixerGroup>>& Groups() const { return groups; }

    // False (logged once per name) for a parameter the mixer does not expose.
    bool SetFloat(std::string_view name, float value);
    bool GetFloat(std::string_view name, float& value) const;
    // Hands the parameter back to the snapshots.
    bool ClearFloat(std::string_view name);

    // A group's own volume now, in decibels.
    float GroupVolume(const AudioMixerGroup& group) const;
    // The linear gain a source routed to the group is heard at: its and its parents' volumes together.
    float GroupGain(const AudioMixerGroup& group) const;

    bool UpdatesOnUnscaledTime() const { return unscaledTime; }
    void SetUpdatesOnUnscaledTime(bool value) { unscaledTime = value; }
    // Advances a transition under way (the audio system calls it once a frame).
    void Update(float deltaSeconds);

    bool Deserialize(const Json& data) override;

private:
    friend class AudioMixerSnapshot;
    struct Transition {
        std::vector<float> from;
        std::vector<float> to;
        float duration = 0.0f;
        float elapsed = 0.0f;
    };

    int IndexOf(const AudioMixerGroup& group) const;
    void TransitionTo(const AudioMixerSnapshot& snapshot, float seconds);

    std::vector<std::unique_ptr<AudioMixerGroup>> groups;
    // Start volume and current snapshot volume per group, by index.
    std::vector<float> startVolumes;
    std::vector<float> volumes;
    std::vector<std::unique_ptr<AudioMixerSnapshot>> snapshots;
    // Exposed parameter name -> group index, and the values set by code.
    std::map<std::string, int, std::less<>> parameters;
    std::map<int, float> overrides;
    std::optional<Transition> transition;
    bool unscaledTime = true;
};

} // namespace engine
