#pragma once

#include "engine/core/Json.h"

namespace Module::Cars {

// The bounds of a spec bar (rating, performance, turbo), written as [min, max].
struct SpecRange {
    int min = 0;
    int max = 0;

    friend void from_json(const engine::Json& json, SpecRange& range) {
        if (json.is_array() && json.size() == 2 && json[0].is_number() && json[1].is_number()) {
            range = {json[0].get<int>(), json[1].get<int>()};
        }
    }
};

} // namespace Module::Cars
