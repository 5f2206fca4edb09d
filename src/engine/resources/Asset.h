#pragma once

#include "engine/core/JsonFwd.h"
#include "engine/core/Object.h"

#include <string>

namespace engine {

// A named data asset loaded from content/. Derived types read their fields in Deserialize.
class Asset : public Object {
public:
    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }

    // Reads the asset's fields; missing fields keep their defaults. False when the data is unusable.
    virtual bool Deserialize(const Json& data) {
        (void)data;
        return true;
    }

private:
    friend class Resources;
    void MarkUnloaded() { MarkDestroyed(); }
    std::string name;
};

} // namespace engine
