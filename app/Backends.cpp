/*
 * Hands freshly made null objects to the platform, render and audio systems through their static
 * setters; a later call replaces whatever back ends those systems then hold.
 */
#include "Backends.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/platform/NullPlatform.h"
#include "engine/platform/Platform.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"

#include <memory>

void InstallNullBackends() {
    engine::Platform::SetBackend(std::make_shared<engine::NullPlatform>());
    engine::RenderSystem::SetBackend(std::make_shared<engine::NullRenderBackend>());
    engine::AudioSystem::SetDevice(std::make_shared<engine::NullAudioDevice>());
}
