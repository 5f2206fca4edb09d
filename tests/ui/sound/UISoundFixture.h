#pragma once

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/render/Camera.h"
#include "ui/menus/MenuFixture.h"

#include <algorithm>
#include <memory>
#include <string>

// The menu test's scene with its audio listener on the main camera and the named UI clips, heard by a null device.
class UISoundFixture : public menu_testing::MenuTest {
protected:
    void SetUpSound(std::initializer_list<const char*> clips) {
        device = std::make_shared<engine::NullAudioDevice>();
        engine::AudioSystem::SetDevice(device);
        engine::SceneObject& camera = engine::SceneObject::Create("Main Camera");
        camera.SetTag(engine::Camera::MainCameraTag);
        camera.AddComponent<engine::AudioListener>();
        for (const char* name : clips) {
            engine::Resources::Adopt<engine::AudioClip>(name, std::make_unique<engine::AudioClip>(name, 0.5f));
        }
    }

    // Voices of the clip started so far.
    int Started(const std::string& clip) const {
        const auto& started = device->StartedVoices();
        return static_cast<int>(
            std::count_if(started.begin(), started.end(), [&](const auto& voice) { return voice.clip == clip; }));
    }

    std::shared_ptr<engine::NullAudioDevice> device;
};
