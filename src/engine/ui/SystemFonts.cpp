/*
 * Turns font names into file paths by asking fontconfig and accepting only a real match. Find
 * tries the names in order through Cached, which queries once per name and remembers the answer,
 * and falls back to Default when none fits. A miss is remembered too, so a font installed after
 * its name was asked for is not seen until the program restarts.
 */
#include "engine/ui/SystemFonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <map>

namespace engine {

namespace {

constexpr const char* DefaultFamily = "DejaVu Sans";

std::string Lower(std::string text) {
    // The character goes in as unsigned char because tolower is undefined for negative values
    // other than EOF.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The file fontconfig matches for the name, only when its family really is the one asked for: fontconfig answers
// its nearest face for any name, which is not the font the caller named.
std::optional<std::filesystem::path> MatchExactly(const std::string& query, const std::string& name) {
    if (!FcInit()) {
        return std::nullopt;
    }
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(query.c_str()));
    if (!pattern) {
        return std::nullopt;
    }
    // Both substitutions have to run before FcFontMatch, which expects a pattern with the
    // configured rules and defaults filled in.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::optional<std::filesystem::path> found;
    if (match) {
        FcChar8* family = nullptr;
        FcChar8* style = nullptr;
        FcChar8* file = nullptr;
        // These strings belong to match, so they are copied out before it is destroyed.
        if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
            FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            const std::string familyName = Lower(reinterpret_cast<const char*>(family));
            std::string full = familyName;
            if (FcPatternGetString(match, FC_STYLE, 0, &style) == FcResultMatch) {
                full += " " + Lower(reinterpret_cast<const char*>(style));
            }
            const std::string wanted = Lower(name);
            // For family "Noto Sans" with style "Bold", both "noto sans" and "noto sans bold" are
            // accepted; the family alone says nothing about the style.
            if (wanted == familyName || wanted == full) {
                found = std::filesystem::path(reinterpret_cast<const char*>(file));
            }
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return found;
}

// "Family Bold" is asked of fontconfig as "Family:style=Bold".
std::string QueryFor(const std::string& name) {
    // Only a last word that is a known style is split off: "Noto Sans Bold" becomes "Noto
    // Sans:style=Bold", while "Noto Sans" is asked for whole.
    if (auto space = name.rfind(' '); space != std::string::npos) {
        const std::string style = Lower(name.substr(space + 1));
        if (style == "bold" || style == "italic" || style == "oblique") {
            return name.substr(0, space) + ":style=" + name.substr(space + 1);
        }
    }
    return name;
}

std::optional<std::filesystem::path> Cached(const std::string& name) {
    static std::map<std::string, std::optional<std::filesystem::path>> cache;
    auto known = cache.find(name);
    // A missing entry means the name was never asked for; an entry holding an empty optional means
    // it was asked for and not found.
    if (known == cache.end()) {
        known = cache.emplace(name, MatchExactly(QueryFor(name), name)).first;
    }
    return known->second;
}

} // namespace

std::optional<std::filesystem::path> SystemFonts::Find(const std::vector<std::string>& familyNames) {
    for (const std::string& name : familyNames) {
        if (auto path = Cached(name)) {
            return path;
        }
    }
    // An empty list ends up here as well.
    return Default();
}

std::optional<std::filesystem::path> SystemFonts::Default() {
    return Cached(DefaultFamily);
}

} // namespace engine
