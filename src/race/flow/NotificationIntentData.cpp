/*
 * Turns a notification's intent record into JSON and back. Parse runs the text through ParseJson,
 * from_json and IsValid in that order and shortens strVal last. The conversion puts a default in
 * place of a field it cannot use instead of failing, so Parse relies on IsValid to turn bad
 * records away.
 */
#include "race/flow/NotificationIntentData.h"

#include "engine/core/Json.h"
#include "engine/ui/TextMarkup.h"

#include <limits>

namespace Module::Core {

namespace {

// A whole number that fits 64 bits; none for anything else.
std::optional<std::int64_t> IntegerField(const engine::Json& json, const char* key) {
    const auto found = json.find(key);
    if (found == json.end() || !found->is_number_integer()) {
        return std::nullopt;
    }
    // An unsigned value above 9223372036854775807 would wrap to a negative number in the signed
    // read below, so it counts as no number.
    if (found->is_number_unsigned() && found->get<std::uint64_t>() > std::numeric_limits<std::int64_t>::max()) {
        return std::nullopt;
    }
    return found->get<std::int64_t>();
}

// Marks an unreadable category. Zero would not do: it is within the kinds, so an object holding
// nothing but a value of 5 would pass IsValid.
constexpr std::int32_t NoCategory = -1;

// Whole characters, so a cut never splits one.
std::string CutToCharacters(const std::string& text, std::size_t maxCharacters) {
    std::u32string characters = engine::DecodeUtf8(text);
    // The limit counts code points, not bytes: 24 two-byte letters take 48 bytes and pass uncut.
    if (characters.size() <= maxCharacters) {
        return text;
    }
    characters.resize(maxCharacters);
    return engine::EncodeUtf8(characters);
}

} // namespace

void to_json(engine::Json& json, const NotificationIntentData& record) {
    json = engine::Json{{"category", record.category}, {"value", record.value}, {"strVal", record.strVal}};
}

void from_json(const engine::Json& json, NotificationIntentData& record) {
    // Starting from the defaults keeps a reused record from holding on to an earlier read, and
    // leaves it cleared for a non-object.
    record = NotificationIntentData();
    if (!json.is_object()) {
        return;
    }
    // A number outside the kinds stays outside them: it is never narrowed into one.
    const std::optional<std::int64_t> category = IntegerField(json, "category");
    record.category =
        category && *category >= 0 && *category < CategoryCount ? static_cast<std::int32_t>(*category) : NoCategory;
    record.value = IntegerField(json, "value").value_or(0);
    const auto text = json.find("strVal");
    if (text != json.end() && text->is_string()) {
        record.strVal = text->get<std::string>();
    }
}

std::optional<NotificationIntentData> NotificationIntentData::Parse(const std::string& text) {
    const std::optional<engine::Json> json = engine::ParseJson(text);
    if (!json || !json->is_object()) {
        return std::nullopt;
    }
    NotificationIntentData record = json->get<NotificationIntentData>();
    // Category 0 with value 0 and no text is turned away too, because it equals the cleared
    // record.
    if (!record.IsValid()) {
        return std::nullopt;
    }
    record.strVal = CutToCharacters(record.strVal, MaxTextLength);
    return record;
}

std::string NotificationIntentData::ToJson() const {
    return engine::Json(*this).dump();
}

} // namespace Module::Core
