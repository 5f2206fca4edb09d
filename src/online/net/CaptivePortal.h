#pragma once

#include "engine/core/JsonFwd.h"

#include <cstdint>
#include <string>

namespace Module::Online {

// One check page of the connectivity probe and how its answer is judged.
struct CaptivePortal {
    enum class CheckMethod : std::int32_t {
        Code = 0,     // the status code equals `code`
        Response = 1, // the body equals `response` exactly
        Random = 2,   // the body is not empty (a captive portal's login page passes too)
    };

    // Addresses may start with this mark, which stands for the backend's host (NetSettings).
    static constexpr const char* BackendMark = "{backend}";

    std::string url;
    bool manualUrl = false;
    std::string response;
    std::int64_t code = 200;
    CheckMethod checkMethod = CheckMethod::Code;

    CaptivePortal() = default;
    CaptivePortal(std::string url, std::string response, std::int64_t code, CheckMethod checkMethod, bool manual);

    bool Check(std::int64_t statusCode, const std::string& body) const;
    // The address with the backend mark replaced.
    std::string ResolvedUrl() const;
};

void to_json(engine::Json& json, const CaptivePortal& portal);
void from_json(const engine::Json& json, CaptivePortal& portal);

} // namespace Module::Online
