#pragma once

#include <stdexcept>
#include <string>

namespace backend {

// A request the backend refuses, with its status and a reason that names nothing secret.
class Refusal : public std::runtime_error {
public:
    Refusal(int status, const std::string& reason) : std::runtime_error(reason), status(status) {}
    int status;
};

} // namespace backend
