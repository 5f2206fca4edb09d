#pragma once

#include "engine/audio/IAudioDevice.h"
#include "engine/backends/al/AlStream.h"
#include "engine/device/Application.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine::al {

// The engine's voices heard through OpenAL Soft. The engine decides gain, pitch, timing and position; this plays
// each listed voice on a source of its own from the clip's samples (or its file, decoded once; a long file is
// streamed), started at the voice's clip time (from the beginning when it began since the last update), and stops
// voices that are no longer listed. While the application
// is paused (minimised) every source holds where it is.
class AlAudioDevice : public IAudioDevice {
public:
    // Clips longer than this, read from a file, are streamed rather than decoded whole.
    static constexpr float StreamLongerThan = 5.0f;
    // The highest gain a source is played at.
    static constexpr float MaxGain = 4.0f;
    // How far into its clip a voice heard at the first update may be and still start from the beginning.
    static constexpr double FirstUpdateWindow = 0.1;
    // The longest the output waits for its sounds to end as it closes.
    static constexpr std::chrono::milliseconds DrainLimit{1500};

    // The system's default output, or null with the reason when there is none or it cannot start.
    static std::unique_ptr<AlAudioDevice> Open(std::string& error);
    ~AlAudioDevice() override;
    AlAudioDevice(const AlAudioDevice&) = delete;
    AlAudioDevice& operator=(const AlAudioDevice&) = delete;

    void Update(const std::vector<AudioVoice>& voices, double dspTime) override;
    // Holds every source where it is (and starts none) until resumed.
    void SetPaused(bool value);

    std::string DeviceName() const;
    // Voices playing on sources now, and how many of them are streamed.
    std::size_t PlayingVoices() const { return playing.size(); }
    std::size_t StreamedVoices() const;

private:
    struct Playing {
        ALuint source = 0;
        std::unique_ptr<AlStream> stream;
        std::uint64_t lastUpdate = 0;
    };
    struct ClipBuffer {
        ALuint buffer = 0;
        bool streamed = false;
        bool failed = false;
    };

    AlAudioDevice() = default;
    // Waits, as the output closes, for the sounds still playing to end, so a short one played in a run's last frames
    // is heard whole; a loop, a stream or anything still playing after DrainLimit is cut.
    void WaitForShortSounds() const;
    bool Start(const AudioVoice& voice, double startedWithin, Playing& into);
    void Apply(const AudioVoice& voice, const Playing& target) const;
    void Stop(Playing& voice);
    const ClipBuffer& BufferFor(const AudioClip& clip);
    bool CheckConnected();

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool paused = false;
    bool canTellDisconnect = false;
    bool lost = false;
    std::unordered_map<std::uint64_t, Playing> playing;
    std::unordered_map<int, ClipBuffer> buffers;
    std::uint64_t updateCount = 0;
    // The audio clock at the last update; negative before the first.
    double lastDspTime = -1.0;
    Application::HandlerId pauseHandler = 0;
};

} // namespace engine::al
