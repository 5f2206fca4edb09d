#pragma once

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Texture.h"
#include "engine/resources/Asset.h"

#include <map>
#include <string_view>

namespace engine {

// Shader inputs by property id (Material::PropertyId). Headless, a material only keeps the values; the drawing back
// end reads them. Data ("<name>.json"): {"floats": {"_Alpha": 1}, "colors": {"_Color": [r, g, b, a]}}.
class Material : public Asset {
public:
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

    bool Deserialize(const Json& data) override;

private:
    std::map<int, float> floats;
    std::map<int, Color> colors;
    std::map<int, Ref<Texture>> textures;
    std::map<int, Matrix4x4> matrices;
};

} // namespace engine
