#pragma once

#include "cars/presentation/RaceAudioSeam.h"
#include "cars/race/GamePhase.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioMixerSnapshot.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"

#include <array>
#include <string>

namespace engine {
class Tween;
class AudioClip;
class AudioSource;
class SceneObject;
} // namespace engine

namespace Module::Audio {

// Plays the game's music on one source (menu and race soundtracks, a mode's lobby music, the car-unlocked and
// race-end jingles; the podium music on a copy of it) and sets the mixer's global state: the master volume in
// decibels from the player's volume setting and the snapshots for pause, game over, ads, the podium and the turbo.
// It sits on a child of the game manager, so it lives for the whole run; the first one created is the live one.
// Data: "master" ({"mixer", "group"}: a group of the mixer that exposes "master_volume"), the snapshot names
// "m_default", "paused", "gameOver", "adShowing", "podium" and "turboSnaps" (four names). The music source is the
// object's own audio source.
class AudioController : public engine::Component, public Cars::RaceAudioSeam {
public:
    static constexpr const char* TypeName = "AudioController";
    static constexpr const char* MasterVolumeName = "master_volume";
    static constexpr int TurboLevels = 4;
    // Master volume in decibels at volume 0 (muted), at the smallest volume above it and the span up to full.
    static constexpr float MutedVolume = -25.0f;
    static constexpr float LowestVolume = -20.0f;
    static constexpr float VolumeSpan = 28.0f;

    engine::Ref<engine::AudioMixerGroup> master;
    engine::Ref<engine::AudioSource> soundtrackSource;
    engine::Ref<engine::AudioMixerSnapshot> m_default;
    engine::Ref<engine::AudioMixerSnapshot> paused;
    engine::Ref<engine::AudioMixerSnapshot> gameOver;
    engine::Ref<engine::AudioMixerSnapshot> adShowing;
    engine::Ref<engine::AudioMixerSnapshot> podium;
    std::array<engine::Ref<engine::AudioMixerSnapshot>, TurboLevels> turboSnaps;
    // The volume setting is 0.
    bool muted = false;
    engine::Ref<engine::AudioSource> podiumInstance;

    ~AudioController() override;

    // The live controller; null when there is none.
    static AudioController* Instance();
    // The master volume in decibels for a volume fraction.
    static float MasterVolume(float volume);

    void MenuMusic();
    void GameMusic();
    // A mode's lobby music: the clip on the group, while a mode is current.
    void LobiMusic(engine::AudioClip* clip, engine::AudioMixerGroup* mixer);
    void CarUnlockMusic();
    void PodiumMusic();
    // The race-end jingle: one of the three winning ones, or the losing one.
    void PlayFinishAudio(bool positive);
    void OnGamePaused(bool pause) override;
    void OnTurboExplode(int level, float duration);
    void OnTurboEnd();

    void OnVolumeChanged(float vol);
    void OnSoundtrackStateChanged(bool state);
    void OnAdShowStateChanged(bool displaying);
    void OnGamePhaseChanged(Core::Phase phase);

    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    // Loops the clip on the music source through the group and starts it unless it plays.
    void PlayMusic(engine::AudioClip* clip, engine::AudioMixerGroup* mixer, bool loop);
    // Plays the clip once on the music source through the race scene's music group.
    void PlayIngameJingle(engine::AudioClip* clip);
    // Tweens the music source's volume (game time); null without a source.
    engine::Tween* FadeMusic(float volume, float seconds);
    void FadeOutToGameMusic();
    // Stops the source and starts the race soundtrack on it.
    void RestartWithGameMusic();
    bool PlaysGameMusic() const;
    void KeepGameMusicOnLoadedLevel();
    void FadeInForMenus();
    void DestroyPodiumInstance();
    void Subscribe();
    void Unsubscribe();
    static void Transition(engine::AudioMixerSnapshot* snapshot, float seconds = Move);
    engine::Task<void> ReapplySettingsNextFrame();
    void ApplySettings();

    static constexpr float Move = 0.01f;
    bool subscribed = false;
};

} // namespace Module::Audio
