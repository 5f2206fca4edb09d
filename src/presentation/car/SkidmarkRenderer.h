#pragma once

#include "cars/presentation/SkidMarkSeam.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/render/Mesh.h"
#include "foundation/playerloop/PlayerLoopMono.h"

#include <memory>
#include <vector>

namespace engine {
class Material;
} // namespace engine

namespace Module::Cars {

// Every skid mark of the race as one dynamic mesh of quads: the wheels add points chained by index, each point that
// continues a chain adds a quad, points and quads live in fixed rings that overwrite the oldest, and the oldest part
// of the quad ring fades out. Built anew each time it is enabled; nothing is allocated per mark.
// Data: {"runOnSkid", "pressureBoost", "maxMarks", "minDistance", "groundOffset", "textureOffsetY", "fadeOutRange",
// "material"}.
class SkidmarkRenderer : public OstrelLib::PlayerLoop::PlayerLoopMono,
                         public OstrelLib::PlayerLoop::ILateUpdate,
                         public SkidMarkSeam {
public:
    static constexpr const char* TypeName = "SkidmarkRenderer";

    // The pressure curve's exponent, kept for the last bias.
    struct BiasLerpContext {
        float lastBias = -1.0f;
        float lastExponent = 0.0f;
    };

    struct MarkPoint {
        engine::Vector3 pos;
        engine::Vector3 normal;
        engine::Vector4 tangent;
        engine::Vector3 posl;
        engine::Vector3 posr;
        float intensity = 0.0f;
        int lastIndex = -1;
    };

    bool runOnSkid = false;
    float pressureBoost = 0.0f;
    int maxMarks = 1024;
    float minDistance = 0.1f;
    float groundOffset = 0.02f;
    float textureOffsetY = 0.05f;
    float fadeOutRange = 0.5f;
    engine::Ref<engine::Material> material;

    // The race scene's renderer; null without one.
    static SkidmarkRenderer* Instance() { return instance.Get(); }

    static float BiasWithContext(float x, float bias, BiasLerpContext& context);
    static float BiasedLerp(float x, float bias, BiasLerpContext& context);

    int AddMark(const engine::Vector3& pos, const engine::Vector3& normal, float pressureRatio, float skidRatio,
                float width, int lastIndex) override;
    void ChangeRoad(const RoadSurface& surface) override;
    void Clear();
    void OnLateUpdate() override;

    const engine::Mesh* MarksMesh() const { return mesh.get(); }
    int MarkCount() const { return markCount; }
    int SegmentCount() const { return segmentCount; }

    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Build();
    void AddSegment(const MarkPoint& first, const MarkPoint& second);
    void Fade();
    bool Live() const;

    static inline engine::Ref<SkidmarkRenderer> instance;

    int markCount = 0;
    int markArraySize = 0;
    std::vector<MarkPoint> markPoints;
    BiasLerpContext biasContext;
    bool segmentsUpdated = false;
    int segmentCount = 0;
    int segmentArraySize = 0;
    std::unique_ptr<engine::Mesh> mesh;
    std::vector<engine::Vector3> vertices;
    std::vector<engine::Vector3> normals;
    std::vector<engine::Vector4> tangents;
    std::vector<engine::Color> colors;
    std::vector<engine::Vector2> uvs;
    std::vector<int> triangles;
    std::vector<engine::Vector2> values;
};

} // namespace Module::Cars
