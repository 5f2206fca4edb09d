#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/math/AnimationCurve.h"
#include "presentation/sound/CarSoundPart.h"

#include <vector>

namespace Module::Audio {

// The exhaust's pops: armed by the brake or the throttle, fired when both let go at a ratio loud enough, then a pop
// loop plays for a fraction of a second (longer in a heavy slide or under braking). IsPlaying is one flag for every
// instance: true from the moment a pop loop is made until it is removed; the car's exhaust visuals show pops while
// it holds. Data: "masterVolume", "audioMixer", "pitchOffMultiplier", "mufflerOffVolCurve", "offPitchCurve",
// "offClips" (clip names), "playTime".
class MuffierPluckSound : public CarSoundLoopPart {
public:
    static constexpr const char* TypeName = "MuffierPluckSound";
    // Pop level below which no loop plays.
    static constexpr float Level = 0.03f;
    static inline bool IsPlaying = false;

    engine::Ref<engine::AudioMixerGroup> audioMixer;
    float pitchOffMultiplier = 1.0f;
    engine::AnimationCurve mufflerOffVolCurve;
    engine::AnimationCurve offPitchCurve;
    std::vector<engine::Ref<engine::AudioClip>> offClips;
    float playTime = 2.0f;
    float _playTime = 0.0f;
    engine::Ref<engine::AudioSource> offLoop;
    engine::Ref<engine::AudioSource> onLoop;
    float clipsValue = 0.0f;
    // 0 idle, 1 armed, 2 firing.
    int oneShotController = 0;
    bool alreadyDestroyed = false;
    bool destroyingOffLoop = false;
    bool destroyingOnloop = false;

    void SetDoppler() override;
    void OnUpdate() override;
    void DestroyAll(bool dontDestroyIfPlaying) override;

    void Deserialize(const engine::Json& data) override;

private:
    void Arm(float level);
    void Pop(float level);
    void MakeLoop(float level);
    void RemoveLoop();
};

} // namespace Module::Audio
