#include "data/settings/SaveFileDefaults.h"

bool SaveFileDefaults::Deserialize(const engine::Json& data) {
    encryptionPassword = engine::JsonValue(data, "encryptionPassword", encryptionPassword);
    return true;
}
