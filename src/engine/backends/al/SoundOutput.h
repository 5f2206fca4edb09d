#pragma once

#include "engine/audio/IAudioDevice.h"

#include <memory>

namespace engine::al {

// The sound output of a session that wants sound: OpenAL Soft on the system's default device, or, when there is
// none or it will not start, the null device, said in one log line.
std::shared_ptr<IAudioDevice> OpenSoundOutput();

} // namespace engine::al
