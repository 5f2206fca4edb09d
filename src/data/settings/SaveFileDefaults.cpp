/*
 * Reads the password from JSON; an absent key leaves the current value standing.
 */
#include "data/settings/SaveFileDefaults.h"

#include "engine/core/Json.h"

bool SaveFileDefaults::Deserialize(const engine::Json& data) {
    encryptionPassword = engine::JsonValue(data, "encryptionPassword", encryptionPassword);
    return true;
}
