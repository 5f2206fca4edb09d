/*
 * Turns numbers, times, distances and localization keys into text and hands the result to Show.
 * The Raw setters take their text or format as it is, while SetText with a string and
 * SetTextFormat look it up in Strings first. Labels marked isDynamic share one font built from
 * system fonts, made on first use and kept until ReleaseDynamicFont.
 */
#include "ui/widgets/UIOstrelLabel.h"

#include "engine/core/Json.h"
#include "engine/ui/UIFont.h"
#include "ui/localization/StringUtil.h"
#include "ui/localization/Strings.h"

namespace {

// A static inside a function is made on first use, so it does not depend on the start-up order of
// other files. DynamicFont and ReleaseDynamicFont share this slot.
std::shared_ptr<engine::UIFont>& DynamicFontSlot() {
    static std::shared_ptr<engine::UIFont> font;
    return font;
}

} // namespace

const std::vector<std::string>& UIOstrelLabel::OSFonts() {
    static const std::vector<std::string> androidFonts = {"Roboto Bold", "Noto Sans Bold", "Roboto", "Noto Sans"};
    return androidFonts;
}

// Builds the font when the slot is empty, on the first call or after a release. The returned
// reference is to the slot itself, so a caller who must keep the font across a release needs its
// own copy of the pointer.
const std::shared_ptr<engine::UIFont>& UIOstrelLabel::DynamicFont() {
    std::shared_ptr<engine::UIFont>& font = DynamicFontSlot();
    if (!font) {
        font = engine::UIFont::FromSystemFonts(OSFonts(), dynamicFontSize);
    }
    return font;
}

// Returns a slot that callers can assign; it is empty until one does, and again after
// ReleaseDynamicFont.
std::shared_ptr<engine::UIFont>& UIOstrelLabel::PriceFont() {
    static std::shared_ptr<engine::UIFont> font;
    return font;
}

void UIOstrelLabel::ReleaseDynamicFont() {
    DynamicFontSlot().reset();
    PriceFont().reset();
}

void UIOstrelLabel::SetTextRaw(const std::string& text) {
    Show(text);
}

void UIOstrelLabel::SetTextRaw(int value) {
    Show(Strings::Format(FORMAT_INT, {value}));
}

void UIOstrelLabel::SetTextFormatRaw(const std::string& format, const Argument& value) {
    Show(Strings::Format(format, {value}));
}

void UIOstrelLabel::SetText(const std::string& key) {
    // An empty key clears the label without a lookup.
    Show(key.empty() ? std::string() : Strings::Localize(key));
}

void UIOstrelLabel::SetTextFormat(const std::string& format, const Argument& value) {
    // An empty format leaves the present text standing, where SetText with an empty key clears it.
    // The two-value form below has no such check.
    if (!format.empty()) {
        Show(Strings::LocalizeFormat(format, value));
    }
}

void UIOstrelLabel::SetTextFormat(const std::string& format, const Argument& value1, const Argument& value2) {
    Show(Strings::LocalizeFormat(format, value1, value2));
}

void UIOstrelLabel::SetText(std::int64_t value) {
    Show(Strings::Format(FORMAT_INT, {value}));
}

void UIOstrelLabel::SetText(int value) {
    Show(Strings::Format(FORMAT_INT, {value}));
}

void UIOstrelLabel::SetText(float value) {
    Show(Strings::Format(FORMAT_DEFAULT, {value}));
}

void UIOstrelLabel::Clear() {
    Show({});
}

void UIOstrelLabel::SetSlashText(const Argument& val1, const Argument& val2) {
    Show(Strings::Format(FORMAT_SLASH, {val1, val2}));
}

void UIOstrelLabel::ToCurrency(std::int64_t value) {
    Show(StringUtil::ToCurrency(value));
}

// Wraps the number specifier in a placeholder, since Format takes a whole pattern and not a bare
// specifier.
void UIOstrelLabel::ToF1Str(float value) {
    Show(Strings::Format(std::string("{0:") + FORMAT_F1 + "}", {value}));
}

void UIOstrelLabel::ToF3Str(float value) {
    Show(Strings::Format(std::string("{0:") + FORMAT_F3 + "}", {value}));
}

// The pattern is localized, so each language can place the level number where it needs it.
void UIOstrelLabel::ToLevel(int level) {
    SetTextFormat("Format.Lv", level);
}

void UIOstrelLabel::ToDate(std::int64_t time) {
    Show(StringUtil::ToDateStr(time));
}

void UIOstrelLabel::ToDateWithClock(std::int64_t time) {
    Show(StringUtil::ToDateWithClock(time));
}

void UIOstrelLabel::ToStopWatchTime(float seconds) {
    Show(StringUtil::ToStopWatchTime(seconds));
}

// The argument type chooses the unit: 90 is read here as 90 milliseconds, while 90.0f goes to the
// overload above as a minute and a half. A cast at the call site changes the time shown.
void UIOstrelLabel::ToStopWatchTime(int milliseconds) {
    Show(StringUtil::ToStopWatchTime(milliseconds));
}

void UIOstrelLabel::ToStopWatchTimeWithUnit(int milliseconds) {
    Show(StringUtil::ToStopWatchTimeWithUnit(milliseconds));
}

void UIOstrelLabel::ToStopWatchTimeWithUnit(float seconds) {
    Show(StringUtil::ToStopWatchTimeWithUnit(seconds));
}

void UIOstrelLabel::ToWatchTime(std::int64_t time) {
    Show(StringUtil::ToWatchTime(time));
}

void UIOstrelLabel::ToShortWatchTime(float time) {
    Show(StringUtil::ToWatchTime(time));
}

void UIOstrelLabel::ToStringTime(std::int64_t seconds) {
    Show(StringUtil::ToStringTimeFromSec(seconds, false));
}

void UIOstrelLabel::ToLapTime(float time) {
    Show(StringUtil::ToLapTime(time));
}

// Takes milliseconds as an int; a float argument picks the overload above instead.
void UIOstrelLabel::ToLapTime(int timeMs) {
    Show(StringUtil::ToLapTime(timeMs));
}

void UIOstrelLabel::ToEmptyLapTime() {
    Show(EMPTY_LAP_TIME);
}

void UIOstrelLabel::ToEmptyWatchTime() {
    Show(EMPTY_WATCH_TIME);
}

void UIOstrelLabel::ToXP(std::int64_t xp, bool xpPrefix, bool xpPostfix) {
    // The prefix wins when both flags are set; with neither, the plain number is shown.
    Show(Strings::Format(xpPrefix ? FORMAT_XP : xpPostfix ? FORMAT_XP_POST : FORMAT_DEFAULT, {xp}));
}

void UIOstrelLabel::ToXPReversed(std::int64_t xp, bool xpPrefix) {
    Show(Strings::Format(xpPrefix ? FORMAT_XP : FORMAT_DEFAULT, {xp}));
}

void UIOstrelLabel::ToGP(std::int64_t pts, bool gpPrefix) {
    Show(Strings::Format(gpPrefix ? FORMAT_GP : FORMAT_DEFAULT, {pts}));
}

void UIOstrelLabel::SetStrikethrough(const std::string& text) {
    Show(Strings::Format(STRIKED_FORMAT, {text}));
}

void UIOstrelLabel::ToPercent(int percent) {
    Show(StringUtil::ToPercent(percent));
}

void UIOstrelLabel::ToPts(int points) {
    Show(StringUtil::ToPts(points));
}

void UIOstrelLabel::ToFloatDistance(float distance) {
    Show(StringUtil::ToFloatDistance(distance));
}

void UIOstrelLabel::ToMeterLength(int distance) {
    Show(StringUtil::ToMeterLength(distance));
}

void UIOstrelLabel::ToRank(int rank) {
    Show(StringUtil::ToRank(rank));
}

void UIOstrelLabel::Deserialize(const engine::Json& data) {
    // The base class reads first, so the defaults below are the values it left.
    engine::UILabel::Deserialize(data);
    isDynamic = engine::JsonValue(data, "isDynamic", isDynamic);
    // The stored text is treated as a localization key. If the data has no text, the label's
    // present text is used as the key.
    SetText(engine::JsonValue(data, "text", Text()));
    SetFontSize(engine::JsonValue(data, "fontSize", FontSize()));
}

void UIOstrelLabel::OnCreate() {
    engine::UILabel::OnCreate();
    // Checked only at creation, so isDynamic must be read before then to have an effect. The
    // shared font replaces whatever font the base class set.
    if (isDynamic) {
        SetFont(DynamicFont());
    }
}
