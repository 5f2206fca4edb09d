#pragma once

#include "data/records/PlayerMessages.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <vector>

namespace Module::Online {

// The inbox's rules on the saved record (PlayerDB::Messages): arrival and revival of messages, their removal, the
// fetch of the backend's messages and the cloud-sync reminders. Nothing here saves; the next save writes it.
class PlayerMessages {
public:
    using Record = ::PlayerMessages;

    static constexpr const char* MessagesPath = "/Prod/messages.php";
    static constexpr int FetchTimeout = 4;
    static constexpr std::int64_t FetchSpacingSeconds = 43200;
    static constexpr std::int64_t ReminderSpacingSeconds = 7200;
    // A read message of a known identity comes back after this long, or after the short wait when it says so.
    static constexpr std::int64_t ReviveSeconds = 28800;
    static constexpr std::int64_t ReviveIgnoreReadSeconds = 900;
    // What one fetch takes of an answer.
    static constexpr std::size_t MaxFetchedMessages = 100;
    static constexpr std::size_t MaxSummaryUnits = 200;
    static constexpr std::size_t MaxBodyUnits = 4000;

    static int GetUnreadMessagesNum();
    static int GetMessagesNum();
    // The messages not deleted, in stored order; false when there is no stored message at all.
    static bool GetMessages(std::vector<::PlayerMessageData>& list);
    static void AddMessage(::PlayerMessageData newMessage);
    // Removes the first message of both values.
    static void DeleteFor(std::int32_t type, std::int32_t dataId);
    // Removes the first message of the type, and only that one.
    static void DeleteFor(std::int32_t type);
    // Notices leave the list; every other message is hidden.
    static void ClearAllMessages();
    // The backend's messages for this player, at most every 43,200 s.
    static engine::Task<void> FetchMessages();
    // The fitting cloud-sync reminder, when the rules allow one.
    static void SendSyncMessage();
    static void SendDiskFullWarning();

private:
    static Record& Box();
    // A message of a known identity arrived again.
    static void Revive(::PlayerMessageData& known);
    static void AddFetched(const std::string& answer);
};

} // namespace Module::Online
