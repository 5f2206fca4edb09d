#pragma once

#include "engine/core/JsonFwd.h"
#include "race/flow/Category.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Module::Core {

// The intent record a local notification carries as JSON and hands back when it is tapped: which kind it is, a
// number (a car id, an offer count) and a text (a versus challenger's name).
struct NotificationIntentData {
    // A tapped notification's data comes from outside the game: the text is shown as a rival's name, so it is
    // kept to a name's length.
    static constexpr std::size_t MaxTextLength = 24;

    std::int32_t category = 0;
    std::int64_t value = 0;
    std::string strVal;

    NotificationIntentData() = default;
    NotificationIntentData(Category category, std::int64_t value, std::string strVal)
        : category(static_cast<std::int32_t>(category)), value(value), strVal(std::move(strVal)) {}

    // Reads a tapped notification's data: nothing for text that is no JSON object or a record of no known kind
    // (a missing category included); a longer text is cut to MaxTextLength characters.
    static std::optional<NotificationIntentData> Parse(const std::string& json);
    std::string ToJson() const;

    // Names one of the kinds and is not the cleared record.
    bool IsValid() const { return category >= 0 && category < CategoryCount && !IsCleared(); }
    Category GetCategory() const { return static_cast<Category>(category); }
    // Category 0, value 0 and no text: no tap is kept.
    void Clear() { *this = NotificationIntentData(); }
    bool IsCleared() const { return category == 0 && value == 0 && strVal.empty(); }

    friend void to_json(engine::Json& json, const NotificationIntentData& record);
    friend void from_json(const engine::Json& json, NotificationIntentData& record);
};

} // namespace Module::Core
