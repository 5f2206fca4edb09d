#pragma once

#include "engine/core/JsonFwd.h"
#include "engine/math/Vector3.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Module::Cars {

// One backdrop of the garage stage; the player selects one (the garage record's garageEnvId). Textures, cubemap
// and effect are asset names.
class GarageEnvironment {
public:
    // Where the optional particle effect is attached.
    enum class ParticleParent : std::uint8_t { Camera = 0, Environment = 1 };
    static constexpr std::array<std::string_view, 2> ParticleParentNames{"Camera", "Environment"};

    int id = 0;
    std::string buttonSpritename;
    // Placement of the backdrop sphere.
    engine::Vector3 HDRI_position{0.0f, 1.3f, 0.0f};
    engine::Vector3 HDRI_scale{1.0f, 0.8f, 1.0f};
    // Clip plane offset of the floor reflection.
    float reflectNearClipOffset = 0.1f;
    std::string particle;
    ParticleParent particleParent = ParticleParent::Camera;
    std::string ground_DiffuseTex;
    std::string ground_MaskTex;
    std::string HDRI_MainTex;
    std::string HDRI_BlurTex;
    // Also given to the player car for its reflections.
    std::string cubemap;

    // It is the player's selected environment.
    bool IsCurrent() const;
    // Selects it; the caller saves.
    void SetCurrent() const;

    friend void from_json(const engine::Json& json, GarageEnvironment& environment);
};

} // namespace Module::Cars
