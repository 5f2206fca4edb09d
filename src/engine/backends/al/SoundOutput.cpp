/*
 * Opens the OpenAL device and falls back to a silent one with a warning when that fails, so the
 * caller gets a device object either way.
 */
#include "engine/backends/al/SoundOutput.h"

#include "engine/audio/NullAudioDevice.h"
#include "engine/backends/al/AlAudioDevice.h"
#include "engine/core/Log.h"

namespace engine::al {

std::shared_ptr<IAudioDevice> OpenSoundOutput() {
    std::string error;
    std::shared_ptr<AlAudioDevice> device = AlAudioDevice::Open(error);
    if (!device) {
        Log::Warning("No sound: {}; the game goes on silently", error);
        return std::make_shared<NullAudioDevice>();
    }
    Log::Info("Sound through {}", device->DeviceName());
    return device;
}

} // namespace engine::al
