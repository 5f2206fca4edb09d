#pragma once

#include "engine/core/JsonFwd.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <optional>
#include <vector>

namespace engine {

// Vectors and colours in scene and asset data are arrays of numbers: [x, y, z], [u, v], [r, g, b] or [r, g, b, a].
// Anything else gives no value, so the caller keeps its default.
std::optional<Vector3> JsonToVector3(const Json& value);
std::optional<Vector2> JsonToVector2(const Json& value);
std::optional<Color> JsonToColor(const Json& value);

// One field of an object, or the fallback when it is missing or malformed.
Vector3 ReadVector3(const Json& object, const char* key, Vector3 fallback);
Color ReadColor(const Json& object, const char* key, Color fallback);

// A list field; nothing when it is missing or any element is malformed, so a broken list never half-loads.
std::optional<std::vector<Vector3>> ReadVector3List(const Json& object, const char* key);
std::optional<std::vector<Vector2>> ReadVector2List(const Json& object, const char* key);
std::optional<std::vector<Color>> ReadColorList(const Json& object, const char* key);
std::optional<std::vector<int>> ReadIntList(const Json& object, const char* key);

} // namespace engine
