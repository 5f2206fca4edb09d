#pragma once

#include <stdexcept>

namespace Module::UI {

// A template or object the code needs is not in the content it was looked up in.
class MissingReferenceException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace Module::UI
