#pragma once

#include "modes/collections/Collection.h"

namespace Module::Collections {

// A car part won in bonus races.
class CarPart : public Collection {
public:
    // Also drops the car-part set's cache of uncollected parts.
    void Collect() override;
    void UnCollect() override;
    std::string GetTypeName() const override;

protected:
    std::int32_t GetSavedCount() const override;
};

} // namespace Module::Collections
