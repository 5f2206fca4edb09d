#pragma once

#include <nlohmann/json_fwd.hpp>

namespace engine {

// The engine's JSON value, declared only: headers that name it in declarations include this, and the files that
// read or build JSON include engine/core/Json.h.
using Json = nlohmann::json;

} // namespace engine
