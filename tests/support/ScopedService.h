#pragma once

namespace testing_support {

// Installs a test's implementation of a service slot for the life of the scope and then puts the previous one
// back.
template <typename Service> class ScopedService {
public:
    explicit ScopedService(Service& service) : previous(Service::Install(&service)) {}
    ~ScopedService() { Service::Install(previous); }
    ScopedService(const ScopedService&) = delete;
    ScopedService& operator=(const ScopedService&) = delete;

private:
    Service* previous;
};

} // namespace testing_support
