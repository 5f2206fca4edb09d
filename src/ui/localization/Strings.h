#pragma once

#include "cars/race/Atmosphere.h"
#include "data/records/CarGroup.h"
#include "data/records/Currency.h"
#include "data/records/EventSlotType.h"
#include "data/records/ScoreType.h"
#include "ui/localization/CompositeFormat.h"
#include "ui/services/ModeServices.h"
#include "ui/services/OnlineServices.h"

#include <string>
#include <vector>

// The game's road to localized text: lookups in the current language and the small mappings from game values to
// keys and texts.
class Strings {
public:
    using Argument = Module::Localization::CompositeFormat::Argument;

    static constexpr const char* message_new_release_title = "Message.Title.Update";
    static constexpr const char* message_new_release_msg = "Message.Msg.Update";
    static constexpr const char* message_disk_full_title = "Message.DiskFullTitle";
    static constexpr const char* message_disk_full_msg = "Message.DiskFullMsg";
    static constexpr const char* rate_us_5star = "RateUs.5s";
    // The game-services platform's name: filled into texts as it stands, never localized.
    static constexpr const char* GMS = "Trelune Online";

    // "" for an empty key; otherwise the key's text, or the key itself when the table lacks it.
    static std::string Localize(const std::string& key);
    static std::string Localize(Module::Core::Atmosphere atmosphere);
    // The key's text used as a format with the values as "{0}" and "{1}": "" for an empty key, and "" with an
    // error in the log for a text whose placeholders do not fit the values.
    static std::string LocalizeFormat(const std::string& keyFormat, const Argument& value);
    static std::string LocalizeFormat(const std::string& keyFormat, const Argument& value1, const Argument& value2);
    // A format with its values, in the device's culture; "" and an error in the log when they do not fit.
    static std::string Format(const std::string& format, const std::vector<Argument>& values);

    static std::string CurrencyCash() { return Localize("Cash"); }
    static std::string CurrencyGold() { return Localize("Gold"); }
    static std::string CurrencyCredits() { return Localize("Credits"); }
    static std::string NEVER() { return Localize("Common.Never"); }
    static std::string SeasonEventRaceTitleFormatted() { return Localize("Format.SeasonEventRaceTitle"); }

    // Keys, for the caller to localize.
    static std::string GetTitleByLocation(const std::string& location);
    static std::string GetRewardedIntDialogTitle(FundType fundType);
    static std::string ScoreType2Str(ScoreType type);
    static std::string Atmosphere2Str(Module::Core::Atmosphere atmosphere);
    // The notice for a failed backend call: a key, a text already localized, or "" for none.
    static std::string GetNotificationErrorFromCloudResponse(CloudResponse response);

    // Localized texts.
    static std::string EventSlot2GameType(EventSlotType slot);
    static std::string GetEventGoalDescription(EventGoalType type, int value);

    // Fixed texts.
    static std::string ToStr(Module::Cars::CarGroup group);
    static std::string GetShortCarGroup(Module::Cars::CarGroup group);
};
