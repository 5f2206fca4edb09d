#pragma once

#include "engine/device/Purchasing.h"
#include "engine/storage/AtomicFile.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// One order of the sandbox store's account.
struct SandboxOrder {
    std::string orderId;
    std::string token;
    std::string productId;
    StoreProductType type = StoreProductType::Consumable;
    StorePurchaseState state = StorePurchaseState::Purchased;
    // The game has kept the goods (or heard of the refund or cancellation); until then it is handed over again.
    bool confirmed = false;
    std::int64_t purchaseTimeMs = 0;
};

// The sandbox store's account of the desktop's player: its orders, kept in one file written atomically. A file that
// does not load is kept aside and the account starts empty, so nothing overwrites it.
class StoreSandboxAccount {
public:
    explicit StoreSandboxAccount(std::filesystem::path file);

    // Reads the file; false (with LoadError set) when it existed but did not load.
    bool Load();
    WriteResult Save() const;
    // Deletes the file and forgets every order.
    WriteResult Reset();

    const std::vector<SandboxOrder>& Orders() const { return orders; }
    SandboxOrder* Find(const std::string& orderId);
    SandboxOrder* FindByToken(const std::string& token);
    // A new order with the next order id and a fresh unguessable token.
    SandboxOrder& Add(const std::string& productId, StoreProductType type, StorePurchaseState state,
                      std::int64_t timeMs);
    // Drops the order again (its write failed).
    void Remove(const std::string& orderId);

    const std::filesystem::path& File() const { return file; }
    const std::string& LoadError() const { return loadError; }

private:
    std::filesystem::path file;
    std::vector<SandboxOrder> orders;
    std::int64_t nextOrder = 1;
    std::string loadError;
};

} // namespace engine
