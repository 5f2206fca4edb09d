/*
 * Builds the inbox records for events inside the game and stamps them as read. The factories share
 * Make, which fills in kind, identity, texts and arrival time. Kind and dataId together are what
 * PlayerMessages::AddMessage compares, so a factory with a fixed dataId yields one recurring
 * message, while a random dataId gives each event an entry of its own.
 */
#include "online/inbox/PlayerMessageData.h"

#include "foundation/time/UTCTime.h"
#include "foundation/utils/ThreadSafeRandom.h"
#include "ui/localization/Strings.h"

#include <limits>

namespace Module::Online {

// Arrival is stamped with the current time; the fields not set here, such as readDate, keep the
// record's defaults.
PlayerMessageData::Message PlayerMessageData::Make(std::int32_t type, std::int32_t dataId, std::string summary,
                                                   std::string msg) {
    Message message;
    message.type = type;
    message.dataId = dataId;
    message.summary = std::move(summary);
    message.msg = std::move(msg);
    message.receiveDate = UTCTime::Time();
    return message;
}

std::int32_t PlayerMessageData::RandomId(std::int32_t floor) {
    // Both floors lie above 1, the fixed dataId of the disk-full notice, so a random notice cannot
    // be taken for that one.
    return OstrelLib::Utils::ThreadSafeRandom::Next(floor, std::numeric_limits<std::int32_t>::max());
}

PlayerMessageData::Message PlayerMessageData::CreateBugReportMessage(std::int32_t caseId, std::int64_t date) {
    Message message = Make(BugReportAnswer, caseId, Strings::LocalizeFormat("Message.BugReportFormat", caseId), "");
    // Replaces the time Make stamped with the caller's date. The case number is the identity, so a
    // second answer to the same case matches the first.
    message.receiveDate = date;
    return message;
}

PlayerMessageData::Message PlayerMessageData::CreateGmsSignInMessage() {
    // The ids -1, -2 and -3 keep the three reminders apart within one kind. Their texts are passed
    // as keys, whereas the order and purchase messages store text already localized at creation.
    return Make(SyncReminder, -1, "Message.Title_Sync", "Message.Sync_SignIn");
}

PlayerMessageData::Message PlayerMessageData::CreateSaveProfileManuallyMessage() {
    return Make(SyncReminder, -2, "Message.Title_Sync2", "Message.Sync_Reminder");
}

PlayerMessageData::Message PlayerMessageData::CreateConflictMessage() {
    return Make(SyncReminder, -3, "Message.Title_SyncConflict", "Message.Sync_Conflict");
}

PlayerMessageData::Message PlayerMessageData::CreateDiskFullMessage() {
    return Make(Notice, 1, "Message.DiskFullTitle", "Message.DiskFullMsg");
}

PlayerMessageData::Message PlayerMessageData::CreateTryCarOrderExpiredMessage() {
    return Make(Notice, RandomId(OrderIdFloor), Strings::Localize("Message.Title.OrderFailed"),
                Strings::Localize("Message.Msg.OrderTryCarExpired"));
}

PlayerMessageData::Message PlayerMessageData::CreateDefferedPurchaseMsg(const std::string& productName,
                                                                        bool nonConsumable, std::int32_t skuId) {
    // Deferring the same non-consumable product twice gives the same identity, so the inbox holds
    // one entry; other products get a new entry for each purchase.
    return Make(Notice, nonConsumable ? skuId : RandomId(OrderIdFloor),
                Strings::LocalizeFormat("Message.TitleFormat.DeferredPurchase", productName),
                Strings::LocalizeFormat("Message.MsgFormat.DeferredPurchase", productName));
}

PlayerMessageData::Message PlayerMessageData::CreatePurchaseVerifiedMsg(const std::string& productName,
                                                                        const std::string& bonus) {
    std::string body = bonus.empty()
                           ? Strings::LocalizeFormat("Message.MsgFormat.PurchaseVerified", productName)
                           : Strings::LocalizeFormat("Message.MsgFormat.PurchaseWithBonus", productName, bonus);
    return Make(Notice, RandomId(PurchaseIdFloor), Strings::Localize("Message.Title.PurchaseVerified"),
                std::move(body));
}

void PlayerMessageData::Read(Message& message) {
    message.readDate = UTCTime::Time();
}

} // namespace Module::Online
