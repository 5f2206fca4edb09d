/*
 * Runs the podium scene from the end of a race to the loading of the menus. Activate() switches
 * the object on, looks up the parts that are not set, has the mode destroy the rival, places the
 * player's car, handles the confetti and asks the presentation service for the sequence.
 * OnAnimComplete() ends the scene, called back by the sequence or directly when none plays, and
 * LoadMenu() follows behind the letter boxes, or at once without a transition.
 */
#include "race/track/Podium.h"

#include "cars/controller/CarController.h"
#include "cars/services/GameManagerServices.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "race/flow/RaceEventModeSeam.h"
#include "race/flow/RaceModeSeam.h"
#include "race/racers/RacerPlayer.h"
#include "race/services/RaceHudServices.h"
#include "race/services/RacePresentationServices.h"
#include "ui/overlays/UITransition.h"

namespace Module::Core {

namespace {

bool ConfettiEarned() {
    // The cast gives null both for no mode at all and for a mode that is no event mode, so neither
    // earns confetti.
    auto* eventMode = dynamic_cast<RaceEventModeSeam*>(RaceModeSeam::current);
    return eventMode != nullptr && eventMode->ConfettiActive();
}

void LoadMenu() {
    GameManagerServices::Current().ChangeGamePhase(Phase::LOAD_MENU);
}

} // namespace

void Podium::Activate() {
    GetSceneObject().SetActive(true);
    FindParts();
    if (RaceModeSeam::current) {
        RaceModeSeam::current->DestroyRival();
    }
    if (RacerPlayer* player = RacerPlayer::Existing(); player && player->controller) {
        player->controller->SetPlayerForPodium(spawnpoint.Get());
    }
    PlayConfetti(ConfettiEarned());
    // The sequence may finish after the podium is gone, so the callback holds a Ref and tests it
    // instead of capturing this.
    const engine::Ref<Podium> self = this;
    const auto onComplete = [self] {
        if (self) {
            self->OnAnimComplete();
        }
    };
    if (!RacePresentationServices::Current().PlayPodiumSequence(GetSceneObject(), onComplete)) {
        OnAnimComplete();
        return;
    }
    engine::Tweens::DelayedCall(MusicDelay, [] { RacePresentationServices::Current().PodiumMusic(); });
}

void Podium::FindParts() {
    if (!spawnpoint) {
        for (engine::Transform* child : GetTransform().Children()) {
            if (child->GetSceneObject().Name() == SpawnpointName) {
                spawnpoint = child;
                break;
            }
        }
    }
    if (!confeti) {
        confeti = GetSceneObject().FindInChildren<engine::ParticleSystem>(true);
    }
}

void Podium::PlayConfetti(bool play) {
    if (!confeti) {
        return;
    }
    if (!play) {
        confeti->Stop();
        confeti->GetSceneObject().SetActive(false);
        return;
    }
    // The object goes on before Play(), as an earlier call with play false leaves it inactive.
    confeti->GetSceneObject().SetActive(true);
    confeti->Play();
    engine::Tweens::DelayedCall(ConfettiDuration, [particles = confeti] {
        if (particles) {
            particles->Stop();
        }
    });
}

void Podium::OnAnimComplete() {
    RaceHudServices::Current().CloseFinishMenu();
    UITransition* transition = UITransition::Instance();
    if (!transition) {
        LoadMenu();
        return;
    }
    transition->CoverLetterBoxes(LoadMenu, CoverDuration);
}

} // namespace Module::Core
