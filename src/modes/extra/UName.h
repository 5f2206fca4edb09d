#pragma once

#include "race/services/Opponent.h"

#include <optional>
#include <span>
#include <string>

// Names for rivals and leaderboard bots that look like online players' picks: a country drawn by the rival-country
// weights and a name that fits it (a given name of its language group, else an invented word or word pair), with
// separators, capitals and digits, never longer than 15 characters.
class UName {
public:
    // A name for a rival country drawn by weight, with its flag; with no weighted country a general name, no flag.
    static Module::Core::Opponent GetOne();
    // Fills every slot, in order, as GetOne does.
    static void GetMultiple(std::span<Module::Core::Opponent> users);
    // A name for the country code; none stands for no country.
    static std::string GetName(const std::optional<std::string>& countryCode);
    // An invented word of five parts, or a noun.
    static std::string GenerateRandomName();
};
