#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"

namespace engine {
class SceneObject;
}

namespace Module::UI {

// The menu system's sound output: a one-shot source (the owner's own, or one added to the scene's audio listener
// object) and a looping source on the listener's object. A clip repeated within 0.05 s plays once.
class UISoundPlayer {
public:
    static constexpr float _timeLimit = 0.05f;
    static constexpr float _volumeLimit = 0.01f;

    // Finds the listener (on the object tagged "MainCamera", else the first in the scene) and the one-shot source,
    // unless a live listener is known already.
    void FindAudioSource(engine::SceneObject& owner);
    // Plays a clip once; the one-shot source (null without a listener).
    engine::AudioSource* PlaySound(engine::SceneObject& owner, engine::AudioClip* clip, engine::AudioMixerGroup* mixer,
                                   float volume, float pitch, float delay);
    // Plays a clip on the looping source, replacing what it played; the looping source, or null when nothing plays.
    engine::AudioSource* PlayLoopSound(engine::SceneObject& owner, engine::AudioClip* clip,
                                       engine::AudioMixerGroup* mixer, float volume, float pitch, float delay);
    void StopLoopSound();
    // Forgets the listener, the one-shot source, the last clip and its time.
    void Reset();

    engine::AudioListener* Listener() const { return _audioListener.Get(); }

private:
    double _lastPlayTime = 0.0;
    engine::Ref<engine::AudioClip> _lastClip;
    engine::Ref<engine::AudioSource> _audioSource;
    engine::Ref<engine::AudioSource> _audioLoopSource;
    engine::Ref<engine::AudioListener> _audioListener;
};

} // namespace Module::UI
