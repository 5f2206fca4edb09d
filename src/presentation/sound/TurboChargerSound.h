#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/math/AnimationCurve.h"
#include "presentation/sound/CarSoundPart.h"

namespace Module::Audio {

// The turbocharger: a whistle that follows the engine's high layer and the throttle (silent while the car
// crashes), and a blow-off when the throttle lifts, long above the threshold ratio, short below it or when a gear
// change lifts it. Data: "masterVolume", "audioMixer", "turboLoopClip", "pitchMultiplier", "chargerVolCurve",
// "shortShotClip", "longShotTreshold", "longShotClip", "oneShotVolCurve", "oneShotPitchCurve".
class TurboChargerSound : public CarSoundLoopPart {
public:
    static constexpr const char* TypeName = "TurboChargerSound";

    engine::Ref<engine::AudioMixerGroup> audioMixer;
    engine::Ref<engine::AudioClip> turboLoopClip;
    float pitchMultiplier = 1.52f;
    engine::AnimationCurve chargerVolCurve;
    engine::Ref<engine::AudioClip> shortShotClip;
    float longShotTreshold = 0.8f;
    engine::Ref<engine::AudioClip> longShotClip;
    engine::AnimationCurve oneShotVolCurve;
    engine::AnimationCurve oneShotPitchCurve;
    engine::Ref<engine::AudioSource> turboLoop;
    engine::Ref<engine::AudioSource> oneShot;
    int oneShotController = 0;

    void SetDoppler() override;
    void OnUpdate() override;
    void DestroyAll(bool dontDestroyIfPlaying) override;

    void Deserialize(const engine::Json& data) override;

private:
    void Whistle();
    void BlowOff();
    void Fire();
};

} // namespace Module::Audio
