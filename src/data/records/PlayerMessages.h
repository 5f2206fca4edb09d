/*
 * Holds the inbox as a plain list whose entries carry their own deleted flag, so the visible count
 * comes from a scan and is not stored.
 */
#pragma once

#include "data/records/PlayerMessageData.h"
#include "engine/core/JsonFwd.h"

#include <cstdint>
#include <vector>

// The player's inbox, in order of arrival.
struct PlayerMessages {
    std::int64_t lastMsgFetch = 0;
    std::int64_t lastProfileMsgSent = 0;
    std::vector<PlayerMessageData> messages;

    // The messages not marked deleted.
    int GetMessagesNum() const {
        int count = 0;
        for (const PlayerMessageData& message : messages) {
            // Three messages with one marked deleted give 2; an empty inbox gives 0.
            count += message.deleted ? 0 : 1;
        }
        return count;
    }

    // Self can be a const or a mutable record, so one field list fits both.
    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("lastMsgFetch", self.lastMsgFetch);
        visit("lastProfileMsgSent", self.lastProfileMsgSent);
        visit("messages", self.messages);
    }
    friend void to_json(engine::Json& json, const PlayerMessages& record);
    friend void from_json(const engine::Json& json, PlayerMessages& record);
};
