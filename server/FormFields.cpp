/*
 * Reads text, numbers and files from a parsed HTTP request and turns bad input into a Refusal
 * carrying the HTTP status. Text and Number both go through Optional, so they share its lookup and
 * size bound.
 */
#include "server/FormFields.h"

#include "server/Refusal.h"

#include <httplib.h>

#include <charconv>

namespace backend {

namespace {

std::string Bounded(std::string text, const std::string& name, std::size_t maxBytes) {
    if (text.size() > maxBytes) {
        throw Refusal(413, "the field \"" + name + "\" is too long");
    }
    return text;
}

} // namespace

std::optional<std::string> FormFields::Optional(const std::string& name) const {
    if (const auto found = request.params.find(name); found != request.params.end()) {
        return Bounded(found->second, name, MaxTextBytes);
    }
    // The library puts the parts of a multipart form among the files, text fields included. A part
    // without a file name counts as text; an uploaded file does not.
    if (const auto found = request.files.find(name); found != request.files.end() && found->second.filename.empty()) {
        return Bounded(found->second.content, name, MaxTextBytes);
    }
    return std::nullopt;
}

std::string FormFields::Text(const std::string& name) const {
    return Optional(name).value_or(std::string());
}

std::int64_t FormFields::Number(const std::string& name, std::int64_t fallback) const {
    const auto text = Optional(name);
    if (!text) {
        return fallback;
    }
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), number);
    // A field that is present but empty is refused too, as are trailing characters and overflow;
    // the fallback is for an absent field only.
    if (error != std::errc{} || end != text->data() + text->size()) {
        throw Refusal(400, "the field \"" + name + "\" is not a number");
    }
    return number;
}

// An absent file and an empty one both give no bytes, so callers cannot tell them apart.
engine::Bytes FormFields::File(const std::string& name, std::size_t maxBytes) const {
    const auto found = request.files.find(name);
    if (found == request.files.end()) {
        return {};
    }
    if (found->second.content.size() > maxBytes) {
        throw Refusal(413, "the file \"" + name + "\" is too large");
    }
    return engine::Bytes(found->second.content.begin(), found->second.content.end());
}

} // namespace backend
