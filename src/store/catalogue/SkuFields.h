#pragma once

#include "engine/core/JsonFwd.h"

class Sku;

namespace Module::Store {

// Reads the fields every product has from its catalogue entry; missing fields keep their defaults.
void ReadSkuFields(const engine::Json& data, Sku& product);

} // namespace Module::Store
