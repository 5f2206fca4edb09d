#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioRolloffMode.h"
#include "engine/audio/AudioVoice.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

// Plays clips at its object's position: one main clip (Play, looped or not, with its time) and any number of
// one-shots over it. Time runs on the audio clock (unscaled): a delay is in real seconds, and only pausing (the
// source's, or the listener's unless ignored) stops it. Settings apply at once to everything the source plays.
// Data: {"clip": "<clip asset>", "volume", "pitch", "loop", "mute", "playOnAwake", "priority", "spatialBlend",
// "dopplerLevel", "rolloffMode": "Logarithmic" | "Linear" | "Custom", "minDistance", "maxDistance",
// "ignoreListenerPause", "output": {"mixer": "<mixer asset>", "group": "<group name>"}}.
class AudioSource : public Component {
public:
    static constexpr int DefaultPriority = 128;

    AudioClip* Clip() const { return clip.Get(); }
    void SetClip(AudioClip* value) { clip = value; }
    // 0..1; values outside are clamped, as are those of the other ranged settings.
    float Volume() const { return volume; }
    void SetVolume(float value);
    // Playback rate, 0..3.
    float Pitch() const { return pitch; }
    void SetPitch(float value);
    bool Loop() const { return loop; }
    void SetLoop(bool value) { loop = value; }
    bool Mute() const { return mute; }
    void SetMute(bool value) { mute = value; }
    bool PlayOnAwake() const { return playOnAwake; }
    void SetPlayOnAwake(bool value) { playOnAwake = value; }
    // 0 (most important) .. 256; when more voices play than the device has, the least important are not heard.
    int Priority() const { return priority; }
    void SetPriority(int value);
    // 0 is 2D (no position, no fading), 1 fully 3D.
    float SpatialBlend() const { return spatialBlend; }
    void SetSpatialBlend(float value);
    // 0..5: how strongly motion shifts the pitch.
    float DopplerLevel() const { return dopplerLevel; }
    void SetDopplerLevel(float value);
    AudioRolloffMode RolloffMode() const { return rolloffMode; }
    void SetRolloffMode(AudioRolloffMode value) { rolloffMode = value; }
    // The Custom fading, over distance / maxDistance; without one Custom fades as Logarithmic.
    void SetCustomRolloffCurve(AnimationCurve curve) { customRolloff = std::move(curve); }
    float MinDistance() const { return minDistance; }
    void SetMinDistance(float value);
    float MaxDistance() const { return maxDistance; }
    void SetMaxDistance(float value);
    // Null plays straight to the listener.
    AudioMixerGroup* OutputAudioMixerGroup() const { return output.Get(); }
    void SetOutputAudioMixerGroup(AudioMixerGroup* group) { output = group; }
    bool IgnoreListenerPause() const { return ignoreListenerPause; }
    void SetIgnoreListenerPause(bool value) { ignoreListenerPause = value; }

    // Starts the clip from the beginning (restarting it when it plays); nothing without a clip.
    void Play();
    // The same after the given seconds of the audio clock.
    void PlayDelayed(float seconds);
    // Plays a clip once over whatever plays, at volumeScale times the source's volume, after the delay.
    void PlayOneShot(AudioClip* oneShot, float volumeScale = 1.0f, float delay = 0.0f);
    // Stops the clip and every one-shot.
    void Stop();
    void Pause();
    void UnPause();
    bool IsPaused() const { return paused; }
    // True from Play (or a one-shot) until everything it plays has ended or stopped, pauses included.
    bool IsPlaying() const;
    // Seconds into the main clip; setting it seeks (kept within the clip).
    float Time() const;
    void SetTime(float seconds);

    // The gain of the distance fading alone (1 at minDistance or nearer).
    float Rolloff(float distance) const;

    void Deserialize(const Json& data) override;

    // The audio system's hook: appends the voices that sound now (not waiting for a delay) with the gain, rate and
    // listener-relative position it worked out for this source.
    void AppendVoices(float gain, float rate, const Vector3& relative, std::vector<AudioVoice>& voices) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    struct Voice {
        std::uint64_t id = 0;
        Ref<AudioClip> clip;
        double position = 0.0;
        // Seconds left before it starts.
        double delay = 0.0;
        float volumeScale = 1.0f;
    };

    Voice NewVoice(AudioClip* voiceClip, double delay, float volumeScale) const;
    // Moves every voice on by the seconds; ends those that ran out.
    void Advance(double seconds);
    static bool AdvanceVoice(Voice& voice, double seconds, float rate, bool looping);

    Ref<AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;
    int priority = DefaultPriority;
    float spatialBlend = 0.0f;
    float dopplerLevel = 1.0f;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    std::optional<AnimationCurve> customRolloff;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    Ref<AudioMixerGroup> output;
    bool ignoreListenerPause = false;
    bool paused = false;
    std::optional<Voice> main;
    std::vector<Voice> oneShots;
};

} // namespace engine
