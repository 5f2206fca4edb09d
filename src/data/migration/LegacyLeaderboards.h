#pragma once

#include "data/records/Leaderboard.h"
#include "engine/storage/SaveFileSettings.h"

#include <cstdint>
#include <optional>
#include <string>

// The per-event leaderboard files of older versions, "scrs_{id}.es3" with the board under the key "s", plain or
// encrypted. Nothing writes them any more; the migration moves them into the event records.
class LegacyLeaderboards {
public:
    static constexpr const char* BoardKey = "s";

    // The file name, built from the event id alone.
    static std::string FileName(std::int32_t eventId);
    // The event's file in the data folder, plain, and encrypted under the save files' configured secret.
    static engine::SaveFileSettings PlainSettings(std::int32_t eventId);
    static engine::SaveFileSettings EncryptedSettings(std::int32_t eventId);
    // The plain file's board, else the encrypted file's; none when neither reads. Never throws.
    static std::optional<Leaderboard> Get(std::int32_t eventId);
    // Deletes the event's file when it exists.
    static void DeletePlain(std::int32_t eventId);
};
