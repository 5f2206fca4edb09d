/*
 * Mirrors the engine's voice list onto OpenAL sources, matching voices by id from one update to
 * the next. Update sends new ids through Start and known ones through Apply, then stops those the
 * list no longer names. BufferFor settles once per clip whether its voices share one decoded
 * buffer or each stream the file with a decoder of their own. Being paused or having lost the
 * device makes Update return before it touches a source. Closing waits for short sounds, then
 * releases sources, buffers, context and device in that order.
 */
#include "engine/backends/al/AlAudioDevice.h"

#include "engine/audio/AudioClip.h"
#include "engine/backends/al/AlPcm.h"
#include "engine/core/Log.h"
#include "engine/resources/Content.h"

#include <AL/alext.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace engine::al {

namespace {

std::string AlcErrorText(ALCdevice* device) {
    // Reading the error also clears it, so the code is fetched once and used for both the text and
    // the fallback number.
    const ALCenum code = alcGetError(device);
    const ALCchar* text = alcGetString(device, code);
    return text ? text : "error " + std::to_string(code);
}

// A sound with a direction: the engine's listener frame (x right, y up, z forward) in OpenAL's (z backward). The
// engine has faded the gain with distance already, so only the direction pans; a partly 3D sound stays nearer the
// middle.
void SetPosition(ALuint source, const AudioVoice& voice) {
    // Only the direction is kept, and a zero vector is not normalized. Position (3, 0, 4) with
    // blend 0.5 has direction (0.6, 0, 0.8) and is placed at (0.3, 0, -0.4).
    const Vector3 direction = voice.position.Magnitude() > 0.0f ? voice.position.Normalized() : Vector3::Zero();
    const float blend = std::clamp(voice.spatialBlend, 0.0f, 1.0f);
    alSource3f(source, AL_POSITION, direction.x * blend, direction.y * blend, -direction.z * blend);
}

} // namespace

std::unique_ptr<AlAudioDevice> AlAudioDevice::Open(std::string& error) {
    // The early returns below destroy this half-built object, so the destructor has to cope with a
    // missing context or device.
    std::unique_ptr<AlAudioDevice> result(new AlAudioDevice());
    result->device = alcOpenDevice(nullptr);
    if (!result->device) {
        error = "no sound device could be opened";
        return nullptr;
    }
    result->context = alcCreateContext(result->device, nullptr);
    if (!result->context || alcMakeContextCurrent(result->context) != ALC_TRUE) {
        error = "the sound device '" + result->DeviceName() + "' could not start: " + AlcErrorText(result->device);
        return nullptr;
    }
    // Distance fading and the doppler shift are the engine's; OpenAL only mixes and pans.
    alDistanceModel(AL_NONE);
    alDopplerFactor(0.0f);
    result->canTellDisconnect = alcIsExtensionPresent(result->device, "ALC_EXT_disconnect") == ALC_TRUE;
    AlAudioDevice* self = result.get();
    // The handler holds a bare pointer to this device, which is why the destructor removes it
    // before anything else.
    result->pauseHandler = Application::AddPauseHandler([self](bool paused) { self->SetPaused(paused); });
    return result;
}

AlAudioDevice::~AlAudioDevice() {
    if (pauseHandler) {
        Application::RemovePauseHandler(pauseHandler);
    }
    // Sources go before buffers, since OpenAL refuses to delete a buffer still attached to a
    // source, and the context must stop being current before it is destroyed.
    WaitForShortSounds();
    for (auto& [id, voice] : playing) {
        Stop(voice);
    }
    playing.clear();
    for (const auto& [id, clip] : buffers) {
        if (clip.buffer) {
            alDeleteBuffers(1, &clip.buffer);
        }
    }
    if (context) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
    }
    if (device) {
        alcCloseDevice(device);
    }
}

// Polls every 5 ms while at least one unlooped, unstreamed source is still playing. Paused sources
// do not count, so closing while paused does not wait.
void AlAudioDevice::WaitForShortSounds() const {
    const auto until = std::chrono::steady_clock::now() + DrainLimit;
    while (std::chrono::steady_clock::now() < until &&
           std::any_of(playing.begin(), playing.end(), [](const auto& entry) {
               const Playing& voice = entry.second;
               ALint state = AL_STOPPED;
               ALint looping = AL_FALSE;
               alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
               alGetSourcei(voice.source, AL_LOOPING, &looping);
               // A stream is no longer fed, so it is cut where it is.
               return !voice.stream && state == AL_PLAYING && looping == AL_FALSE;
           })) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

std::string AlAudioDevice::DeviceName() const {
    const ALCchar* name = device ? alcGetString(device, ALC_DEVICE_SPECIFIER) : nullptr;
    return name ? name : "OpenAL";
}

std::size_t AlAudioDevice::StreamedVoices() const {
    return static_cast<std::size_t>(std::count_if(playing.begin(), playing.end(),
                                                  [](const auto& entry) { return entry.second.stream != nullptr; }));
}

void AlAudioDevice::SetPaused(bool value) {
    // Needed because alSourcePlay on a source that is already playing starts it again from the
    // beginning.
    if (value == paused) {
        return;
    }
    paused = value;
    // Every source holds where it is; the output goes on, silent.
    for (auto& [id, voice] : playing) {
        paused ? alSourcePause(voice.source) : alSourcePlay(voice.source);
    }
}

bool AlAudioDevice::CheckConnected() {
    if (lost) {
        return false;
    }
    ALCint connected = ALC_TRUE;
    // Without the extension the value stays ALC_TRUE and the device counts as connected.
    if (canTellDisconnect) {
        alcGetIntegerv(device, ALC_CONNECTED, 1, &connected);
    }
    if (connected == ALC_TRUE) {
        return true;
    }
    Log::Warning("The sound device '{}' went away; the game goes on silently", DeviceName());
    // The loss is permanent for this object: later calls return at the top, so the warning is
    // logged once.
    lost = true;
    for (auto& [id, voice] : playing) {
        Stop(voice);
    }
    playing.clear();
    return false;
}

void AlAudioDevice::Update(const std::vector<AudioVoice>& voices, double dspTime) {
    if (paused || !CheckConnected()) {
        return;
    }
    ++updateCount;
    // A voice that began since the last update is played from its start, a little late, rather than with its first
    // moments (a click's whole attack) cut off.
    const double sinceLast = lastDspTime < 0.0 ? FirstUpdateWindow : dspTime - lastDspTime;
    lastDspTime = dspTime;
    for (const AudioVoice& voice : voices) {
        if (!voice.clip) {
            continue;
        }
        auto known = playing.find(voice.id);
        if (known == playing.end()) {
            Playing started;
            // A voice that fails to start is not remembered, so each later update tries it again
            // while it is listed.
            if (!Start(voice, sinceLast, started)) {
                continue;
            }
            known = playing.emplace(voice.id, std::move(started)).first;
        } else {
            Apply(voice, known->second);
        }
        // Stamps the voice with this update's number; the loop below stops whichever entries still
        // carry an older one.
        known->second.lastUpdate = updateCount;
    }
    for (auto it = playing.begin(); it != playing.end();) {
        if (it->second.lastUpdate != updateCount) {
            Stop(it->second);
            it = playing.erase(it);
            continue;
        }
        if (it->second.stream) {
            // Streams get their next data only here, so they depend on Update being called
            // regularly.
            it->second.stream->Refill(it->second.source);
        }
        ++it;
    }
}

bool AlAudioDevice::Start(const AudioVoice& voice, double startedWithin, Playing& into) {
    const ClipBuffer& clip = BufferFor(*voice.clip);
    if (clip.failed) {
        return false;
    }
    const double length = voice.clip->Length();
    // The small margin absorbs rounding between the clip time and the clock difference.
    const double clipTime = voice.clipTime <= startedWithin + 1e-6 ? 0.0 : voice.clipTime;
    // An unlooped voice already past its end has nothing left to play. A length of zero is not
    // taken as an end.
    if (!voice.loop && length > 0.0 && clipTime >= length) {
        return false;
    }
    // Clears any older error, so the check below speaks for alGenSources alone.
    alGetError();
    alGenSources(1, &into.source);
    if (alGetError() != AL_NO_ERROR) {
        // Out of sources: the voice keeps its time silently, as voices past the engine's count do.
        into.source = 0;
        return false;
    }
    alSourcei(into.source, AL_SOURCE_RELATIVE, AL_TRUE);
    // The default maximum is 1, which would hold down voices whose gain goes above it.
    alSourcef(into.source, AL_MAX_GAIN, MaxGain);
    if (clip.streamed) {
        std::string error;
        // Every streamed voice opens the file itself, because two voices of one clip may be at
        // different places in it.
        std::unique_ptr<SoundDecoder> decoder = SoundDecoder::Open(Content::Root() / voice.clip->FilePath(), error);
        if (!decoder) {
            Log::Error("Audio clip '{}': {}", voice.clip->Name(), error);
            alDeleteSources(1, &into.source);
            return false;
        }
        into.stream = std::make_unique<AlStream>(std::move(decoder));
        Apply(voice, into);
        into.stream->Start(into.source, clipTime, voice.loop);
        return true;
    }
    alSourcei(into.source, AL_BUFFER, static_cast<ALint>(clip.buffer));
    // Gain, pitch and position are set before playing, so the first samples already sound right.
    Apply(voice, into);
    // Wraps a looping voice's time into the clip, as an offset past the end is rejected: 7.5
    // seconds into a 3 second loop becomes 1.5.
    const double offset = voice.loop && length > 0.0 ? std::fmod(clipTime, length) : clipTime;
    alSourcef(into.source, AL_SEC_OFFSET, static_cast<float>(offset));
    alSourcePlay(into.source);
    return true;
}

void AlAudioDevice::Apply(const AudioVoice& voice, const Playing& target) const {
    alSourcef(target.source, AL_GAIN, std::clamp(voice.gain, 0.0f, MaxGain));
    alSourcef(target.source, AL_PITCH, std::max(voice.pitch, 0.0f));
    if (target.stream) {
        // AL_LOOPING would repeat the buffers queued at that moment rather than the whole file, so
        // looping is left to the stream.
        target.stream->SetLoop(voice.loop);
    } else {
        alSourcei(target.source, AL_LOOPING, voice.loop ? AL_TRUE : AL_FALSE);
    }
    SetPosition(target.source, voice);
}

// Releases the source but leaves the map entry, which the callers erase or clear afterwards.
void AlAudioDevice::Stop(Playing& voice) {
    if (voice.stream) {
        voice.stream->Detach(voice.source);
    } else {
        alSourceStop(voice.source);
    }
    alDeleteSources(1, &voice.source);
    voice.stream.reset();
}

// The result is cached by instance id, failures included, so a broken file is opened and logged
// once. The returned reference stays valid when other clips are added, since an unordered_map does
// not move its elements.
const AlAudioDevice::ClipBuffer& AlAudioDevice::BufferFor(const AudioClip& clip) {
    auto known = buffers.find(clip.GetInstanceID());
    if (known != buffers.end()) {
        return known->second;
    }
    ClipBuffer& entry = buffers[clip.GetInstanceID()];
    std::vector<float> decoded;
    const float* samples = clip.Data().data();
    long long frames = clip.Samples();
    int channels = clip.Channels();
    int frequency = clip.Frequency();
    if (clip.Data().empty()) {
        if (clip.FilePath().empty()) {
            Log::Warning("Audio clip '{}' has neither samples nor a sound file; it plays silently", clip.Name());
            entry.failed = true;
            return entry;
        }
        std::string error;
        std::unique_ptr<SoundDecoder> decoder = SoundDecoder::Open(Content::Root() / clip.FilePath(), error);
        if (!decoder) {
            Log::Error("Audio clip '{}': {}", clip.Name(), error);
            entry.failed = true;
            return entry;
        }
        channels = decoder->Channels();
        frequency = decoder->Frequency();
        // At 44100 Hz the limit is 5 * 44100 = 220500 frames; a clip of exactly that length is
        // still decoded whole. This decoder served only to measure a longer one and is dropped.
        if (decoder->Frames() > std::llround(static_cast<double>(StreamLongerThan) * frequency)) {
            entry.streamed = true;
            return entry;
        }
        decoded.resize(static_cast<std::size_t>(decoder->Frames() * channels));
        // The count Read returns replaces the expected one, so a short read leaves no padding in
        // the buffer.
        frames = decoder->Read(decoded.data(), decoder->Frames());
        samples = decoded.data();
    }
    const AlPcm pcm = AlPcm::From(samples, frames, channels);
    alGetError();
    alGenBuffers(1, &entry.buffer);
    // OpenAL copies the data, so pcm and decoded may go out of scope afterwards.
    alBufferData(entry.buffer, pcm.format, pcm.samples.data(),
                 static_cast<ALsizei>(pcm.samples.size() * sizeof(std::int16_t)), frequency);
    if (alGetError() != AL_NO_ERROR) {
        Log::Error("Audio clip '{}' could not be handed to the sound device", clip.Name());
        alDeleteBuffers(1, &entry.buffer);
        // Zero tells the destructor that there is no buffer to delete.
        entry.buffer = 0;
        entry.failed = true;
    }
    return entry;
}

} // namespace engine::al
