/*
 * Holds the single text entry shared by the opener, the code that edits it and the overlay that
 * shows it. Open fills it and brings up the overlay, SetText and SetEditing change it only while
 * it is open, and End records the result but keeps the text for the opener to read until Close.
 */
#include "engine/device/TextEntry.h"

#include "engine/core/StaticState.h"
#include "engine/core/Utf16Text.h"
#include "engine/device/TextEntryOverlay.h"

#include <algorithm>

namespace engine {

namespace {

struct Entry {
    TextEntry::Status status = TextEntry::Status::Closed;
    std::string text;
    TextEntry::Options options;
    std::size_t caret = 0;
    std::string composition;
};

// The reset is registered once, on first use, and puts the entry back to closed and empty.
Entry& Current() {
    static Entry entry;
    [[maybe_unused]] static const bool resetRegistered = StaticState::AddReset([] { entry = Entry{}; });
    return entry;
}

std::string Limited(std::string_view text, std::size_t maxUnits) {
    return maxUnits == 0 ? std::string(text) : Utf16Text::Prefix(text, maxUnits);
}

} // namespace

void TextEntry::Open(std::string_view text, Options options) {
    Entry& entry = Current();
    entry.options = options;
    entry.text = Limited(text, options.maxUnits);
    entry.caret = entry.text.size();
    entry.composition.clear();
    entry.status = Status::Open;
    // Shown last, because the overlay lays itself out from the entry's text and caret.
    TextEntryOverlay::Show();
}

TextEntry::Status TextEntry::GetStatus() {
    return Current().status;
}

const std::string& TextEntry::Text() {
    return Current().text;
}

const TextEntry::Options& TextEntry::CurrentOptions() {
    return Current().options;
}

void TextEntry::SetText(std::string_view text) {
    Entry& entry = Current();
    if (entry.status == Status::Open) {
        entry.text = Limited(text, entry.options.maxUnits);
        entry.caret = entry.text.size();
        entry.composition.clear();
    }
}

void TextEntry::SetEditing(std::size_t caret, std::string_view composition) {
    Entry& entry = Current();
    if (entry.status == Status::Open) {
        // A caret past the text is pulled back to its end: 9 in a text of 5 bytes becomes 5. Set
        // the text first, as SetText moves the caret.
        entry.caret = std::min(caret, entry.text.size());
        entry.composition = composition;
    }
}

std::size_t TextEntry::Caret() {
    return Current().caret;
}

const std::string& TextEntry::Composition() {
    return Current().composition;
}

void TextEntry::End(bool done) {
    Entry& entry = Current();
    // The first result stands; a later End changes nothing.
    if (entry.status == Status::Open) {
        entry.status = done ? Status::Done : Status::Cancelled;
    }
}

void TextEntry::Close() {
    // This clears the text too, so the opener must copy it before closing.
    Current() = Entry{};
}

} // namespace engine
