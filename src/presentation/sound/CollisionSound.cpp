/*
 * Turns a hit's strength into a single one-shot source. The strength is scaled by the master
 * volume, and the result decides whether anything sounds and which clip and pitch are used. One
 * slot holds the source, and a timed removal is set as soon as it is made.
 */
#include "presentation/sound/CollisionSound.h"

#include "engine/core/Json.h"
#include "presentation/sound/PlayerCarSounds.h"

namespace Module::Audio {

namespace {

constexpr float Inaudible = 0.05f;
constexpr float CrashPitch = 2.0f;

} // namespace

void CollisionSound::PlayCollisionSound(float volume) {
    if (!collisionClip) {
        return;
    }
    if (!SetCanPlay()) {
        DestroyAll();
        return;
    }
    // While the slot is held a new hit is dropped, not queued, however loud it is.
    if (collisionSound) {
        return;
    }
    const float level = _masterVolume * volume;
    // A hit of 0.08 under a master volume of 0.5 gives 0.04 and makes no source.
    if (level < Inaudible) {
        return;
    }
    const bool crash = level == 1.0f;
    engine::AudioClip* clip = crash ? crashClip.Get() : collisionClip.Get();
    const float pitch = crash ? CrashPitch : res->random.Range(0.5f, 2.0f);
    collisionSound = &Add(clip, level, pitch, false, audioMixer.Get());
    collisionSound->SetSpatialBlend(res->spatialBlend);
    RemoveAfter(collisionSound, collisionClip->Length(), RemovalTweenId);
}

void CollisionSound::DestroyAll() {
    RemoveIfStopped(collisionSound);
}

void CollisionSound::OnDisable() {
    Remove(collisionSound);
}

void CollisionSound::Deserialize(const engine::Json& data) {
    CarSoundPart::Deserialize(data);
    audioMixer = ReadGroup(data, "audioMixer");
    collisionClip = ReadClip(data, "collisionClip");
    crashClip = ReadClip(data, "crashClip");
}

} // namespace Module::Audio
