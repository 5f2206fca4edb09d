/*
 * Sends clips to two audio sources, one for one-shots and one for a loop, once a scene listener is
 * found. Both play calls first run FindAudioSource, which searches only while no live listener is
 * cached. One-shots then pass a repeat check and a volume limit, loops the volume limit without
 * the repeat check. Reset drops the cached listener, so the next play searches again.
 */
#include "ui/sound/UISoundPlayer.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"

namespace Module::UI {

namespace {

constexpr int OneShotPriority = 50;
constexpr int LoopPriority = 100;

engine::AudioListener* SceneListener() {
    if (const engine::SceneObject* camera = engine::SceneObject::FindWithTag(engine::Camera::MainCameraTag)) {
        if (auto* listener = camera->GetComponent<engine::AudioListener>()) {
            return listener;
        }
    }
    return engine::SceneObject::FindObjectOfType<engine::AudioListener>();
}

} // namespace

void UISoundPlayer::FindAudioSource(engine::SceneObject& owner) {
    // A live listener stands for the whole setup: the one-shot source is not sought again until
    // the listener is gone or Reset clears it.
    if (_audioListener) {
        return;
    }
    _audioListener = SceneListener();
    engine::AudioListener* listener = _audioListener.Get();
    if (!listener) {
        return;
    }
    engine::AudioSource* own = owner.GetComponent<engine::AudioSource>();
    _audioSource = own ? own : &listener->GetSceneObject().AddComponent<engine::AudioSource>();
    // The owner's own source keeps its play-on-awake setting; only a source added here has it
    // turned off.
    if (own == nullptr) {
        _audioSource->SetPlayOnAwake(false);
    }
}

engine::AudioSource* UISoundPlayer::PlaySound(engine::SceneObject& owner, engine::AudioClip* clip,
                                              engine::AudioMixerGroup* mixer, float volume, float pitch, float delay) {
    FindAudioSource(owner);
    engine::AudioSource* source = _audioSource.Get();
    if (!_audioListener || !source) {
        return source;
    }
    const double now = engine::Time::RealtimeSinceStartup();
    // A repeat is dropped only if its delay is under the limit too: a clip played at 10.00 s is
    // skipped at 10.03 s, but plays at 10.06 s, or at 10.03 s with a delay of 0.1 s.
    if (clip != nullptr && _lastClip == clip && delay < _timeLimit && now < _lastPlayTime + _timeLimit) {
        return source;
    }
    if (volume < 0.0f) {
        volume = 1.0f;
    }
    // A null clip is stored too, so the clip played before it no longer counts as a repeat.
    _lastClip = clip;
    if (clip == nullptr || volume <= _volumeLimit) {
        return source;
    }
    _lastPlayTime = now;
    source->SetPriority(OneShotPriority);
    source->SetPitch(pitch);
    source->SetOutputAudioMixerGroup(mixer);
    source->PlayOneShot(clip, volume, delay > 0.0f ? delay : 0.0f);
    return source;
}

engine::AudioSource* UISoundPlayer::PlayLoopSound(engine::SceneObject& owner, engine::AudioClip* clip,
                                                  engine::AudioMixerGroup* mixer, float volume, float pitch,
                                                  float delay) {
    FindAudioSource(owner);
    engine::AudioListener* listener = _audioListener.Get();
    // Unlike in PlaySound, a negative volume does not become full volume; it falls under the
    // limit. The return comes before the source is touched, so a loop already playing goes on.
    if (!listener || volume <= _volumeLimit || clip == nullptr) {
        return nullptr;
    }
    if (!_audioLoopSource) {
        _audioLoopSource = &listener->GetSceneObject().AddComponent<engine::AudioSource>();
    }
    engine::AudioSource& loop = *_audioLoopSource;
    loop.SetPlayOnAwake(false);
    loop.SetClip(clip);
    loop.SetOutputAudioMixerGroup(mixer);
    loop.SetVolume(volume);
    loop.SetPitch(pitch);
    loop.SetPriority(LoopPriority);
    loop.SetLoop(true);
    if (delay > 0.0f) {
        loop.PlayDelayed(delay);
    } else {
        loop.Play();
    }
    return &loop;
}

void UISoundPlayer::StopLoopSound() {
    if (engine::AudioSource* loop = _audioLoopSource.Get()) {
        loop->Stop();
    }
}

void UISoundPlayer::Reset() {
    // The looping source is kept, so StopLoopSound still reaches it and a later loop reuses it
    // while it lives.
    _audioListener = nullptr;
    _audioSource = nullptr;
    _lastClip = nullptr;
    _lastPlayTime = 0.0;
}

} // namespace Module::UI
