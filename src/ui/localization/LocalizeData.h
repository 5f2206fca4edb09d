#pragma once

#include "engine/core/Json.h"

#include <string>

namespace Module::Localization {

// One row of a language's table: the lookup key and the text shown for it. The text may hold numbered
// placeholders ("{0}"), line feeds and the widget kit's inline markup.
struct LocalizeData {
    std::string key;
    std::string value;
};

void to_json(engine::Json& json, const LocalizeData& row);
void from_json(const engine::Json& json, LocalizeData& row);

} // namespace Module::Localization
