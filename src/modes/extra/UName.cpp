/*
 * Makes up opponents, each with a name and the flag sprite of a weighted random country. GetOne
 * draws the country and GetName turns its code into either a given name from a fitting table or an
 * invented one, perhaps with a number added. All draws come from the shared random stream, so
 * adding, removing or reordering one changes every name after it for the same seed.
 */
#include "modes/extra/UName.h"

#include "engine/device/Culture.h"
#include "engine/math/Random.h"
#include "modes/extra/Countries.h"
#include "modes/extra/UNameTables.h"
#include "ui/localization/StringUtil.h"

#include <algorithm>
#include <cstddef>
#include <functional>

namespace {

using Table = UNameTables::Table;

// Counted in characters, not bytes, and applied to the finished name by GetName.
constexpr std::size_t MaxLength = 15;
// A redraw that waits for an entry of a kind gives up after this many draws (a damaged table may have none).
constexpr int MaxRedraws = 1000;
constexpr int PrefixDraws = 50;

float Draw() {
    return engine::Random::Shared().Value();
}

std::size_t IndexInto(const Table& table) {
    return static_cast<std::size_t>(engine::Random::Shared().Range(0, static_cast<int>(table.size())));
}

const std::string& At(const Table& table, std::size_t index) {
    // Static, so the reference returned for an index out of range stays valid; an empty table
    // therefore gives empty text.
    static const std::string none;
    return index < table.size() ? table[index] : none;
}

const std::string& EntryOf(const Table& table) {
    return At(table, IndexInto(table));
}

// Redraws the index while the predicate holds for its entry; false when it still holds after MaxRedraws draws.
bool RedrawWhile(const Table& table, std::size_t& index, const std::function<bool(const std::string&)>& holds) {
    for (int draws = 0; holds(At(table, index)); ++draws) {
        // The entry is tested before each redraw, so one that already fits costs no draw. On
        // failure the index keeps the last value drawn.
        if (draws == MaxRedraws) {
            return false;
        }
        index = IndexInto(table);
    }
    return true;
}

bool Contains(const Table& table, const std::string& code) {
    return std::find(table.begin(), table.end(), code) != table.end();
}

// Characters, not bytes: a capital of another culture may take more bytes than its letter.
std::size_t Length(const std::string& text) {
    // In UTF-8 every byte after the first of a character has the form 10xxxxxx, so those are
    // skipped: a two-byte letter counts once.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string FirstCharacters(const std::string& text, std::size_t count) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Cuts where the character after the last wanted one begins, so no character is split. For
        // a two-byte letter followed by "z1" and a count of 2, the cut falls at byte 3.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && seen++ == count) {
            return text.substr(0, i);
        }
    }
    return text;
}

std::string Separator(float v) {
    // From 0.6 up a dot, from 0.5 a hyphen, from 0.4 an underscore, and otherwise nothing; a value
    // exactly on a limit belongs to the lower band.
    if (v > 0.6f) {
        return ".";
    }
    if (v > 0.5f) {
        return "-";
    }
    return v > 0.4f ? "_" : "";
}

// The given-name table of a country's language group; null for a country whose players pick invented names.
const Table* GivenNamesOf(const std::string& code, const UNameTables& t) {
    // The three single codes are tested before the lists, so they keep their own tables even if a
    // list also contains them.
    if (code == "KR") {
        return &t.koreanNames;
    }
    if (code == "JP") {
        return &t.japaneseNames;
    }
    if (code == "IT") {
        return &t.italianNames;
    }
    if (Contains(t.latinCountries, code)) {
        return &t.latinNames;
    }
    if (Contains(t.germanConutries, code)) {
        return &t.germanNames;
    }
    if (Contains(t.scandinavianCountries, code)) {
        return &t.scandinavianNames;
    }
    return Contains(t.nonEnglishCountries, code) ? nullptr : &t.generalNames;
}

// A given name, capitalised or in capitals, with an adjective or noun before or after it when combining.
std::string GivenName(const Table& table, bool combine, const std::string& separator, const UNameTables& t) {
    const std::string& entry = EntryOf(table);
    std::string name = Draw() > 0.7f ? engine::Culture::Current().ToUpper(entry) : StringUtil::UpperFirst(entry);
    // A name of ten or more characters stays alone, as a second word would hardly fit.
    if (!combine || Length(name) > 9) {
        return name;
    }
    const float q = Draw();
    const std::string word = StringUtil::UpperFirst(EntryOf(q > 0.5f ? t.primary : t.secondary));
    // One draw settles both the word's table and its place. Above 0.75 it is primary and in front,
    // above 0.5 primary and behind, above 0.25 secondary and in front, and otherwise secondary and
    // behind.
    const bool wordFirst = q > 0.5f ? q > 0.75f : q > 0.25f;
    name = wordFirst ? word + separator + name : name + separator + word;
    if (!separator.empty() && Length(name) > MaxLength) {
        // Removes every occurrence of that character, including any inside the name or word. The
        // emptiness test above is needed because front() on an empty string is undefined.
        std::erase(name, separator.front());
    }
    return name;
}

// An invented word or noun with, where it fits, an adjective before it.
std::string InventedName(const std::string& separator, const UNameTables& t) {
    const std::string name = StringUtil::UpperFirst(UName::GenerateRandomName());
    std::string prefix;
    // Looks for an adjective that fits beside the name. The last one drawn may still be too long,
    // so the length is tested again after the loop.
    for (int draw = 0; draw < PrefixDraws; ++draw) {
        prefix = StringUtil::UpperFirst(EntryOf(t.primary));
        if (Length(prefix + name) <= MaxLength) {
            break;
        }
    }
    if (prefix.empty() || Length(prefix + name) > MaxLength) {
        return name;
    }
    prefix = StringUtil::UpFirst(prefix);
    const std::string joined = prefix + separator + name;
    // The separator stays only in names of up to eight characters: "Red.Fox" keeps it, while
    // "Brave-Eagle" becomes "BraveEagle".
    return Length(joined) < 9 ? joined : prefix + name;
}

} // namespace

Module::Core::Opponent UName::GetOne() {
    const std::shared_ptr<Module::Core::Extra::Country> country = Module::Core::Extra::Countries::GetRandomCountry();
    // Without a country the opponent still gets a name, with an empty flag sprite.
    if (!country) {
        return {GetName(std::nullopt), {}};
    }
    return {GetName(country->Code), country->spriteName};
}

void UName::GetMultiple(std::span<Module::Core::Opponent> users) {
    for (Module::Core::Opponent& user : users) {
        user = GetOne();
    }
}

std::string UName::GetName(const std::optional<std::string>& countryCode) {
    const UNameTables& t = UNameTables::Instance();
    // Used twice: for the separator and, when no country is given, for deciding whether to
    // combine. A combined name therefore has a dot or a hyphen to join it.
    const float v = Draw();
    const std::string separator = Separator(v);
    const Table* table = nullptr;
    bool combine = true;
    if (Draw() > 0.4f) {
        table = countryCode ? GivenNamesOf(*countryCode, t) : &t.generalNames;
        // With a country, a given name is used alone; a null table leads to InventedName, which
        // does not use combine.
        combine = countryCode ? table == nullptr : v > 0.5f;
    }
    std::string result =
        table ? StringUtil::UpperFirst(GivenName(*table, combine, separator, t)) : InventedName(separator, t);
    // The draw comes before the length test, so it is made for long names too.
    if (Draw() > 0.3f && Length(result) <= 13) {
        result += std::to_string(engine::Random::Shared().Range(0, 9999));
    }
    // Thirteen characters plus a four-digit number make 17, so the last two digits are cut off.
    return Length(result) > MaxLength ? FirstCharacters(result, MaxLength) : result;
}

std::string UName::GenerateRandomName() {
    const UNameTables& t = UNameTables::Instance();
    // Roughly three names in five are a plain entry of the secondary table; the rest are put
    // together from five tables.
    if (Draw() <= 0.62f) {
        return EntryOf(t.secondary);
    }
    const std::size_t first = IndexInto(t.name1);
    const std::size_t second = IndexInto(t.name2);
    std::size_t middle = IndexInto(t.name3);
    std::size_t fourth = IndexInto(t.name4);
    const std::size_t last = IndexInto(t.name5);
    const std::string& onset = At(t.name1, first);
    const std::string& ending = At(t.name5, last);
    // Keeps the middle part from repeating the first or last one. The result is ignored: if no
    // fitting entry turns up, the last one drawn is used.
    RedrawWhile(t.name3, middle, [&](const std::string& entry) { return entry == onset || entry == ending; });
    const std::string& cluster = At(t.name3, middle);
    std::string vowel;
    // A non-empty middle part is followed by the first entry of name4; an empty one adds nothing
    // from that table.
    if (!cluster.empty()) {
        vowel = At(t.name4, 0);
    } else if (RedrawWhile(t.name4, fourth, [](const std::string& entry) { return !entry.empty(); })) {
        vowel = At(t.name4, fourth);
    }
    return onset + At(t.name2, second) + cluster + vowel + ending;
}
