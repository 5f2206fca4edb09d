#pragma once

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/render/Revision.h"
#include "engine/render/Texture.h"
#include "engine/resources/Asset.h"

#include <map>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Shader inputs by property id (Material::PropertyId). Headless, a material only keeps the values; the drawing back
// end reads them. Data ("<name>.json"): {"shader": "<name>", "renderQueue": 2000, "floats": {"_Alpha": 1},
// "colors": {"_Color": [r, g, b, a]}, "textures": {"_MainTex": "<image asset>", "_CubeMap": {"cubemap": "<cubemap
// asset>"}}, "textureScales": {"_MainTex": [x, y]}}.
class Material : public Asset {
public:
    // Render queues: lower draws first. Up to AlphaTest the queue is opaque (drawn near to far), above it
    // transparent (far to near).
    static constexpr int BackgroundQueue = 1000;
    static constexpr int GeometryQueue = 2000;
    static constexpr int AlphaTestQueue = 2450;
    static constexpr int TransparentQueue = 3000;
    static constexpr int OverlayQueue = 4000;

    // The same id for the same property name for the whole run (engine restarts included), so game code may cache it.
    static int PropertyId(std::string_view name);
    // The name an id was made for; empty for an id never handed out.
    static std::string PropertyName(int id);

    Material() = default;
    // A private copy with the same name and values and its own identity, as a renderer makes for itself.
    explicit Material(const Material& source);
    Material& operator=(const Material&) = delete;

    // A property counts once any value has been set for it.
    bool HasProperty(int id) const;
    bool HasProperty(std::string_view name) const;

    // Unset properties read as 0, black, null and the identity.
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const;
    void SetFloat(int id, float value);
    void SetFloat(std::string_view name, float value);
    Color GetColor(int id) const;
    Color GetColor(std::string_view name) const;
    void SetColor(int id, const Color& value);
    void SetColor(std::string_view name, const Color& value);
    Texture* GetTexture(int id) const;
    Texture* GetTexture(std::string_view name) const;
    void SetTexture(int id, Texture* value);
    void SetTexture(std::string_view name, Texture* value);
    Matrix4x4 GetMatrix(int id) const;
    Matrix4x4 GetMatrix(std::string_view name) const;
    void SetMatrix(int id, const Matrix4x4& value);
    void SetMatrix(std::string_view name, const Matrix4x4& value);

    // The tiling and offset of a texture slot ("_MainTex" repeated (4, 1) times), (1, 1) and (0, 0) unless set.
    Vector2 GetTextureScale(int id) const;
    Vector2 GetTextureScale(std::string_view name) const;
    void SetTextureScale(int id, const Vector2& value);
    void SetTextureScale(std::string_view name, const Vector2& value);
    Vector2 GetTextureOffset(int id) const;
    Vector2 GetTextureOffset(std::string_view name) const;
    void SetTextureOffset(int id, const Vector2& value);
    void SetTextureOffset(std::string_view name, const Vector2& value);
    // Every slot with a texture set, by ascending id.
    std::vector<std::pair<int, Texture*>> TextureSlots() const;

    // The shader program the drawing back end uses; empty for its default.
    const std::string& ShaderName() const { return shaderName; }
    void SetShaderName(std::string value);
    int RenderQueue() const { return renderQueue; }
    void SetRenderQueue(int value);
    bool IsTransparent() const { return renderQueue > AlphaTestQueue; }

    // Goes up with every change of a value, so a back end sends only changed materials again.
    std::uint64_t GetRevision() const { return revision.Value(); }

    bool Deserialize(const Json& data) override;

private:
    std::map<int, float> floats;
    std::map<int, Color> colors;
    std::map<int, Ref<Texture>> textures;
    std::map<int, Matrix4x4> matrices;
    std::map<int, Vector2> textureScales;
    std::map<int, Vector2> textureOffsets;
    std::string shaderName;
    int renderQueue = GeometryQueue;
    Revision revision;
};

} // namespace engine
