#pragma once

#include "engine/core/Component.h"
#include "engine/core/Json.h"
#include "ui/sound/PlaySoundTrigger.h"
#include "ui/sound/UISound.h"

namespace Module::UI {

// Plays its sound hook of context MType when its object is enabled, started, disabled or destroyed, as the hook's
// trigger says. Data: {"sound": <UISound>}.
template <typename MType> class UISoundTrigger : public engine::Component {
public:
    UISound<MType> sound;

    void Deserialize(const engine::Json& data) override {
        if (data.is_object() && data.contains("sound")) {
            sound.Read(data["sound"]);
        }
    }

protected:
    // What a matching moment plays.
    virtual void PlayTriggered() { sound.Play(); }

    void OnEnable() override { PlayOn(PlaySoundTrigger::OnEnabled); }
    void OnStart() override { PlayOn(PlaySoundTrigger::OnStart); }
    void OnDisable() override { PlayOn(PlaySoundTrigger::OnDisabled); }
    void OnDestroy() override { PlayOn(PlaySoundTrigger::OnDestroyed); }

private:
    void PlayOn(PlaySoundTrigger moment) {
        if (sound.Trigger() == moment) {
            PlayTriggered();
        }
    }
};

} // namespace Module::UI
