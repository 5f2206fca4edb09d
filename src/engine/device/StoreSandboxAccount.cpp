/*
 * Holds the sandbox's orders in memory and mirrors them in one JSON file. Load replaces the list
 * with the file's content and Save writes the whole list back. Add, Remove and edits through the
 * pointers from Find and FindByToken touch memory only, so the caller must call Save to keep them.
 */
#include "engine/device/StoreSandboxAccount.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/crypto/SecureRandom.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>

namespace engine {

namespace {

std::optional<StorePurchaseState> StateOf(const std::string& name) {
    // The position in the name table is the enum's value, so the table, the enum and the bound of
    // 4 must change together.
    for (int i = 0; i < 4; ++i) {
        if (name == StorePurchaseStateNames[i]) {
            return static_cast<StorePurchaseState>(i);
        }
    }
    return std::nullopt;
}

Json ToJson(const SandboxOrder& order) {
    return Json{{"orderId", order.orderId},
                {"token", order.token},
                {"productId", order.productId},
                {"type", static_cast<int>(order.type)},
                {"state", StorePurchaseStateName(order.state)},
                {"confirmed", order.confirmed},
                {"purchaseTimeMs", order.purchaseTimeMs}};
}

std::optional<SandboxOrder> OrderOf(const Json& json) {
    SandboxOrder order;
    order.orderId = JsonValue<std::string>(json, "orderId", "");
    order.token = JsonValue<std::string>(json, "token", "");
    order.productId = JsonValue<std::string>(json, "productId", "");
    const int type = JsonValue<int>(json, "type", 0);
    const std::optional<StorePurchaseState> state = StateOf(JsonValue<std::string>(json, "state", ""));
    // The range check comes before the cast, so `type` always names a real enumerator. A missing
    // type reads as 0, Consumable, but a missing id, token, product or state refuses the order.
    if (order.orderId.empty() || order.token.empty() || order.productId.empty() || !state || type < 0 || type > 2) {
        return std::nullopt;
    }
    order.type = static_cast<StoreProductType>(type);
    order.state = *state;
    order.confirmed = JsonValue<bool>(json, "confirmed", false);
    order.purchaseTimeMs = JsonValue<std::int64_t>(json, "purchaseTimeMs", 0);
    return order;
}

std::int64_t WallClockSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

StoreSandboxAccount::StoreSandboxAccount(std::filesystem::path file) : file(std::move(file)) {}

bool StoreSandboxAccount::Load() {
    orders.clear();
    nextOrder = 1;
    loadError.clear();
    if (!AtomicFile::Exists(file)) {
        return true;
    }
    const std::optional<Bytes> bytes = AtomicFile::Read(file);
    const std::optional<Json> json = bytes ? ParseJson(ToString(*bytes)) : std::nullopt;
    std::vector<SandboxOrder> read;
    bool usable = json && json->is_object() && json->contains("orders") && (*json)["orders"].is_array();
    // One bad entry makes the whole file unusable, so a damaged account is not loaded in part and
    // then saved without its lost orders.
    for (const Json& entry : usable ? (*json)["orders"] : Json::array()) {
        std::optional<SandboxOrder> order = OrderOf(entry);
        usable = usable && order.has_value();
        if (order) {
            read.push_back(std::move(*order));
        }
    }
    if (!usable) {
        // Moving the file away keeps its content from being overwritten by the next Save. The
        // account itself stays empty, as cleared above.
        const auto aside = AtomicFile::KeepAside(file, WallClockSeconds());
        loadError = fmt::format("The sandbox store's account {} does not load; it was kept aside as {}", file.string(),
                                aside ? aside->string() : std::string("(could not be moved)"));
        Log::Error("{}", loadError);
        return false;
    }
    orders = std::move(read);
    // The next number is at least one above the count of orders: three orders without a stored
    // "nextOrder" give 4.
    nextOrder = std::max<std::int64_t>(JsonValue<std::int64_t>(*json, "nextOrder", 1),
                                       static_cast<std::int64_t>(orders.size()) + 1);
    return true;
}

WriteResult StoreSandboxAccount::Save() const {
    Json list = Json::array();
    for (const SandboxOrder& order : orders) {
        list.push_back(ToJson(order));
    }
    std::error_code error;
    // The error code keeps this from throwing and is not read; the caller learns of success or
    // failure from the write below.
    std::filesystem::create_directories(file.parent_path(), error);
    const std::string text = Json{{"nextOrder", nextOrder}, {"orders", list}}.dump(2);
    return AtomicFile::Write(file, ToBytes(text));
}

WriteResult StoreSandboxAccount::Reset() {
    orders.clear();
    nextOrder = 1;
    return AtomicFile::Delete(file);
}

SandboxOrder* StoreSandboxAccount::Find(const std::string& orderId) {
    auto found = std::find_if(orders.begin(), orders.end(),
                              [&orderId](const SandboxOrder& order) { return order.orderId == orderId; });
    // The pointer leads into the vector, so it must not be used after Add, Remove, Load or Reset.
    return found == orders.end() ? nullptr : &*found;
}

SandboxOrder* StoreSandboxAccount::FindByToken(const std::string& token) {
    auto found = std::find_if(orders.begin(), orders.end(),
                              [&token](const SandboxOrder& order) { return order.token == token; });
    return found == orders.end() ? nullptr : &*found;
}

SandboxOrder& StoreSandboxAccount::Add(const std::string& productId, StoreProductType type, StorePurchaseState state,
                                       std::int64_t timeMs) {
    SandboxOrder order;
    // Numbers are padded to four digits but not cut: 7 gives "SBX.0007" and 12345 gives
    // "SBX.12345".
    order.orderId = fmt::format("SBX.{:04}", nextOrder++);
    // Sixteen random bytes make a token of 32 hex digits, which unlike the order id cannot be
    // counted up.
    order.token = ToHex(SecureRandom::Bytes(16));
    order.productId = productId;
    order.type = type;
    order.state = state;
    order.purchaseTimeMs = timeMs;
    orders.push_back(std::move(order));
    return orders.back();
}

void StoreSandboxAccount::Remove(const std::string& orderId) {
    // `nextOrder` is left alone, so the number of a removed order is not given out again; an
    // unknown id removes nothing.
    std::erase_if(orders, [&orderId](const SandboxOrder& order) { return order.orderId == orderId; });
}

} // namespace engine
