#pragma once

#include "garage/services/PurchaseStatus.h"

#include <string>

namespace Module::Store {

// A screen that hears how the purchases it started or watches end.
class IPurchaseListener {
public:
    virtual ~IPurchaseListener() = default;

    virtual void OnPurchaseComplete(const std::string& productId, PurchaseStatus status) = 0;
};

} // namespace Module::Store
