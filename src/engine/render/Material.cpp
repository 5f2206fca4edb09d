/*
 * Stores shader inputs in one map per kind of value, keyed by integer ids from a name table that
 * all materials share. Overloads taking a name resolve it with PropertyId and hand over to the id
 * overloads. Setters write the map and bump the revision, while getters return a fixed default for
 * an unset id. Deserialize feeds its entries through the same setters, so an unusable entry costs
 * a warning and not the whole material.
 */
#include "engine/render/Material.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/render/Cubemap.h"
#include "engine/render/JsonVectors.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"

#include <mutex>
#include <vector>

namespace engine {

namespace {

// An id is the index of its name in names, and ids maps the other way, so both must grow together
// under the mutex. The transparent comparator lets a string_view be looked up without building a
// string.
struct PropertyTable {
    std::mutex mutex;
    std::map<std::string, int, std::less<>> ids;
    std::vector<std::string> names;
};

PropertyTable& Table() {
    // Built on first use, which C++ makes thread-safe, and never emptied, so ids stay valid until
    // the process ends.
    static PropertyTable table;
    return table;
}

// Uses find and not operator[], so reading an unset property adds no entry and HasProperty stays
// false for it.
template <typename T> T ValueOr(const std::map<int, T>& values, int id, T fallback) {
    auto it = values.find(id);
    return it == values.end() ? fallback : it->second;
}

// Calls read(id, value) for each entry of an object field; reports entries it cannot use.
template <typename Read> void ReadEntries(const Json& data, const char* key, const std::string& material, Read read) {
    auto field = data.find(key);
    if (field == data.end()) {
        return;
    }
    if (!field->is_object()) {
        Log::Warning("Material '{}': \"{}\" is not an object; ignored", material, key);
        return;
    }
    for (const auto& [name, value] : field->items()) {
        // The name gets its id before the value is checked, so even an ignored entry takes a place
        // in the table.
        if (!read(Material::PropertyId(name), value)) {
            Log::Warning("Material '{}': property '{}' has an unusable value; ignored", material, name);
        }
    }
}

// An image by asset name, or {"cubemap": "<asset name>"}.
Texture* LoadTexture(const Json& value) {
    // The JSON type picks the asset class: a plain string loads a Texture2D, anything else is
    // searched for a "cubemap" name. Null tells the caller that the entry is unusable.
    if (value.is_string()) {
        return Resources::Load<Texture2D>(value.get<std::string>());
    }
    const std::string cubemap = JsonValue<std::string>(value, "cubemap", "");
    return cubemap.empty() ? nullptr : Resources::Load<Cubemap>(cubemap);
}

} // namespace

// The maps are copied but the textures they refer to are shared, not duplicated. The revision is
// left out and starts afresh, since the copy is a separate object. A new value field has to be
// added to this list, or copies will silently lose it.
Material::Material(const Material& source)
    : floats(source.floats), colors(source.colors), textures(source.textures), matrices(source.matrices),
      textureScales(source.textureScales), textureOffsets(source.textureOffsets), shaderName(source.shaderName),
      renderQueue(source.renderQueue) {
    SetName(source.Name());
}

// Texture scales and offsets do not count as properties, so setting only a tiling leaves this
// false. A texture slot set to null does count, because its entry exists.
bool Material::HasProperty(int id) const {
    return floats.contains(id) || colors.contains(id) || textures.contains(id) || matrices.contains(id);
}
// Asking by name registers an unknown name in the table, though not in this material.
bool Material::HasProperty(std::string_view name) const {
    return HasProperty(Material::PropertyId(name));
}

float Material::GetFloat(int id) const {
    return ValueOr(floats, id, 0.0f);
}
float Material::GetFloat(std::string_view name) const {
    return GetFloat(Material::PropertyId(name));
}
// The revision goes up even when the value is the same, so repeating a set makes the material look
// changed again.
void Material::SetFloat(int id, float value) {
    floats[id] = value;
    revision.Bump();
}
void Material::SetFloat(std::string_view name, float value) {
    SetFloat(Material::PropertyId(name), value);
}

Color Material::GetColor(int id) const {
    return ValueOr(colors, id, Color::Black());
}
Color Material::GetColor(std::string_view name) const {
    return GetColor(Material::PropertyId(name));
}
void Material::SetColor(int id, const Color& value) {
    colors[id] = value;
    revision.Bump();
}
void Material::SetColor(std::string_view name, const Color& value) {
    SetColor(Material::PropertyId(name), value);
}

Texture* Material::GetTexture(int id) const {
    return ValueOr(textures, id, Ref<Texture>{}).Get();
}
Texture* Material::GetTexture(std::string_view name) const {
    return GetTexture(Material::PropertyId(name));
}
// Null keeps the slot's entry but empties it: GetTexture then gives null and TextureSlots skips
// it.
void Material::SetTexture(int id, Texture* value) {
    textures[id] = value;
    revision.Bump();
}
void Material::SetTexture(std::string_view name, Texture* value) {
    SetTexture(Material::PropertyId(name), value);
}

Matrix4x4 Material::GetMatrix(int id) const {
    return ValueOr(matrices, id, Matrix4x4::Identity());
}
Matrix4x4 Material::GetMatrix(std::string_view name) const {
    return GetMatrix(Material::PropertyId(name));
}
void Material::SetMatrix(int id, const Matrix4x4& value) {
    matrices[id] = value;
    revision.Bump();
}
void Material::SetMatrix(std::string_view name, const Matrix4x4& value) {
    SetMatrix(Material::PropertyId(name), value);
}

Vector2 Material::GetTextureScale(int id) const {
    // A scale of (1, 1) leaves the texture coordinates as they are; a zero default would collapse
    // them to one point.
    return ValueOr(textureScales, id, Vector2{1.0f, 1.0f});
}
Vector2 Material::GetTextureScale(std::string_view name) const {
    return GetTextureScale(Material::PropertyId(name));
}
void Material::SetTextureScale(int id, const Vector2& value) {
    textureScales[id] = value;
    revision.Bump();
}
void Material::SetTextureScale(std::string_view name, const Vector2& value) {
    SetTextureScale(Material::PropertyId(name), value);
}

Vector2 Material::GetTextureOffset(int id) const {
    return ValueOr(textureOffsets, id, Vector2{});
}
Vector2 Material::GetTextureOffset(std::string_view name) const {
    return GetTextureOffset(Material::PropertyId(name));
}
void Material::SetTextureOffset(int id, const Vector2& value) {
    textureOffsets[id] = value;
    revision.Bump();
}
void Material::SetTextureOffset(std::string_view name, const Vector2& value) {
    SetTextureOffset(Material::PropertyId(name), value);
}

std::vector<std::pair<int, Texture*>> Material::TextureSlots() const {
    std::vector<std::pair<int, Texture*>> slots;
    // The map iterates by ascending key, which gives the promised order without sorting.
    for (const auto& [id, texture] : textures) {
        if (Texture* live = texture.Get()) {
            slots.emplace_back(id, live);
        }
    }
    return slots;
}

void Material::SetShaderName(std::string value) {
    shaderName = std::move(value);
    revision.Bump();
}

void Material::SetRenderQueue(int value) {
    renderQueue = value;
    revision.Bump();
}

// Values are laid over those already set, and properties the data does not mention keep theirs.
// Only data that is not an object fails the load.
bool Material::Deserialize(const Json& data) {
    if (!data.is_object()) {
        return false;
    }
    ReadEntries(data, "floats", Name(), [this](int id, const Json& value) {
        if (!value.is_number()) {
            return false;
        }
        SetFloat(id, value.get<float>());
        return true;
    });
    ReadEntries(data, "colors", Name(), [this](int id, const Json& value) {
        auto color = JsonToColor(value);
        if (color) {
            SetColor(id, *color);
        }
        return color.has_value();
    });
    ReadEntries(data, "textures", Name(), [this](int id, const Json& value) {
        // A texture that cannot be loaded leaves the slot as it was, and returning false makes
        // ReadEntries log the warning.
        Texture* texture = LoadTexture(value);
        if (texture) {
            SetTexture(id, texture);
        }
        return texture != nullptr;
    });
    ReadEntries(data, "textureScales", Name(), [this](int id, const Json& value) {
        auto scale = JsonToVector2(value);
        if (scale) {
            SetTextureScale(id, *scale);
        }
        return scale.has_value();
    });
    shaderName = JsonValue<std::string>(data, "shader", shaderName);
    renderQueue = JsonValue(data, "renderQueue", renderQueue);
    return true;
}

// Lookup and insertion happen under one lock, so two threads asking for the same new name get the
// same id. In an empty table the first name gets 0 and the next new one 1; asking for the first
// again returns 0.
int Material::PropertyId(std::string_view name) {
    PropertyTable& table = Table();
    std::lock_guard lock(table.mutex);
    if (auto it = table.ids.find(name); it != table.ids.end()) {
        return it->second;
    }
    const int id = static_cast<int>(table.names.size());
    table.names.emplace_back(name);
    table.ids.emplace(std::string(name), id);
    return id;
}

// Returns a copy, because a reference could dangle once the lock is released and another thread
// makes names reallocate.
std::string Material::PropertyName(int id) {
    PropertyTable& table = Table();
    std::lock_guard lock(table.mutex);
    return id >= 0 && id < static_cast<int>(table.names.size()) ? table.names[static_cast<std::size_t>(id)]
                                                                : std::string{};
}

} // namespace engine
