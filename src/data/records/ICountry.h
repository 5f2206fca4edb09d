#pragma once

#include <string>

// A country of the country catalogue, as the player data reads it.
class ICountry {
public:
    virtual ~ICountry() = default;

    // The country's code in the catalogue.
    virtual std::string CountryCode() const = 0;
};
