#pragma once

#include "data/records/PlayerMessageData.h"

#include <cstdint>
#include <string>

namespace Module::Online {

// The messages the game itself puts into the inbox, and the marks a row sets on one.
class PlayerMessageData {
public:
    using Message = ::PlayerMessageData;

    // Kinds of message.
    static constexpr std::int32_t BugReportAnswer = 0;
    static constexpr std::int32_t SyncReminder = 1;
    static constexpr std::int32_t Notice = 2;
    // Random identities are drawn from these bounds up to the largest 32-bit number.
    static constexpr std::int32_t OrderIdFloor = 1000;
    static constexpr std::int32_t PurchaseIdFloor = 800;

    static Message CreateBugReportMessage(std::int32_t caseId, std::int64_t date);
    static Message CreateGmsSignInMessage();
    static Message CreateSaveProfileManuallyMessage();
    static Message CreateConflictMessage();
    static Message CreateDiskFullMessage();
    static Message CreateTryCarOrderExpiredMessage();
    // The product's own id for a non-consumable one, else a random one.
    static Message CreateDefferedPurchaseMsg(const std::string& productName, bool nonConsumable, std::int32_t skuId);
    static Message CreatePurchaseVerifiedMsg(const std::string& productName, const std::string& bonus);

    // Stamps the reading time (again at every call).
    static void Read(Message& message);
    static void Delete(Message& message) { message.deleted = true; }

private:
    static Message Make(std::int32_t type, std::int32_t dataId, std::string summary, std::string msg);
    static std::int32_t RandomId(std::int32_t floor);
};

} // namespace Module::Online
