/*
 * Finds an event's old leaderboard by trying the same file name first as plain and then as
 * encrypted data. A failed read becomes an empty result, which is what lets the second attempt
 * follow the first.
 */
#include "data/migration/LegacyLeaderboards.h"

#include "data/settings/SaveFileDefaults.h"
#include "engine/core/Log.h"
#include "engine/storage/SaveFileStore.h"

#include <exception>

namespace {

// An absent file is silent, while one that does not read leaves a warning, so an encrypted file
// can log one before its second attempt succeeds.
std::optional<Leaderboard> Read(const engine::SaveFileSettings& settings) {
    try {
        engine::SaveFileStore file(settings);
        if (!file.FileExists()) {
            return std::nullopt;
        }
        return file.Load<Leaderboard>(LegacyLeaderboards::BoardKey).value;
    } catch (const std::exception& error) {
        engine::Log::Warning("The old leaderboard {} did not read: {}", settings.fileName, error.what());
        return std::nullopt;
    }
}

} // namespace

std::string LegacyLeaderboards::FileName(std::int32_t eventId) {
    return "scrs_" + std::to_string(eventId) + ".es3";
}

engine::SaveFileSettings LegacyLeaderboards::PlainSettings(std::int32_t eventId) {
    return {FileName(eventId), false, ""};
}

engine::SaveFileSettings LegacyLeaderboards::EncryptedSettings(std::int32_t eventId) {
    return {FileName(eventId), true, SaveFileDefaults::Instance().encryptionPassword};
}

std::optional<Leaderboard> LegacyLeaderboards::Get(std::int32_t eventId) {
    if (std::optional<Leaderboard> plain = Read(PlainSettings(eventId))) {
        return plain;
    }
    return Read(EncryptedSettings(eventId));
}

void LegacyLeaderboards::DeletePlain(std::int32_t eventId) {
    // Both settings carry the same file name, so the plain ones are enough here and no password is
    // needed.
    engine::SaveFileStore file(PlainSettings(eventId));
    if (file.FileExists()) {
        file.DeleteFile();
    }
}
