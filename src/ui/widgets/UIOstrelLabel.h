#pragma once

#include "engine/ui/UILabel.h"
#include "ui/localization/CompositeFormat.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class UIFont;
}

// The game's text label: the kit's label with setters that localize keys and format numbers, times and dates, so
// menus write SetText("Button.OK") or ToLapTime(ms). Dynamic labels use a shared font built from the system's fonts.
class UIOstrelLabel : public engine::UILabel {
public:
    using Argument = Module::Localization::CompositeFormat::Argument;

    static constexpr const char* TypeName = "UIOstrelLabel";

    static constexpr const char* FORMAT_INT = "{0:D0}";
    static constexpr const char* FORMAT_SLASH = "{0}/{1}";
    static constexpr const char* FORMAT_DEFAULT = "{0}";
    static constexpr const char* FORMAT_F1 = "0.00";
    static constexpr const char* FORMAT_F3 = "0.000";
    static constexpr const char* FORMAT_XP = "XP {0}";
    static constexpr const char* FORMAT_XP_POST = "{0} XP";
    static constexpr const char* FORMAT_GP = "GP {0}";
    static constexpr const char* STRIKED_FORMAT = "[s] {0} [/s]";
    static constexpr const char* EMPTY_LAP_TIME = "--:--'---";
    static constexpr const char* EMPTY_WATCH_TIME = "00:00";
    static constexpr int dynamicFontSize = 16;

    // Set on the template: the label shows its text in the shared system font.
    bool isDynamic = false;

    // The system font families a dynamic label asks for, in order of preference.
    static const std::vector<std::string>& OSFonts();
    // The shared system font, made on first use.
    static const std::shared_ptr<engine::UIFont>& DynamicFont();
    // Lets go of the shared system font and the price font; the next label that needs them makes them again.
    static void ReleaseDynamicFont();

    virtual void SetTextRaw(const std::string& text);
    virtual void SetTextRaw(int value);
    virtual void SetTextFormatRaw(const std::string& format, const Argument& value);
    // "" for no key, else the key's text in the current language.
    virtual void SetText(const std::string& key);
    // The localized format filled with the value; an empty format key leaves the text as it is.
    virtual void SetTextFormat(const std::string& format, const Argument& value);
    virtual void SetTextFormat(const std::string& format, const Argument& value1, const Argument& value2);
    virtual void SetText(std::int64_t value);
    virtual void SetText(int value);
    virtual void SetText(float value);

    void Clear();
    void SetSlashText(const Argument& val1, const Argument& val2);
    void ToCurrency(std::int64_t value);
    void ToF1Str(float value);
    void ToF3Str(float value);
    void ToLevel(int level);
    void ToDate(std::int64_t time);
    void ToDateWithClock(std::int64_t time);
    void ToStopWatchTime(float seconds);
    void ToStopWatchTime(int milliseconds);
    void ToStopWatchTimeWithUnit(int milliseconds);
    void ToStopWatchTimeWithUnit(float seconds);
    void ToWatchTime(std::int64_t time);
    void ToShortWatchTime(float time);
    void ToStringTime(std::int64_t seconds);
    void ToLapTime(float time);
    void ToLapTime(int timeMs);
    void ToEmptyLapTime();
    void ToEmptyWatchTime();
    void ToXP(std::int64_t xp, bool xpPrefix = false, bool xpPostfix = false);
    void ToXPReversed(std::int64_t xp, bool xpPrefix = false);
    void ToGP(std::int64_t pts, bool gpPrefix = false);
    void SetStrikethrough(const std::string& text);
    void ToPercent(int percent);
    void ToPts(int points);
    void ToFloatDistance(float distance);
    void ToMeterLength(int distance);
    void ToRank(int rank);

    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;
    // The price font slot, shared with the price labels.
    static std::shared_ptr<engine::UIFont>& PriceFont();

private:
    void Show(std::string text) { engine::UILabel::SetText(std::move(text)); }
};
