#include "engine/storage/StoredValue.h"

namespace engine {

void StoredValue::AppendTo(std::string& text) const {
    // The library's own serialiser, writing straight into `text` rather than through a temporary string.
    using Serializer = nlohmann::detail::serializer<Json>;
    auto write = [&](const Json& value) {
        Serializer(nlohmann::detail::output_adapter<char>(text), ' ', Json::error_handler_t::replace)
            .dump(value, false, false, 0);
    };
    if (convert) {
        write(convert());
    } else {
        write(json);
    }
}

} // namespace engine
