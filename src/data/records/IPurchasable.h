#pragma once

#include "data/records/Currency.h"

#include <cstdint>

// Anything bought with game currency: catalogue cars, liveries, avatars. The magnitude of Price is the price.
class IPurchasable {
public:
    virtual ~IPurchasable() = default;

    virtual std::int32_t ID() const = 0;
    virtual FundType Currency() const = 0;
    virtual std::int32_t Price() const = 0;
};
