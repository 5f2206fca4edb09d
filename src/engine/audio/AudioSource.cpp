/*
 * Plays one main voice and any number of overlapping one-shots, each with its own id, delay and
 * position. Play calls create voices, Advance moves them on and drops the finished ones, and
 * AppendVoices lists those due to sound. Neither of these two looks at the pause or mute flags, so
 * their caller has to. The source is registered with the audio system only while enabled.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Json.h"
#include "engine/core/JsonEnum.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// In the order of the AudioRolloffMode values; keep the two in step.
constexpr std::array<const char*, 3> RolloffNames = {"Logarithmic", "Linear", "Custom"};

} // namespace

void AudioSource::SetVolume(float value) {
    volume = std::clamp(value, 0.0f, 1.0f);
}

// Pitch is also the playback rate. It stops at 0 because AdvanceVoice handles only running past
// the end of a clip, not back before its start; at 0 the position stands still.
void AudioSource::SetPitch(float value) {
    pitch = std::clamp(value, 0.0f, 3.0f);
}

void AudioSource::SetPriority(int value) {
    priority = std::clamp(value, 0, 256);
}

void AudioSource::SetSpatialBlend(float value) {
    spatialBlend = std::clamp(value, 0.0f, 1.0f);
}

void AudioSource::SetDopplerLevel(float value) {
    dopplerLevel = std::clamp(value, 0.0f, 5.0f);
}

void AudioSource::SetMinDistance(float value) {
    minDistance = std::max(value, 0.0f);
}

void AudioSource::SetMaxDistance(float value) {
    maxDistance = std::max(value, 0.0f);
}

AudioSource::Voice AudioSource::NewVoice(AudioClip* voiceClip, double delay, float volumeScale) const {
    Voice voice;
    voice.id = AudioSystem::NextVoiceId();
    voice.clip = voiceClip;
    voice.delay = std::max(delay, 0.0);
    voice.volumeScale = volumeScale;
    return voice;
}

void AudioSource::Play() {
    PlayDelayed(0.0f);
}

// Replaces the main voice, so playing again restarts the clip, while one-shots carry on. Without a
// clip nothing changes, and a voice already playing goes on.
void AudioSource::PlayDelayed(float seconds) {
    if (!Clip()) {
        return;
    }
    main = NewVoice(Clip(), seconds, 1.0f);
    paused = false;
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale, float delay) {
    if (!engine::IsAlive(oneShot)) {
        Log::Warning("Audio source on '{}': PlayOneShot without a clip", GetSceneObject().Name());
        return;
    }
    // Added beside the others, so the same clip can overlap itself. The pause flag is left alone,
    // unlike in PlayDelayed, and the scale has no upper limit.
    oneShots.push_back(NewVoice(oneShot, delay, std::max(volumeScale, 0.0f)));
}

void AudioSource::Stop() {
    main.reset();
    oneShots.clear();
    paused = false;
}

void AudioSource::Pause() {
    paused = true;
}

void AudioSource::UnPause() {
    paused = false;
}

// Also true while paused or while a voice still waits out its delay.
bool AudioSource::IsPlaying() const {
    return main.has_value() || !oneShots.empty();
}

float AudioSource::Time() const {
    return main ? static_cast<float>(main->position) : 0.0f;
}

// Moves only the main voice. Set to the clip's full length, a voice ends at its next advance, or
// wraps to the start when looping.
void AudioSource::SetTime(float seconds) {
    if (main && main->clip) {
        main->position = std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(main->clip->Length()));
    }
}

// With distances 2 and 10, a sound 4 away is heard at (10 - 4) / 8 = 0.75 when linear and at 2 / 4
// = 0.5 when logarithmic. At 20 away linear is silent, while logarithmic stays at 2 / 10 = 0.2.
// Custom without a curve falls back to logarithmic.
float AudioSource::Rolloff(float distance) const {
    if (distance <= minDistance) {
        return 1.0f;
    }
    switch (rolloffMode) {
    case AudioRolloffMode::Linear:
        return maxDistance > minDistance
                   ? std::clamp((maxDistance - distance) / (maxDistance - minDistance), 0.0f, 1.0f)
                   : 0.0f;
    case AudioRolloffMode::Custom:
        if (customRolloff) {
            return std::max(customRolloff->Evaluate(maxDistance > 0.0f ? distance / maxDistance : 1.0f), 0.0f);
        }
        [[fallthrough]];
    case AudioRolloffMode::Logarithmic:
        break;
    }
    // Past maxDistance the sound stays as quiet as it is there.
    return minDistance / std::min(distance, std::max(maxDistance, minDistance));
}

bool AudioSource::AdvanceVoice(Voice& voice, double seconds, float rate, bool looping) {
    const AudioClip* voiceClip = voice.clip.Get();
    if (!voiceClip) {
        return false;
    }
    if (voice.delay > 0.0) {
        const double waited = std::min(voice.delay, seconds);
        voice.delay -= waited;
        seconds -= waited;
        if (voice.delay > 0.0) {
            return true;
        }
    }
    voice.position += seconds * rate;
    const double length = voiceClip->Length();
    if (voice.position < length) {
        return true;
    }
    // The remainder keeps the loop in time: position 5.3 in a 2 second clip becomes 1.3. A clip of
    // no length ends instead, as a remainder by zero is not a number.
    if (looping && length > 0.0) {
        voice.position = std::fmod(voice.position, length);
        return true;
    }
    return false;
}

void AudioSource::Advance(double seconds) {
    if (main && !AdvanceVoice(*main, seconds, pitch, loop)) {
        main.reset();
    }
    // The predicate also does the advancing, once per one-shot; one-shots never loop, whatever the
    // source's loop flag says.
    std::erase_if(oneShots, [&](Voice& voice) { return !AdvanceVoice(voice, seconds, pitch, false); });
}

// Gain and rate come from the caller and apply to all voices; only volumeScale differs between
// them. Voices still in their delay are left out.
void AudioSource::AppendVoices(float gain, float rate, const Vector3& relative, std::vector<AudioVoice>& voices) const {
    auto add = [&](const Voice& voice, bool looping) {
        if (voice.delay <= 0.0 && voice.clip) {
            voices.push_back({voice.id, voice.clip.Get(), voice.position, gain * voice.volumeScale, rate, looping,
                              relative, spatialBlend, priority});
        }
    };
    if (main) {
        add(*main, loop);
    }
    for (const Voice& oneShot : oneShots) {
        add(oneShot, false);
    }
}

void AudioSource::OnEnable() {
    AudioSystem::RegisterSource(*this);
    // Runs at each enabling, not just the first, and needs the clip to be set by then, as Play
    // does nothing without one.
    if (playOnAwake) {
        Play();
    }
}

void AudioSource::OnDisable() {
    // Drops the voices, so enabling again does not resume them where they were.
    Stop();
    AudioSystem::UnregisterSource(*this);
}

void AudioSource::Deserialize(const Json& data) {
    const std::string clipName = JsonValue<std::string>(data, "clip", "");
    if (!clipName.empty()) {
        clip = Resources::Load<AudioClip>(clipName);
        if (!clip) {
            Log::Warning("An audio source names a missing clip '{}'", clipName);
        }
    }
    // Values pass through the setters so that data obeys the same limits as code; absent keys keep
    // the present setting.
    SetVolume(JsonValue(data, "volume", volume));
    SetPitch(JsonValue(data, "pitch", pitch));
    loop = JsonValue(data, "loop", loop);
    mute = JsonValue(data, "mute", mute);
    playOnAwake = JsonValue(data, "playOnAwake", playOnAwake);
    SetPriority(JsonValue(data, "priority", priority));
    SetSpatialBlend(JsonValue(data, "spatialBlend", spatialBlend));
    SetDopplerLevel(JsonValue(data, "dopplerLevel", dopplerLevel));
    rolloffMode = ReadEnum(data, "rolloffMode", RolloffNames, rolloffMode);
    SetMinDistance(JsonValue(data, "minDistance", minDistance));
    SetMaxDistance(JsonValue(data, "maxDistance", maxDistance));
    ignoreListenerPause = JsonValue(data, "ignoreListenerPause", ignoreListenerPause);
    if (data.contains("output")) {
        output = AudioMixer::LoadGroup(data["output"]);
    }
}

} // namespace engine
