#pragma once

#include "data/records/BundleProduct.h"

#include <string>

namespace Module::Store {

// A cash, a gold and a credits pack sold together; the purchase adds the three amounts, then books it.
class BundleProduct : public ::BundleProduct {
public:
    // Offered once, as the welcome offer.
    bool welcomeOffer = false;

    void SetPurchased() override;
    // The sum of the parts' prices.
    Money CalculateRealPrice() const;
    // The currency's symbol and the parts' sum.
    std::string GetRealPrice() const;
    // Works out the discount against the parts' sum (rounded up, kept in `discount`) and labels it.
    std::string GetDiscountLabel(bool shorter);
};

} // namespace Module::Store
