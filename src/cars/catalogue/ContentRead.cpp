/*
 * Reads a 3-vector from catalogue JSON, all or nothing: a length other than 3 or one element that
 * is not a number gives back the whole fallback, so [1, 2] never yields a partly read vector.
 */
#include "cars/catalogue/ContentRead.h"

#include "engine/core/Json.h"

namespace Module::Cars::ContentRead {

engine::Vector3 Vector(const engine::Json& object, const char* key, engine::Vector3 fallback) {
    const engine::Json value = engine::JsonValue(object, key, engine::Json());
    if (!value.is_array() || value.size() != 3) {
        return fallback;
    }
    for (const engine::Json& number : value) {
        if (!number.is_number()) {
            return fallback;
        }
    }
    return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
}

} // namespace Module::Cars::ContentRead
