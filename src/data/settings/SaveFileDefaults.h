#pragma once

#include "foundation/resources/Resource.h"

#include <string>

// The save-file settings that are not the game's options: the secret the encrypted save files are written under.
// Kept in the "SaveFileDefaults" asset so it is configuration, not code; it is never written to a log.
class SaveFileDefaults : public OstrelLib::ResourceSingleton::Resource<SaveFileDefaults> {
public:
    static constexpr const char* assetName = "SaveFileDefaults";

    // Empty when the asset is missing: the encrypted store then refuses to read or write rather than store the
    // player's data in clear.
    std::string encryptionPassword;

    bool Deserialize(const engine::Json& data) override;
};
