/*
 * Turns game values into text for the menus through three kinds of result: raw keys that the
 * caller still has to localize, finished texts in the current language, and fixed English titles
 * for car groups. Lookups pass through Localize to the Manager's table, and texts with values go
 * on through Format, which hands them to CompositeFormat. The mappings keep no state and give
 * unlisted values a fallback, so what needs care is knowing which kind of string a method returns.
 */
#include "ui/localization/Strings.h"

#include "engine/core/Log.h"
#include "ui/localization/Manager.h"
#include "ui/localization/StringUtil.h"

#include <map>

using Module::Cars::CarGroup;
using Module::Core::Atmosphere;
using Module::Localization::CompositeFormat;
using Module::Localization::Manager;

std::string Strings::Localize(const std::string& key) {
    return key.empty() ? std::string() : Manager::Get(key);
}

// Goes through the key mapping, so a value other than Snowy or Rainy reads as the sunny text.
std::string Strings::Localize(Atmosphere atmosphere) {
    return Localize(Atmosphere2Str(atmosphere));
}

// The empty key is caught before formatting. The translated text supplies the placeholders, so
// each language can put the value where its grammar wants it.
std::string Strings::LocalizeFormat(const std::string& keyFormat, const Argument& value) {
    return keyFormat.empty() ? std::string() : Format(Localize(keyFormat), {value});
}

std::string Strings::LocalizeFormat(const std::string& keyFormat, const Argument& value1, const Argument& value2) {
    return keyFormat.empty() ? std::string() : Format(Localize(keyFormat), {value1, value2});
}

std::string Strings::Format(const std::string& format, const std::vector<Argument>& values) {
    CompositeFormat::Result result = CompositeFormat::Format(format, values);
    if (!result.text) {
        // The error is passed as an argument, not as the log format, because it may itself contain
        // braces.
        engine::Log::Error("{}", result.error);
        return {};
    }
    return std::move(*result.text);
}

std::string Strings::GetTitleByLocation(const std::string& location) {
    // Built once, on the first call. Unknown locations get the general "Ingame.Rewards" title, the
    // same as "event_complete".
    static const std::map<std::string, std::string, std::less<>> titles = {
        {"first_default", "Ingame.RaceRewards"},    {"tutorial_game_over", "Ingame.RaceRewards"},
        {"vs_game_over", "Ingame.RaceRewards"},     {"bonus_game_over", "Ingame.BonusPrizes"},
        {"event_game_over", "Ingame.EventRewards"}, {"event_complete", "Ingame.Rewards"},
        {"purchase_bonus", "PurchaseBonus"},        {"giftbox_watch_ads", "FreeRewards"},
        {"notification_box", "FreeRewards"},
    };
    const auto found = titles.find(location);
    return found != titles.end() ? found->second : "Ingame.Rewards";
}

std::string Strings::GetRewardedIntDialogTitle(FundType fundType) {
    switch (fundType) {
    case FundType::Gold:
        return "Dialog.Title.NoGold";
    case FundType::Credits:
        return "Dialog.Title.NoCredit";
    case FundType::Fuel:
        return "Dialog.Title.NoFuel";
    // Cash has no case of its own: it shares this title with any fund type not listed above.
    default:
        return "Dialog.Title.NoCash";
    }
}

std::string Strings::ScoreType2Str(ScoreType type) {
    switch (type) {
    case ScoreType::Rank:
        return "Ingame.POS";
    case ScoreType::Drift:
        return "Common.DriftPts";
    default:
        return "Common.TotalTime";
    }
}

std::string Strings::Atmosphere2Str(Atmosphere atmosphere) {
    switch (atmosphere) {
    case Atmosphere::Snowy:
        return "EventDetail.Snowy";
    case Atmosphere::Rainy:
        return "EventDetail.Rainy";
    default:
        return "EventDetail.Sunny";
    }
}

// Callers get mixed results: the two formatted cases are already localized, the others are keys.
// Localizing the result once more does for both, since a text missing from the table comes back
// unchanged.
std::string Strings::GetNotificationErrorFromCloudResponse(CloudResponse response) {
    switch (response) {
    case CloudResponse::None:
    case CloudResponse::Success:
    case CloudResponse::SilentError:
    case CloudResponse::DeletedProfile:
    case CloudResponse::AccountConflict:
        // These outcomes show no notice; the empty string stays empty when localized.
        return {};
    case CloudResponse::GMSSignInError:
        return LocalizeFormat("Notify.Err.SignGms", GMS);
    case CloudResponse::SSLError:
        return "Notify.Err.SSL";
    case CloudResponse::ServerMaintenanceError:
        // Both server cases share one text and differ only in the number filled into it.
        return LocalizeFormat("Notify.Err.Server500", -500);
    case CloudResponse::ServerError:
        return LocalizeFormat("Notify.Err.Server500", -400);
    case CloudResponse::DownloadError:
        return "Notify.Err.Download";
    case CloudResponse::UserBlocked:
        return "Dialog.Msg.Suspended";
    default:
        return "Notify.Err.Unexpected";
    }
}

std::string Strings::EventSlot2GameType(EventSlotType slot) {
    switch (slot) {
    case EventSlotType::DriftTournament:
        return Localize("Events.DriftTourn");
    case EventSlotType::Daily:
        return Localize("Events.DailyRaces");
    case EventSlotType::Rallycross_1:
    case EventSlotType::Rallycross_2:
        return Localize("GameType.Rallycross");
    case EventSlotType::Endurance:
        return Localize("GameType.Endurance");
    default:
        return Localize("GameType.Championship");
    }
}

// The unit of the value depends on the goal type: a finishing position, drift points, a length for
// Turbo, or milliseconds for HiSpeed. A type outside the switch gives an empty text.
std::string Strings::GetEventGoalDescription(EventGoalType type, int value) {
    switch (type) {
    case EventGoalType::Position:
        // First place has a sentence of its own: 1 uses "Goal_Pos1st", while 3 puts 3 into
        // "Format.Goal_Pos".
        return value == 1 ? Localize("Goal_Pos1st") : LocalizeFormat("Format.Goal_Pos", value);
    case EventGoalType::Drift:
        return LocalizeFormat("Format.Goal_Drift", value);
    case EventGoalType::Turbo:
        return LocalizeFormat("Format.Goal_Turbo", StringUtil::ToMeterLength(value));
    case EventGoalType::HiSpeed:
        // The helper rounds to whole seconds with a minimum of 1, so even a very small value never
        // reads as zero seconds.
        return LocalizeFormat("Format.Goal_Speed", StringUtil::ToTotalSecondsFromMS(value));
    }
    return {};
}

namespace {

// Both titles of a group sit side by side so that the long and short forms cannot drift apart. The
// pointers refer to string literals, which live as long as the program.
struct GroupTitles {
    const char* title;
    const char* shortTitle;
};

GroupTitles TitlesOf(CarGroup group) {
    switch (group) {
    case CarGroup::GRC:
        return {"WORLD RALLY", "W. RALLY"};
    case CarGroup::LEGEND:
        return {"LEGEND", "LEGEND"};
    case CarGroup::GROUP_B:
        return {"GROUP B", "GROUP B"};
    case CarGroup::BONUS:
        return {"BONUS", "BONUS"};
    case CarGroup::RX:
        return {"RALLYCROSS", "RX"};
    default:
        return {"CLASSIC", "CLASSIC"};
    }
}

} // namespace

std::string Strings::ToStr(CarGroup group) {
    return TitlesOf(group).title;
}

std::string Strings::GetShortCarGroup(CarGroup group) {
    return TitlesOf(group).shortTitle;
}
