/*
 * Keeps a tree of volume groups and works out how loud each one is. Groups are identified by their
 * index, which snapshots, parameters, overrides and the volume lists all share; groups are only
 * ever appended, so an index stays valid. Snapshots move the volumes through a transition that
 * Update advances, while SetFloat lays an override on top. GroupGain then multiplies the result up
 * the parent chain.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace engine {

namespace {

float ClampVolume(float decibels) {
    return std::clamp(decibels, AudioMixer::MinVolume, AudioMixer::MaxVolume);
}

// 0 dB gives 1 and -20 dB gives 0.1. The lowest volume is cut to exact silence, where the formula
// would still leave 0.0001.
float DecibelsToGain(float decibels) {
    return decibels <= AudioMixer::MinVolume ? 0.0f : std::pow(10.0f, decibels / 20.0f);
}

// The set is shared by all mixers, hence the mixer name in the key; insert reports true only the
// first time, which keeps a call made every frame from flooding the log.
void WarnOnce(const std::string& mixer, std::string_view parameter) {
    static std::set<std::string, std::less<>> warned;
    std::string key = mixer + "/" + std::string(parameter);
    if (warned.insert(key).second) {
        Log::Warning("Audio mixer '{}' exposes no parameter '{}'", mixer, parameter);
    }
}

} // namespace

void AudioMixerSnapshot::TransitionTo(float seconds) {
    mixer->TransitionTo(*this, seconds);
}

// Registration lasts as long as the object: the destructor undoes it, so the audio system is not
// left with a dangling mixer.
AudioMixer::AudioMixer() {
    AudioSystem::RegisterMixer(*this);
}

AudioMixer::~AudioMixer() {
    AudioSystem::UnregisterMixer(*this);
}

// For a name already taken, the existing group is returned and the given parent and volume are
// ignored. Otherwise the group and its two volumes are appended together, because all three lists
// are read by the same index.
AudioMixerGroup& AudioMixer::AddGroup(std::string name, AudioMixerGroup* parent, float volume) {
    if (AudioMixerGroup* existing = FindGroup(name)) {
        Log::Warning("Audio mixer '{}' already has a group '{}'; it is kept", Name(), name);
        return *existing;
    }
    groups.push_back(std::make_unique<AudioMixerGroup>(*this, std::move(name), parent));
    startVolumes.push_back(ClampVolume(volume));
    volumes.push_back(ClampVolume(volume));
    // A running transition has its own lists, which Update reads for every group. Equal start and
    // end values hold the new group steady until it finishes.
    if (transition) {
        transition->from.push_back(volumes.back());
        transition->to.push_back(volumes.back());
    }
    return *groups.back();
}

// Names are turned into indices here, so the groups must be added before the snapshot; one added
// later is simply not named by it and goes to its start volume.
AudioMixerSnapshot& AudioMixer::AddSnapshot(std::string name, const std::map<std::string, float>& groupVolumes) {
    std::map<int, float> byIndex;
    for (const auto& [groupName, volume] : groupVolumes) {
        if (const AudioMixerGroup* group = FindGroup(groupName)) {
            byIndex[IndexOf(*group)] = ClampVolume(volume);
        } else {
            Log::Warning("Audio mixer '{}': snapshot '{}' names a missing group '{}'", Name(), name, groupName);
        }
    }
    snapshots.push_back(std::make_unique<AudioMixerSnapshot>(*this, std::move(name), std::move(byIndex)));
    return *snapshots.back();
}

bool AudioMixer::ExposeParameter(std::string name, const AudioMixerGroup& group) {
    const int index = IndexOf(group);
    if (index < 0) {
        Log::Error("Audio mixer '{}': parameter '{}' names a group of another mixer", Name(), name);
        return false;
    }
    // Exposing a name again points it at the new group.
    parameters[std::move(name)] = index;
    return true;
}

AudioMixerGroup* AudioMixer::LoadGroup(const Json& reference) {
    const std::string mixerName = JsonValue<std::string>(reference, "mixer", "");
    const std::string groupName = JsonValue<std::string>(reference, "group", "");
    AudioMixer* mixer = mixerName.empty() ? nullptr : Resources::Load<AudioMixer>(mixerName);
    AudioMixerGroup* group = mixer ? mixer->FindGroup(groupName) : nullptr;
    if (!group) {
        Log::Warning("A mixer group reference names a missing group '{}' of '{}'", groupName, mixerName);
    }
    return group;
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
    for (const auto& group : groups) {
        if (group->Name() == name) {
            return group.get();
        }
    }
    return nullptr;
}

// Each path is built from the group upwards, so "Master" finds the group Master and also
// "Master/Music" below it. The match is a plain substring and may begin in the middle of a name.
std::vector<AudioMixerGroup*> AudioMixer::FindMatchingGroups(std::string_view subPath) const {
    std::vector<AudioMixerGroup*> found;
    for (const auto& group : groups) {
        std::string path = group->Name();
        for (const AudioMixerGroup* above = group->Parent(); above; above = above->Parent()) {
            path = above->Name() + "/" + path;
        }
        if (path.find(subPath) != std::string::npos) {
            found.push_back(group.get());
        }
    }
    return found;
}

AudioMixerSnapshot* AudioMixer::FindSnapshot(std::string_view name) const {
    for (const auto& snapshot : snapshots) {
        if (snapshot->Name() == name) {
            return snapshot.get();
        }
    }
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
    auto it = parameters.find(name);
    if (it == parameters.end()) {
        WarnOnce(Name(), name);
        return false;
    }
    // The override belongs to the group, not the parameter: two parameters exposing the same group
    // share one value, and clearing either clears it for both.
    overrides[it->second] = ClampVolume(value);
    return true;
}

// Answers the volume in effect, which is the snapshot's when no override is set. An unknown name
// leaves value untouched and, unlike SetFloat, logs nothing.
bool AudioMixer::GetFloat(std::string_view name, float& value) const {
    auto it = parameters.find(name);
    if (it == parameters.end()) {
        return false;
    }
    value = GroupVolume(*groups[static_cast<std::size_t>(it->second)]);
    return true;
}

bool AudioMixer::ClearFloat(std::string_view name) {
    auto it = parameters.find(name);
    if (it == parameters.end()) {
        return false;
    }
    overrides.erase(it->second);
    return true;
}

// An override wins over the snapshot volume. A group of another mixer answers 0 dB, which is
// unchanged loudness, not silence.
float AudioMixer::GroupVolume(const AudioMixerGroup& group) const {
    const int index = IndexOf(group);
    if (index < 0) {
        return 0.0f;
    }
    auto it = overrides.find(index);
    return it != overrides.end() ? it->second : volumes[static_cast<std::size_t>(index)];
}

float AudioMixer::GroupGain(const AudioMixerGroup& group) const {
    float gain = 1.0f;
    for (const AudioMixerGroup* node = &group; node; node = node->Parent()) {
        gain *= DecibelsToGain(GroupVolume(*node));
    }
    return gain;
}

int AudioMixer::IndexOf(const AudioMixerGroup& group) const {
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (groups[i].get() == &group) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Starts from the current volumes, so interrupting a transition halfway causes no jump. The target
// is the start mix with the snapshot's volumes laid over it; overrides are not touched and go on
// hiding the change for their groups.
void AudioMixer::TransitionTo(const AudioMixerSnapshot& snapshot, float seconds) {
    Transition next;
    next.from = volumes;
    next.to = startVolumes;
    for (const auto& [index, volume] : snapshot.GroupVolumes()) {
        next.to[static_cast<std::size_t>(index)] = volume;
    }
    next.duration = seconds;
    transition = std::move(next);
    // Applies a transition of zero or negative length at once instead of at the next frame.
    Update(0.0f);
}

void AudioMixer::Update(float deltaSeconds) {
    if (!transition) {
        return;
    }
    transition->elapsed += std::max(deltaSeconds, 0.0f);
    const float t = transition->duration > 0.0f ? std::min(transition->elapsed / transition->duration, 1.0f) : 1.0f;
    for (std::size_t i = 0; i < volumes.size(); ++i) {
        volumes[i] = transition->from[i] + (transition->to[i] - transition->from[i]) * t;
    }
    if (t >= 1.0f) {
        transition.reset();
    }
}

bool AudioMixer::Deserialize(const Json& data) {
    if (!data.is_object()) {
        return false;
    }
    // Groups are read first, then parameters, snapshots and the start snapshot, since each step
    // looks up names the earlier ones created.
    const Json groupList = data.value("groups", Json::array());
    if (!groupList.is_array()) {
        Log::Error("Audio mixer '{}': \"groups\" is not a list", Name());
        return false;
    }
    for (const Json& entry : groupList) {
        const std::string name = JsonValue<std::string>(entry, "name", "");
        if (name.empty()) {
            Log::Warning("Audio mixer '{}': a group without a name is skipped", Name());
            continue;
        }
        const std::string parentName = JsonValue<std::string>(entry, "parent", "");
        // Only groups already added can be found, so a parent has to be listed before its
        // children; this also rules out cycles, which would make the walks up the tree endless.
        AudioMixerGroup* parent = parentName.empty() ? nullptr : FindGroup(parentName);
        if (!parentName.empty() && !parent) {
            Log::Warning("Audio mixer '{}': group '{}' names a parent '{}' listed after it or missing; it goes to "
                         "the root",
                         Name(), name, parentName);
        }
        AddGroup(name, parent, JsonValue(entry, "volume", 0.0f));
    }
    for (const auto& [name, groupName] : JsonValue<std::map<std::string, std::string>>(data, "parameters", {})) {
        if (const AudioMixerGroup* group = FindGroup(groupName)) {
            ExposeParameter(name, *group);
        } else {
            Log::Warning("Audio mixer '{}': parameter '{}' names a missing group '{}'", Name(), name, groupName);
        }
    }
    using SnapshotTable = std::map<std::string, std::map<std::string, float>>;
    for (const auto& [name, groupVolumes] : JsonValue<SnapshotTable>(data, "snapshots", {})) {
        AddSnapshot(name, groupVolumes);
    }
    // The start snapshot rewrites the start volumes as well as the current ones. If it puts Music
    // at -10 dB, a later snapshot that does not name Music returns it to -10, not to the volume in
    // its group entry.
    if (const AudioMixerSnapshot* start = FindSnapshot(JsonValue<std::string>(data, "startSnapshot", ""))) {
        for (const auto& [index, volume] : start->GroupVolumes()) {
            startVolumes[static_cast<std::size_t>(index)] = volume;
            volumes[static_cast<std::size_t>(index)] = volume;
        }
    }
    // Any value other than "Normal" means unscaled time.
    unscaledTime = JsonValue<std::string>(data, "updateMode", "UnscaledTime") != "Normal";
    return true;
}

} // namespace engine
