#pragma once

#include <cstdint>

namespace Module::Store {

// The outcome of a real-money purchase, as the screens that started or watch it hear it.
enum class PurchaseStatus : std::uint8_t {
    ApiNotInited = 0,
    ProductNotAvailable = 1,
    ServerError = 5,
    Verified = 8,
    ProductNotFound = 9,
    UserCanceled = 10,
    Deferred = 12,
    CannotMakePayments = 13,
    Refunded = 14,
    Failed = 16,
    DuplicateTransaction = 17,
    StoreCanceled = 18,
    PaymentDeclined = 19,
    Declined = 23,
};

} // namespace Module::Store
