/*
 * Applies the inbox rules to the record held by PlayerDB. Messages made by the game and messages
 * fetched from the backend both enter through AddMessage, which either appends them or decides
 * whether a known one comes back. Fetches and sync reminders are spaced by times kept in the same
 * record, so the waits last as long as the record does. Callers that list or count messages have
 * to allow for hidden ones, which stay stored with deleted set.
 */
#include "online/inbox/PlayerMessages.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerProfileData.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Utf16Text.h"
#include "foundation/net/RequestUtil.h"
#include "foundation/time/UTCTime.h"
#include "online/backend/CloudJson.h"
#include "online/backend/OstrelCloud.h"
#include "online/inbox/PlayerMessageData.h"

#include <algorithm>
#include <exception>

namespace Module::Online {

namespace {

// A fetched message within the bounds the inbox shows.
bool Acceptable(const ::PlayerMessageData& message) {
    // Both bounds are inclusive and counted in UTF-16 units: a summary of 200 units passes, one of
    // 201 is dropped.
    return engine::Utf16Text::Length(message.summary) <= PlayerMessages::MaxSummaryUnits &&
           engine::Utf16Text::Length(message.msg) <= PlayerMessages::MaxBodyUnits;
}

struct FetchedMessage {
    ::PlayerMessageData message;
    // Passes the visitor straight on to the message's own fields, so an item is read flat and not
    // under a nested name.
    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        ::PlayerMessageData::Fields(self.message, visit);
    }
};

} // namespace

PlayerMessages::Record& PlayerMessages::Box() {
    return PlayerDB::Messages();
}

int PlayerMessages::GetUnreadMessagesNum() {
    const auto& messages = Box().messages;
    return static_cast<int>(std::count_if(messages.begin(), messages.end(), [](const auto& message) {
        return message.readDate == 0 && !message.deleted;
    }));
}

int PlayerMessages::GetMessagesNum() {
    return Box().GetMessagesNum();
}

bool PlayerMessages::GetMessages(std::vector<::PlayerMessageData>& list) {
    list.clear();
    for (const auto& message : Box().messages) {
        if (!message.deleted) {
            list.push_back(message);
        }
    }
    // Tells whether anything is stored, not whether the list has entries: with hidden messages
    // only, it returns true and an empty list.
    return !Box().messages.empty();
}

// Only the state changes. The stored texts stay, so new wording under a known identity is not
// taken over.
void PlayerMessages::Revive(::PlayerMessageData& known) {
    known.deleted = false;
    known.readDate = 0;
    known.receiveDate = UTCTime::Time();
}

void PlayerMessages::AddMessage(::PlayerMessageData newMessage) {
    // A message without a summary is dropped before any lookup, and no listener is told.
    if (newMessage.summary.empty()) {
        return;
    }
    auto& messages = Box().messages;
    const auto known = std::find_if(messages.begin(), messages.end(), [&](const auto& message) {
        return message.type == newMessage.type && message.dataId == newMessage.dataId;
    });
    if (known == messages.end()) {
        messages.push_back(std::move(newMessage));
        PlayerDB::OnMessageReceived();
        return;
    }
    // For an unread message this is the whole clock value, which does no harm because readDate ==
    // 0 already decides the case below.
    const std::int64_t sinceRead = UTCTime::Time() - known->readDate;
    // An unread match is always renewed, which also brings back one hidden without being read. A
    // message read 1,000 s ago returns if it has ignoreRead (900 s), otherwise only once 28,800 s
    // have passed; until then it stays as it is, hidden or not.
    if (known->readDate == 0 || (known->ignoreRead && sinceRead >= ReviveIgnoreReadSeconds) ||
        sinceRead >= ReviveSeconds) {
        Revive(*known);
    }
    // Raised even when the known message was left alone, so listeners must recount and not add
    // one.
    PlayerDB::OnMessageReceived();
}

void PlayerMessages::DeleteFor(std::int32_t type, std::int32_t dataId) {
    auto& messages = Box().messages;
    const auto found = std::find_if(messages.begin(), messages.end(), [&](const auto& message) {
        return message.type == type && message.dataId == dataId;
    });
    if (found != messages.end()) {
        messages.erase(found);
    }
}

void PlayerMessages::DeleteFor(std::int32_t type) {
    auto& messages = Box().messages;
    const auto found =
        std::find_if(messages.begin(), messages.end(), [&](const auto& message) { return message.type == type; });
    if (found != messages.end()) {
        messages.erase(found);
    }
}

void PlayerMessages::ClearAllMessages() {
    auto& messages = Box().messages;
    // Walks from the back, so an erase shifts only entries already handled.
    for (std::size_t i = messages.size(); i-- > 0;) {
        if (messages[i].type == PlayerMessageData::Notice) {
            messages.erase(messages.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            // Hidden entries keep identity and readDate, which AddMessage needs to tell a repeat
            // from something new.
            messages[i].deleted = true;
        }
    }
}

engine::Task<void> PlayerMessages::FetchMessages() {
    const std::int64_t last = Box().lastMsgFetch;
    // A value below 1 means no fetch has been recorded, so the first one goes out at once.
    if (last >= 1 && UTCTime::Time() - last < FetchSpacingSeconds) {
        co_return;
    }
    engine::HttpForm form;
    form.AddField("sid", PlayerDB::User().ServiceID());
    const auto answer = co_await OstrelLib::Utils::RequestUtil::PostDataWithResponse(OstrelCloud::Url(MessagesPath),
                                                                                     std::move(form), FetchTimeout);
    // Stamped before the answer is examined, so a failed request also starts the full wait.
    Box().lastMsgFetch = UTCTime::Time();
    if (answer.IsError()) {
        engine::Log::Warning("The inbox messages were not fetched (request error {}, status {})",
                             static_cast<int>(answer.error), answer.responseCode);
        co_return;
    }
    if (answer.IsEmpty()) {
        co_return;
    }
    // Items added before an exception stay in the inbox; only the rest of the answer is lost.
    try {
        AddFetched(answer.text.value_or(""));
    } catch (const std::exception& error) {
        engine::Log::Error("The fetched inbox messages could not be added: {}", error.what());
    }
}

void PlayerMessages::AddFetched(const std::string& answer) {
    const std::optional<engine::Json> json = engine::ParseJson(answer);
    if (!json || !json->is_object() || !json->contains("Items") || !(*json)["Items"].is_array()) {
        engine::Log::Warning("The inbox answer holds no message list; nothing was added");
        return;
    }
    std::size_t taken = 0;
    for (const engine::Json& item : (*json)["Items"]) {
        // Counts items looked at, not items accepted: the loop ends at the 101st even if some of
        // the first 100 were rejected.
        if (taken++ == MaxFetchedMessages) {
            break;
        }
        FetchedMessage fetched;
        CloudJson::Read(item, fetched);
        if (Acceptable(fetched.message)) {
            AddMessage(std::move(fetched.message));
        }
    }
}

void PlayerMessages::SendSyncMessage() {
    PlayerProfileData& profile = PlayerDB::User();
    // Without a recorded sync there is nothing to remind of.
    if (profile.lastSync == 0) {
        return;
    }
    const std::int64_t lastSent = Box().lastProfileMsgSent;
    // The two-hour spacing applies only while autoSync is on and a reminder has been sent before.
    if (profile.autoSync && lastSent != 0 && UTCTime::Time() - lastSent < ReminderSpacingSeconds) {
        return;
    }
    if (!OstrelCloud::CanSyncProfiles()) {
        return;
    }
    OstrelCloud::forceServerAvailable = true;
    if (profile.IsConnectedToGameServices()) {
        // A conflict is reported only to a connected player; without a connection the sign-in
        // reminder comes first.
        AddMessage(OstrelCloud::hasConflict ? PlayerMessageData::CreateConflictMessage()
                                            : PlayerMessageData::CreateSaveProfileManuallyMessage());
    } else {
        AddMessage(PlayerMessageData::CreateGmsSignInMessage());
    }
    // Stamped even if AddMessage left an already known reminder unchanged.
    Box().lastProfileMsgSent = UTCTime::Time();
}

void PlayerMessages::SendDiskFullWarning() {
    AddMessage(PlayerMessageData::CreateDiskFullMessage());
}

} // namespace Module::Online
