/*
 * Moves a car along its tutorial recording on the fixed step. OnEnable picks the recording and
 * hands its lists to the base class, and OnFixedUpdate advances it until complete is set. The game
 * phase ends it: a skip jumps to the last snapshot, the lesson's start lets it run on for the
 * delay, and both then destroy this component.
 */
#include "hud/tutorial/Replayer.h"

#include "cars/controller/CarController.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "engine/tasks/Awaiters.h"
#include "engine/tasks/CancellationToken.h"
#include "hud/tutorial/Settings.h"
#include "race/flow/GameManager.h"

namespace Module::Tutorial {

void Replayer::OnEnable() {
    TakeOverCar();
    const Cars::CarController* driven = Car();
    const Settings& settings = Settings::Instance();
    // Without a car the rival's recording is chosen, as for any car that is not the player's.
    sequence = driven && driven->IsPlayer() ? settings.playerSnaphots.Get() : settings.rivalSnapshots.Get();
    if (const Replay::SnapshotSequence* played = sequence.Get()) {
        Begin(played->snapshots, played->times);
    }
    SnapshotReplayer::OnEnable();
    Core::GameManager::OnGamePhaseChanged.Add(this, &Replayer::OnGamePhaseChanged);
}

void Replayer::OnDisable() {
    SnapshotReplayer::OnDisable();
    Core::GameManager::OnGamePhaseChanged.Remove(this, &Replayer::OnGamePhaseChanged);
}

void Replayer::OnFixedUpdate() {
    if (!sequence || complete) {
        return;
    }
    Advance();
}

void Replayer::OnGamePhaseChanged(Core::Phase phase) {
    if (phase == Core::Phase::TUTORIAL_CINEMATIC_SKIP) {
        Skip();
        DestroyLater(false).Forget();
    } else if (phase == Core::Phase::CONTROLS_TUTORIAL_START) {
        DestroyLater(true).Forget();
    }
}

void Replayer::Skip() {
    if (snapshots.empty()) {
        return;
    }
    // The updates go first, so no later step moves the car off the final snapshot.
    DisposeFixedUpdate();
    DisposeUpdate();
    complete = true;
    ApplySnapshot(snapshots.back());
    if (Cars::CarController* driven = Car()) {
        if (engine::RigidBody* body = driven->Rigid.Get()) {
            // Cleared after the car is placed, so leftover speed does not carry it on.
            body->SetVelocity({});
            body->SetAngularVelocity({});
        }
    }
}

engine::Task<void> Replayer::DestroyLater(bool completeFirst) {
    try {
        co_await engine::DelayMs(DestroyDelayMs, engine::DelayType::Unscaled, GetCancellationTokenOnDestroy());
    } catch (const engine::OperationCanceledException&) {
        co_return;
    }
    if (completeFirst) {
        complete = true;
    }
    // Both phases can start a wait of their own; this keeps the later one from destroying a
    // component that is already disabled.
    if (IsActiveAndEnabled()) {
        engine::Destroy(this);
    }
}

} // namespace Module::Tutorial
