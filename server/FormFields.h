#pragma once

#include "engine/crypto/Bytes.h"

#include <cstddef>
#include <optional>
#include <string>

namespace httplib {
struct Request;
}

namespace backend {

// The fields of a request's form (URL-encoded, multipart, or a GET's query), first value of each name. A text field
// past its bound, or a file past the bound its caller names, refuses the request with 413.
class FormFields {
public:
    static constexpr std::size_t MaxTextBytes = 64 * 1024;

    explicit FormFields(const httplib::Request& request) : request(request) {}

    // The field's text; empty when absent.
    std::string Text(const std::string& name) const;
    std::optional<std::string> Optional(const std::string& name) const;
    // A whole decimal number; `fallback` when absent, 400 when it is not a number.
    std::int64_t Number(const std::string& name, std::int64_t fallback) const;
    // A file part's bytes; empty when absent.
    engine::Bytes File(const std::string& name, std::size_t maxBytes) const;

private:
    const httplib::Request& request;
};

} // namespace backend
