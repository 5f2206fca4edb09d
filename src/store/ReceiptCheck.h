#pragma once

#include "engine/device/Purchasing.h"

#include <string>

namespace Module::Store {

// The store's signed receipt is the only proof of a purchase: it must verify under the store's public key and state
// the product, token, order id and state the purchase claims.
class ReceiptCheck {
public:
    explicit ReceiptCheck(std::string publicKeyPem) : publicKeyPem(std::move(publicKeyPem)) {}

    bool Verify(const engine::StorePurchase& purchase) const;

private:
    std::string publicKeyPem;
};

} // namespace Module::Store
