/*
 * Turns JSON number arrays into vectors, colours and lists of them. The fixed-size converters
 * share Numbers, which checks length and element types; the field readers find their key through
 * Field and then convert. Malformed input comes back as no value or the caller's fallback, never
 * as a partly filled result.
 */
#include "engine/render/JsonVectors.h"

#include "engine/core/Json.h"

#include <array>

namespace engine {

namespace {

// The numbers of an array of min..max numbers, padded with fill.
template <std::size_t Max>
std::optional<std::array<float, Max>> Numbers(const Json& value, std::size_t min, float fill) {
    // The upper limit also keeps the loop below inside the fixed-size array.
    if (!value.is_array() || value.size() < min || value.size() > Max) {
        return std::nullopt;
    }
    std::array<float, Max> numbers;
    numbers.fill(fill);
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number()) {
            return std::nullopt;
        }
        numbers[i] = value[i].get<float>();
    }
    return numbers;
}

// Null for a missing key or a non-object. The pointer refers into the caller's JSON, so it is good
// only while that lives unchanged.
const Json* Field(const Json& object, const char* key) {
    if (!object.is_object()) {
        return nullptr;
    }
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// One element that fails to convert discards the whole list. An empty array is valid and gives an
// empty list, which callers can tell apart from a missing field.
template <typename T, typename Convert>
std::optional<std::vector<T>> ReadList(const Json& object, const char* key, Convert convert) {
    const Json* list = Field(object, key);
    if (!list || !list->is_array()) {
        return std::nullopt;
    }
    std::vector<T> values;
    values.reserve(list->size());
    for (const Json& element : *list) {
        auto value = convert(element);
        if (!value) {
            return std::nullopt;
        }
        values.push_back(*value);
    }
    return values;
}

} // namespace

std::optional<Vector3> JsonToVector3(const Json& value) {
    auto n = Numbers<3>(value, 3, 0.0f);
    return n ? std::optional<Vector3>(Vector3{(*n)[0], (*n)[1], (*n)[2]}) : std::nullopt;
}

std::optional<Vector2> JsonToVector2(const Json& value) {
    auto n = Numbers<2>(value, 2, 0.0f);
    return n ? std::optional<Vector2>(Vector2{(*n)[0], (*n)[1]}) : std::nullopt;
}

std::optional<Color> JsonToColor(const Json& value) {
    // Three numbers are enough, and the fill of 1 becomes the alpha: [1, 0, 0] reads as (1, 0, 0,
    // 1).
    auto n = Numbers<4>(value, 3, 1.0f);
    return n ? std::optional<Color>(Color{(*n)[0], (*n)[1], (*n)[2], (*n)[3]}) : std::nullopt;
}

Vector3 ReadVector3(const Json& object, const char* key, Vector3 fallback) {
    const Json* field = Field(object, key);
    return field ? JsonToVector3(*field).value_or(fallback) : fallback;
}

Color ReadColor(const Json& object, const char* key, Color fallback) {
    const Json* field = Field(object, key);
    return field ? JsonToColor(*field).value_or(fallback) : fallback;
}

std::optional<std::vector<Vector3>> ReadVector3List(const Json& object, const char* key) {
    return ReadList<Vector3>(object, key, JsonToVector3);
}

std::optional<std::vector<Vector2>> ReadVector2List(const Json& object, const char* key) {
    return ReadList<Vector2>(object, key, JsonToVector2);
}

std::optional<std::vector<Color>> ReadColorList(const Json& object, const char* key) {
    return ReadList<Color>(object, key, JsonToColor);
}

std::optional<std::vector<int>> ReadIntList(const Json& object, const char* key) {
    // Only integer JSON numbers pass, so 2.0 makes the list malformed instead of being truncated
    // to an index.
    return ReadList<int>(object, key, [](const Json& element) {
        return element.is_number_integer() ? std::optional<int>(element.get<int>()) : std::nullopt;
    });
}

} // namespace engine
