/*
 * Checks the signature over the receipt's raw text first, and only then parses it and compares its
 * fields with the purchase, so unsigned text never reaches the parser.
 */
#include "store/ReceiptCheck.h"

#include "engine/core/Json.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/Ed25519.h"

namespace Module::Store {

bool ReceiptCheck::Verify(const engine::StorePurchase& purchase) const {
    const std::optional<engine::Bytes> signature = engine::Base64::Decode(purchase.signature);
    if (!signature || !engine::Ed25519::Verify(publicKeyPem, engine::ToBytes(purchase.receipt), *signature)) {
        return false;
    }
    const std::optional<engine::Json> receipt = engine::ParseJson(purchase.receipt);
    if (!receipt || !receipt->is_object()) {
        return false;
    }
    using engine::JsonValue;
    // A field missing from the receipt reads as empty, or -1 for the time, so it matches only a
    // purchase that carries that same value.
    return JsonValue<std::string>(*receipt, "productId", "") == purchase.productId &&
           JsonValue<std::string>(*receipt, "purchaseToken", "") == purchase.token &&
           JsonValue<std::string>(*receipt, "orderId", "") == purchase.orderId &&
           JsonValue<std::string>(*receipt, "purchaseState", "") == engine::StorePurchaseStateName(purchase.state) &&
           JsonValue<std::int64_t>(*receipt, "purchaseTime", -1) == purchase.purchaseTimeMs;
}

} // namespace Module::Store
