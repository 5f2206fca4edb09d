/*
 * Passes the game modes' audio requests on to the audio controller, looked up on each call;
 * without a controller both requests do nothing. Lobby music also has its clip loaded by name and
 * its mixer group chosen here before the controller is called.
 */
#include "presentation/services/PresentationModesServices.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/resources/Resources.h"
#include "presentation/audio/AudioController.h"
#include "ui/menus/IngameAssets.h"

namespace Module::Presentation {

void PresentationModesServices::PlayFinishAudio(bool positive) {
    if (Audio::AudioController* controller = Audio::AudioController::Instance()) {
        controller->PlayFinishAudio(positive);
    }
}

void PresentationModesServices::LobiMusic(const std::string& clip, const std::string& mixerGroup) {
    Audio::AudioController* controller = Audio::AudioController::Instance();
    // An empty clip name returns before the controller is touched, so it does not stop music that
    // is already playing.
    if (controller == nullptr || clip.empty()) {
        return;
    }
    // The race types name their music group; one the game's mixer lacks plays through the race scene's music.
    engine::AudioMixerGroup* group = UI::IngameAssets::Instance().audio.soundtrackMixer.Get();
    // The named group is searched for in the default group's own mixer, so without a default group
    // the name is not looked up and the controller receives a null group.
    if (group != nullptr && !mixerGroup.empty()) {
        if (engine::AudioMixerGroup* named = group->Mixer().FindGroup(mixerGroup)) {
            group = named;
        }
    }
    controller->LobiMusic(engine::Resources::Load<engine::AudioClip>(clip), group);
}

} // namespace Module::Presentation
