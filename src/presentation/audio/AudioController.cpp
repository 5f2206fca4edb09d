/*
 * Drives the music source and the mixer snapshots from game phases, player settings, ads, pause
 * and the turbo. Deserialize resolves the mixer group and snapshots, OnCreate claims the single
 * live instance, and OnStart applies the settings and subscribes to the events that do most of the
 * steering. Music requests end in PlayMusic or PlayIngameJingle on the shared source, except the
 * podium tune, which gets a copy of its own. Fades are tweens on the source, while the turbo's
 * delayed return is a tween on the controller, so each can be killed separately.
 */
#include "presentation/audio/AudioController.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerSettingsData.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/tasks/Awaiters.h"
#include "engine/tween/Tweens.h"
#include "modes/GameMode.h"
#include "modes/services/ModesStoreServices.h"
#include "race/flow/GameManager.h"
#include "ui/menus/IngameAssets.h"
#include "ui/menus/MenuAssets.h"

#include <algorithm>
#include <exception>

namespace Module::Audio {

namespace {

// The live controller, not owned. OnCreate sets it, OnDestroy or the destructor clears it.
AudioController* instance = nullptr;

// The tween id of the turbo snapshot's timed return, so the turbo's end can take it over.
constexpr const char* TurboReturnId = "AudioController.TurboReturn";
// Fade and transition times in seconds.
constexpr float LevelLoadingFade = 0.5f;
constexpr float LoadMenuFade = 0.3f;
constexpr float TurboEndReturn = 1.0f;
// Added to the turbo's duration for the way back to the default snapshot.
constexpr float TurboReturnExtra = 0.4f;

bool MusicOn() {
    return PlayerDB::Settings().music;
}

bool EffectsOn() {
    return PlayerDB::Settings().sfx;
}

// The setting runs from 0 to 100: 50 becomes 0.5.
float VolumeFraction() {
    return static_cast<float>(PlayerDB::Settings().volume) / 100.0f;
}

// Null when there is no mixer or the data has no name for the key; Transition accepts that null.
engine::AudioMixerSnapshot* ReadSnapshot(const engine::Json& data, const char* key, engine::AudioMixer* mixer) {
    const std::string name = engine::JsonValue(data, key, std::string());
    return mixer != nullptr && !name.empty() ? mixer->FindSnapshot(name) : nullptr;
}

// A new source at the scene root with the music source's settings: the podium plays on it.
engine::AudioSource& CopySource(const engine::AudioSource& source) {
    engine::SceneObject& copy = engine::SceneObject::Create(source.GetSceneObject().Name());
    copy.GetTransform().SetLocalScale(source.GetTransform().LocalScale());
    engine::AudioSource& made = copy.AddComponent<engine::AudioSource>();
    // Keeps the copy silent until PodiumMusic has chosen its clip and calls Play.
    made.SetPlayOnAwake(false);
    made.SetClip(source.Clip());
    made.SetVolume(source.Volume());
    made.SetPitch(source.Pitch());
    made.SetLoop(source.Loop());
    made.SetPriority(source.Priority());
    made.SetSpatialBlend(source.SpatialBlend());
    made.SetOutputAudioMixerGroup(source.OutputAudioMixerGroup());
    made.SetIgnoreListenerPause(source.IgnoreListenerPause());
    return made;
}

} // namespace

// Covers a controller that is destroyed while still registered as the live one; the check keeps an
// idle second controller from clearing the pointer.
AudioController::~AudioController() {
    if (instance == this) {
        instance = nullptr;
    }
}

AudioController* AudioController::Instance() {
    return instance;
}

// Zero has a level of its own below the sliding range. Above it the range is linear in decibels:
// 0.5 gives -20 + 28 * 0.5 = -6 dB and 1 gives 8 dB. The clamp holds larger fractions at 8 dB.
float AudioController::MasterVolume(float volume) {
    if (volume == 0.0f) {
        return MutedVolume;
    }
    return LowestVolume + VolumeSpan * std::clamp(volume, 0.0f, 1.0f);
}

void AudioController::OnCreate() {
    // A second controller leaves here without claiming anything, and OnStart and OnDestroy then
    // skip it through the same instance check.
    if (instance != nullptr && instance != this) {
        return;
    }
    instance = this;
    // A source that is already assigned wins over the object's own.
    if (!soundtrackSource) {
        soundtrackSource = GetSceneObject().GetComponent<engine::AudioSource>();
    }
    MenuMusic();
}

void AudioController::OnStart() {
    if (instance != this) {
        return;
    }
    // Settings come after OnCreate has started the menu music, so a volume of 0 stops it again
    // here.
    ApplySettings();
    Subscribe();
}

void AudioController::OnDestroy() {
    if (instance != this) {
        return;
    }
    // The podium copy sits on its own object at the scene root, so it does not go away with this
    // one.
    DestroyPodiumInstance();
    // Ends a pending turbo return, whose target is this controller.
    engine::Tweens::Kill(static_cast<const engine::Object&>(*this));
    instance = nullptr;
    Unsubscribe();
}

// Each Add here needs its matching Remove in Unsubscribe, or the event would keep calling a
// destroyed controller.
void AudioController::Subscribe() {
    PlayerDB::OnVolumeChanged.Add(this, &AudioController::OnVolumeChanged);
    PlayerDB::OnSoundtrackStateChanged.Add(this, &AudioController::OnSoundtrackStateChanged);
    Core::ModesStoreServices::OnAdShowStateChanged.Add(this, &AudioController::OnAdShowStateChanged);
    Core::GameManager::OnGamePaused.Add(this, &AudioController::OnGamePaused);
    Core::GameManager::OnGamePhaseChanged.Add(this, &AudioController::OnGamePhaseChanged);
    subscribed = true;
}

void AudioController::Unsubscribe() {
    // A controller destroyed before OnStart has nothing to remove.
    if (!subscribed) {
        return;
    }
    PlayerDB::OnVolumeChanged.Remove(this, &AudioController::OnVolumeChanged);
    PlayerDB::OnSoundtrackStateChanged.Remove(this, &AudioController::OnSoundtrackStateChanged);
    Core::ModesStoreServices::OnAdShowStateChanged.Remove(this, &AudioController::OnAdShowStateChanged);
    Core::GameManager::OnGamePaused.Remove(this, &AudioController::OnGamePaused);
    Core::GameManager::OnGamePhaseChanged.Remove(this, &AudioController::OnGamePhaseChanged);
    subscribed = false;
}

// Feeds the stored settings through the same handlers the change events use, so both paths give
// the same state.
void AudioController::ApplySettings() {
    OnVolumeChanged(VolumeFraction());
    OnSoundtrackStateChanged(MusicOn());
}

// A snapshot the data did not name is null and leaves the mixer as it is.
void AudioController::Transition(engine::AudioMixerSnapshot* snapshot, float seconds) {
    if (snapshot != nullptr) {
        snapshot->TransitionTo(seconds);
    }
}

void AudioController::PlayMusic(engine::AudioClip* clip, engine::AudioMixerGroup* mixer, bool loop) {
    engine::AudioSource* source = soundtrackSource.Get();
    if (source == nullptr) {
        return;
    }
    // A fade to 0 may have left the source silent.
    source->SetVolume(1.0f);
    source->SetLoop(loop);
    source->SetMute(false);
    source->SetClip(clip);
    source->SetOutputAudioMixerGroup(mixer);
    // A source that is already playing is not started again; RestartWithGameMusic stops it first
    // for this reason.
    if (!source->IsPlaying()) {
        source->Play();
    }
}

void AudioController::PlayIngameJingle(engine::AudioClip* clip) {
    engine::AudioSource* source = soundtrackSource.Get();
    // PlayFinishAudio hands over the entry's clip unchecked, so a missing one ends here and the
    // current music stays.
    if (source == nullptr || clip == nullptr) {
        return;
    }
    source->SetVolume(1.0f);
    source->SetLoop(false);
    source->SetMute(false);
    source->SetClip(clip);
    source->SetOutputAudioMixerGroup(UI::IngameAssets::Instance().audio.soundtrackMixer.Get());
    // Unlike PlayMusic, this calls Play even when the source is already playing.
    source->Play();
}

void AudioController::MenuMusic() {
    UI::UISoundTable& table = UI::MenuAssets::Instance().audio;
    // With music off or no soundtrack in the table, the source keeps its clip and state.
    if (MusicOn() && table.soundtrack) {
        PlayMusic(table.soundtrack.Get(), table.soundtrackMixer.Get(), true);
    }
}

void AudioController::GameMusic() {
    UI::UISoundTable& table = UI::IngameAssets::Instance().audio;
    if (MusicOn() && table.soundtrack) {
        PlayMusic(table.soundtrack.Get(), table.soundtrackMixer.Get(), true);
    }
}

void AudioController::LobiMusic(engine::AudioClip* clip, engine::AudioMixerGroup* mixer) {
    if (MusicOn() && Core::GameMode::Current() != nullptr && clip != nullptr) {
        PlayMusic(clip, mixer, true);
    }
}

void AudioController::CarUnlockMusic() {
    if (!MusicOn()) {
        return;
    }
    const UI::UIAudio* entry = UI::MenuAssets::Instance().GetSound(UI::AudioCategory::NewCarUnlocked);
    // Without an entry or clip the current music goes on.
    if (entry != nullptr && entry->clip) {
        PlayMusic(entry->clip.Get(), UI::MenuAssets::Instance().audio.soundtrackMixer.Get(), false);
    }
}

void AudioController::PodiumMusic() {
    if (!MusicOn()) {
        return;
    }
    // The snapshot changes even if no tune can be played afterwards.
    Transition(podium.Get());
    // A second call before the menus would otherwise leave the first tune playing under the new one.
    DestroyPodiumInstance();
    if (!soundtrackSource) {
        return;
    }
    engine::AudioSource& copy = CopySource(*soundtrackSource);
    podiumInstance = &copy;
    const UI::UIAudio* entry = UI::IngameAssets::Instance().GetSound(UI::AudioCategory::Ingame_PodiumMusic);
    if (Core::GameMode::Current() == nullptr || entry == nullptr || !entry->clip) {
        return;
    }
    copy.SetLoop(false);
    copy.SetMute(false);
    copy.SetClip(entry->clip.Get());
    copy.SetOutputAudioMixerGroup(UI::IngameAssets::Instance().audio.soundtrackMixer.Get());
    copy.Play();
}

void AudioController::PlayFinishAudio(bool positive) {
    if (!MusicOn()) {
        return;
    }
    // The losing jingle is the default; only a positive result draws another.
    UI::AudioCategory category = UI::AudioCategory::Ingame_YouLost;
    if (positive) {
        switch (engine::Random::Presentation().Range(1, 4)) {
        case 1:
            category = UI::AudioCategory::Ingame_YouWin;
            break;
        case 2:
            category = UI::AudioCategory::Ingame_YouWin2;
            break;
        // Takes every draw other than 1 and 2, so a win never keeps the losing category.
        default:
            category = UI::AudioCategory::Ingame_YouWin3;
            break;
        }
    }
    const UI::UIAudio* entry = UI::IngameAssets::Instance().GetSound(category);
    if (entry != nullptr) {
        PlayIngameJingle(entry->clip.Get());
    }
}

void AudioController::OnGamePaused(bool pause) {
    Transition(pause ? paused.Get() : m_default.Get());
}

// The level indexes turboSnaps, so only 0 to 3 pass. With a duration of 2 seconds, the return
// starts after 2 seconds and itself takes 2.4.
void AudioController::OnTurboExplode(int level, float duration) {
    if (!EffectsOn() || level < 0 || level >= TurboLevels) {
        return;
    }
    Transition(turboSnaps[static_cast<std::size_t>(level)].Get());
    // Drops the return of an earlier explosion, which would otherwise cut into this one.
    engine::Tweens::Kill(TurboReturnId);
    engine::AudioMixerSnapshot* back = m_default.Get();
    engine::Tweens::DelayedCall(duration, [back, duration] { Transition(back, duration + TurboReturnExtra); })
        .SetId(TurboReturnId)
        .SetTarget(*this);
}

// Replaces the timed return with one that starts now and takes a second. Without the kill, the
// delayed call would still fire later and start another transition.
void AudioController::OnTurboEnd() {
    if (!EffectsOn()) {
        return;
    }
    engine::Tweens::Kill(TurboReturnId);
    Transition(m_default.Get(), TurboEndReturn);
}

// Takes the volume as a fraction, as ApplySettings passes it.
void AudioController::OnVolumeChanged(float vol) {
    muted = vol == 0.0f;
    engine::AudioSource* source = soundtrackSource.Get();
    if (muted) {
        // The muted level of -25 dB is quiet but not silence, so the music itself is stopped.
        if (source != nullptr && source->IsPlaying()) {
            source->Stop();
        }
    } else if (MusicOn() && source != nullptr && !source->IsPlaying()) {
        source->Play();
    }
    if (master) {
        master->Mixer().SetFloat(MasterVolumeName, MasterVolume(vol));
    }
}

void AudioController::OnSoundtrackStateChanged(bool state) {
    engine::AudioSource* source = soundtrackSource.Get();
    if (source == nullptr) {
        return;
    }
    // Music needs both the switch and a volume above 0; failing either, the source stops.
    if (PlayerDB::Settings().volume != 0 && state) {
        UI::UISoundTable& menu = UI::MenuAssets::Instance().audio;
        // The source can have no clip if music was off at OnCreate, when MenuMusic did nothing.
        // Switching it on then starts the menu soundtrack, while a source with a clip resumes that
        // clip.
        if (source->Clip() == nullptr && menu.soundtrack) {
            PlayMusic(menu.soundtrack.Get(), menu.soundtrackMixer.Get(), true);
        }
        if (!source->IsPlaying()) {
            source->Play();
        }
    } else if (source->IsPlaying()) {
        source->Stop();
    }
}

void AudioController::OnAdShowStateChanged(bool displaying) {
    if (displaying) {
        Transition(adShowing.Get());
        return;
    }
    Transition(m_default.Get());
    // Forget lets the task run on by itself, as this handler does not wait for it.
    ReapplySettingsNextFrame().Forget();
}

engine::Task<void> AudioController::ReapplySettingsNextFrame() {
    try {
        // The token cancels the wait when the object is destroyed, so the settings are not applied
        // through a dead controller.
        co_await engine::NextFrame(GetSceneObject().GetCancellationTokenOnDestroy());
    } catch (const engine::OperationCanceledException&) {
        co_return;
    }
    ApplySettings();
}

engine::Tween* AudioController::FadeMusic(float volume, float seconds) {
    engine::AudioSource* source = soundtrackSource.Get();
    if (source == nullptr) {
        return nullptr;
    }
    // Starts from the source's current volume, so a fade begun halfway through another does not
    // jump. The source is the target, which lets KeepGameMusicOnLoadedLevel kill the fade without
    // touching the turbo's return.
    return &engine::Tweens::To([source] { return source->Volume(); },
                               [source](float value) { source->SetVolume(value); }, volume, seconds)
                .SetTarget(*source);
}

void AudioController::FadeOutToGameMusic() {
    if (engine::Tween* fade = FadeMusic(0.0f, LevelLoadingFade)) {
        // The swap waits for the fade to end, so the old music is not cut off while audible.
        fade->OnComplete([this] { RestartWithGameMusic(); });
    }
}

// Needs a music source. Stopping first makes PlayMusic start the new clip; with music off,
// GameMusic does nothing and the source stays stopped.
void AudioController::RestartWithGameMusic() {
    soundtrackSource->Stop();
    GameMusic();
}

// Needs a music source, which the caller has checked. The clip alone is not enough, as it stays
// set on a stopped source.
bool AudioController::PlaysGameMusic() const {
    const engine::AudioSource& source = *soundtrackSource;
    return source.IsPlaying() && source.Clip() == UI::IngameAssets::Instance().audio.soundtrack.Get();
}

void AudioController::KeepGameMusicOnLoadedLevel() {
    engine::AudioSource* source = soundtrackSource.Get();
    if (source == nullptr) {
        return;
    }
    // A level's load takes longer than the fade and kills every tween on its way, so clearing the clip here would
    // leave the race silent: the race soundtrack plays at full volume whether or not the fade got to start it.
    engine::Tweens::Kill(static_cast<const engine::Object&>(*source));
    source->SetVolume(1.0f);
    // If the fade finished in time, the soundtrack runs on instead of starting over.
    if (!PlaysGameMusic()) {
        RestartWithGameMusic();
    }
}

void AudioController::FadeInForMenus() {
    FadeMusic(1.0f, LoadMenuFade);
    DestroyPodiumInstance();
}

void AudioController::DestroyPodiumInstance() {
    engine::AudioSource* copy = podiumInstance.Get();
    // Cleared before the destruction, so the reference is gone even if that throws, and a repeated
    // call does nothing.
    podiumInstance = nullptr;
    if (copy == nullptr) {
        return;
    }
    try {
        // Destroys the whole object, since CopySource made it for this source alone.
        engine::Destroy(&copy->GetSceneObject());
    } catch (const std::exception& error) {
        engine::Log::Error("The podium music could not be removed: {}", error.what());
    }
}

// Maps each phase to its music and snapshot; phases not listed leave both alone. Leaving FINISH's
// snapshot relies on a later menu phase, or another event, going back to the default.
void AudioController::OnGamePhaseChanged(Core::Phase phase) {
    using Core::Phase;
    switch (phase) {
    case Phase::FIRST_LAUNCH:
    case Phase::MAIN_MENU:
    case Phase::VS_MAIN:
    case Phase::EVENTS_MENU:
        MenuMusic();
        Transition(m_default.Get());
        break;
    case Phase::GAME_OVER_REWARDS:
        if (soundtrackSource) {
            // MenuMusic resets the volume only when it really plays something, so it is restored
            // here for the other cases too.
            soundtrackSource->SetVolume(1.0f);
        }
        MenuMusic();
        Transition(m_default.Get());
        break;
    case Phase::LEVEL_LOADING:
        if (MusicOn()) {
            FadeOutToGameMusic();
        }
        break;
    case Phase::LEVEL_LOADED:
        // Not tied to the music setting: with music off, this path stops the source.
        KeepGameMusicOnLoadedLevel();
        break;
    case Phase::FINISH:
        Transition(gameOver.Get());
        break;
    case Phase::LOAD_MENU:
        if (MusicOn()) {
            FadeInForMenus();
        }
        break;
    case Phase::TUTORIAL_CINEMATIC_STARTED:
        GameMusic();
        break;
    case Phase::CREATE_PROFILE:
        MenuMusic();
        break;
    default:
        break;
    }
}

void AudioController::Deserialize(const engine::Json& data) {
    // The group comes first because the snapshots are looked up in its mixer; without it they all
    // become null.
    master = engine::AudioMixer::LoadGroup(engine::JsonValue(data, "master", engine::Json()));
    engine::AudioMixer* mixer = master ? &master->Mixer() : nullptr;
    m_default = ReadSnapshot(data, "m_default", mixer);
    paused = ReadSnapshot(data, "paused", mixer);
    gameOver = ReadSnapshot(data, "gameOver", mixer);
    adShowing = ReadSnapshot(data, "adShowing", mixer);
    podium = ReadSnapshot(data, "podium", mixer);
    const engine::Json names = engine::JsonValue(data, "turboSnaps", engine::Json::array());
    for (std::size_t level = 0; level < turboSnaps.size(); ++level) {
        // A missing or non-text name gives a null level. With two names, levels 0 and 1 have
        // snapshots, and a turbo at level 2 or 3 changes nothing on the mixer until its return.
        const bool named = names.is_array() && level < names.size() && names[level].is_string();
        turboSnaps[level] = named && mixer != nullptr ? mixer->FindSnapshot(names[level].get<std::string>()) : nullptr;
    }
}

} // namespace Module::Audio
