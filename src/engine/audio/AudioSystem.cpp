/*
 * Runs the once-a-frame audio pass over one process-wide state. Update moves the clock, the mixers
 * and the listener's motion first, then advances each source and lets AddVoices turn what it plays
 * into a flat list, which is sorted, cut and handed to the device. Positions kept from the last
 * frame give the velocities for the doppler shift. Sources and mixers are held as plain pointers
 * that the state does not own, so each must be unregistered before it is destroyed.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/SceneObject.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <map>

namespace engine {

namespace {

struct Motion {
    Vector3 position;
    Vector3 velocity;
};

struct AudioState {
    std::shared_ptr<IAudioDevice> device = std::make_shared<NullAudioDevice>();
    double dspTime = 0.0;
    std::uint64_t nextVoiceId = 1;
    // In the order they were enabled.
    std::vector<AudioSource*> sources;
    std::vector<AudioMixer*> mixers;
    // Last frame's positions, for the doppler shift; by instance id.
    std::map<int, Motion> motions;
    std::optional<Motion> listenerMotion;
};

AudioState& State() {
    // Mixers are assets that may outlive a reset; the state itself lives for the whole run.
    static AudioState state;
    return state;
}

// Velocity is the distance moved divided by the frame time. Without an earlier position, or with
// no time passed, it is zero, which also avoids a division by zero.
Motion Track(std::optional<Motion> previous, const Vector3& position, float seconds) {
    if (!previous || !(seconds > 0.0f)) {
        return {position, Vector3::Zero()};
    }
    return {position, (position - previous->position) / seconds};
}

// The pitch factor of the doppler shift between a moving source and listener.
float DopplerFactor(const Motion& source, const Motion& listener, float level) {
    if (level <= 0.0f) {
        return 1.0f;
    }
    // The direction runs from source to listener, so a positive listener speed means moving away
    // and lowers the pitch, while a positive source speed means approaching and raises it. A
    // source nearing a still listener at 34.33 with level 1 gives 343.3 / 308.97, about 1.11.
    const Vector3 toListener = listener.position - source.position;
    const float distance = toListener.Magnitude();
    if (distance <= 0.0f) {
        return 1.0f;
    }
    const Vector3 direction = toListener / distance;
    // Speeds toward the listener, scaled by the level and kept below the speed of sound.
    const float cap = AudioSystem::SpeedOfSound * 0.99f;
    const float listenerSpeed = std::min(Vector3::Dot(listener.velocity, direction) * level, cap);
    const float sourceSpeed = std::min(Vector3::Dot(source.velocity, direction) * level, cap);
    return (AudioSystem::SpeedOfSound - listenerSpeed) / (AudioSystem::SpeedOfSound - sourceSpeed);
}

// Paused sources keep their time, and so does every source the listener's pause holds.
bool Hears(const AudioSource& source) {
    return !source.IsPaused() && !(AudioListener::Paused() && !source.IgnoreListenerPause());
}

struct Hearing {
    const AudioListener* listener = nullptr;
    Motion motion;
    Quaternion rotation = Quaternion::Identity();
};

void AddVoices(AudioSource& source, const Hearing& hearing, float seconds, std::vector<AudioVoice>& voices) {
    const Vector3 position = source.GetTransform().Position();
    AudioState& state = State();
    auto known = state.motions.find(source.GetInstanceID());
    const Motion motion =
        Track(known == state.motions.end() ? std::nullopt : std::optional<Motion>(known->second), position, seconds);
    // Stored before the pause check, so a held source that is moved meanwhile does not resume with
    // one huge velocity.
    state.motions[source.GetInstanceID()] = motion;
    if (!Hears(source)) {
        return;
    }
    float gain = source.Mute() ? 0.0f : source.Volume() * AudioListener::Volume();
    if (const AudioMixerGroup* group = source.OutputAudioMixerGroup()) {
        gain *= group->Mixer().GroupGain(*group);
    }
    float pitch = source.Pitch();
    Vector3 relative;
    const float blend = source.SpatialBlend();
    if (hearing.listener && blend > 0.0f) {
        const float distance = Vector3::Distance(position, hearing.motion.position);
        // Blends between unfaded and fully faded gain: a blend of 0.5 with a rolloff of 0.2 gives
        // 0.5 + 0.5 * 0.2 = 0.6.
        gain *= 1.0f - blend + blend * source.Rolloff(distance);
        pitch *= DopplerFactor(motion, hearing.motion, source.DopplerLevel() * blend);
        // The inverse rotation turns the world offset into the listener's own frame. Without a
        // listener, or for a 2D source, it is skipped and the distance and doppler steps with it.
        relative = Quaternion::Inverse(hearing.rotation) * (position - hearing.motion.position);
    }
    source.AppendVoices(gain, pitch, relative, voices);
}

} // namespace

void AudioSystem::Install() {
    // After drawing (the renderer subscribes first), so the frame's sounds follow the frame's state.
    FrameLoop::Subscribe(FrameStage::Render, Update);
}

// Mixers and the voice id counter are kept: ids go on rising, so a voice started after a reset
// cannot share an id with an earlier one.
void AudioSystem::Reset() {
    AudioState& state = State();
    state.device = std::make_shared<NullAudioDevice>();
    state.dspTime = 0.0;
    state.sources.clear();
    state.motions.clear();
    state.listenerMotion.reset();
    AudioListener::ResetGlobals();
}

void AudioSystem::SetDevice(std::shared_ptr<IAudioDevice> device) {
    // A null device is replaced here, so Device() and Update can dereference the pointer without a
    // check.
    State().device = device ? std::move(device) : std::make_shared<NullAudioDevice>();
}

IAudioDevice& AudioSystem::Device() {
    return *State().device;
}

double AudioSystem::DspTime() {
    return State().dspTime;
}

void AudioSystem::Update() {
    AudioState& state = State();
    const float seconds = std::max(Time::UnscaledDeltaTime(), 0.0f);
    state.dspTime += seconds;
    for (AudioMixer* mixer : state.mixers) {
        // Mixers go before the sources because AddVoices reads their group gains further down.
        mixer->Update(mixer->UpdatesOnUnscaledTime() ? seconds : std::max(Time::DeltaTime(), 0.0f));
    }

    Hearing hearing;
    hearing.listener = AudioListener::Active();
    if (hearing.listener) {
        const Transform& ears = hearing.listener->GetTransform();
        hearing.motion = Track(state.listenerMotion, ears.Position(), seconds);
        hearing.rotation = ears.Rotation();
        state.listenerMotion = hearing.motion;
    } else {
        // Forgotten, so that a listener appearing later starts with zero velocity instead of one
        // measured across the gap.
        state.listenerMotion.reset();
    }

    std::vector<AudioVoice> voices;
    for (AudioSource* source : state.sources) {
        if (Hears(*source)) {
            // Advancing comes before collecting, so voices are listed at their time at the end of
            // this frame. Nothing called in this loop may register or unregister a source, as that
            // would change the vector being walked.
            source->Advance(seconds);
        }
        AddVoices(*source, hearing, seconds, voices);
    }
    // The stable sort keeps source order between voices equal in priority and gain, so the same
    // voices survive the cut on every run.
    std::stable_sort(voices.begin(), voices.end(), [](const AudioVoice& a, const AudioVoice& b) {
        return a.priority != b.priority ? a.priority < b.priority : a.gain > b.gain;
    });
    if (voices.size() > static_cast<std::size_t>(MaxRealVoices)) {
        voices.resize(MaxRealVoices);
    }
    state.device->Update(voices, state.dspTime);
}

void AudioSystem::RegisterSource(AudioSource& source) {
    AudioState& state = State();
    // A source listed twice would be advanced and heard twice a frame.
    if (std::find(state.sources.begin(), state.sources.end(), &source) == state.sources.end()) {
        state.sources.push_back(&source);
    }
}

void AudioSystem::UnregisterSource(AudioSource& source) {
    AudioState& state = State();
    std::erase(state.sources, &source);
    // A source enabled again later then starts without a velocity from its old position.
    state.motions.erase(source.GetInstanceID());
}

void AudioSystem::RegisterMixer(AudioMixer& mixer) {
    State().mixers.push_back(&mixer);
}

void AudioSystem::UnregisterMixer(AudioMixer& mixer) {
    std::erase(State().mixers, &mixer);
}

std::uint64_t AudioSystem::NextVoiceId() {
    return State().nextVoiceId++;
}

} // namespace engine
