// The record readers on any text: parsing and strict reading never crash, the parser builds the library's own tree
// from whatever the library accepts within the depth bound (and refuses everything else), and whatever reads writes
// back to a form that reads again to the same thing.
#include "FuzzSeeds.h"
#include "data/ButtonMap.h"
#include "engine/core/JsonRead.h"
#include "support/SameJsonTree.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string_view>
#include <vector>

namespace {

// Whether the library's own parser accepts a text, and how deeply it nests; builds nothing, so any depth is safe.
class LibraryVerdict : public nlohmann::json_sax<engine::Json> {
public:
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return Enter(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return Leave(); }
    bool start_array(std::size_t) override { return Enter(); }
    bool end_array() override { return Leave(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

    std::size_t deepest = 0;

private:
    bool Enter() {
        deepest = std::max(deepest, ++depth);
        return true;
    }
    bool Leave() {
        --depth;
        return true;
    }

    std::size_t depth = 0;
};

void CheckAgainstLibrary(std::string_view text, const std::optional<engine::Json>& parsed) {
    LibraryVerdict verdict;
    const bool accepted = engine::Json::sax_parse(text.begin(), text.end(), &verdict);
    if (accepted && verdict.deepest <= engine::MaxJsonDepth) {
        if (!parsed || !SameJsonTree(*parsed, engine::Json::parse(text, nullptr, false))) {
            std::abort();
        }
    } else if (parsed) {
        std::abort();
    }
}

template <typename T> void ReadAndRoundTrip(const engine::Json& stored) {
    T value{};
    // What the save store turns into a WrongType answer; anything else escaping is a fault.
    try {
        engine::ReadJson(stored, value);
    } catch (const std::exception&) {
        return;
    }
    const engine::Json written = value;
    T again{};
    engine::ReadJson(written, again);
    const engine::Json rewritten = again;
    if (written.dump() != rewritten.dump()) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    WriteSeed("container.json", SeedDocument()["data"].dump());
    WriteSeed("layout.json", engine::Json(std::vector<ButtonMap>{ButtonMap{}, ButtonMap{}}).dump());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<engine::Json> stored = engine::ParseJson(text);
    CheckAgainstLibrary(text, stored);
    if (!stored) {
        return 0;
    }
    ReadAndRoundTrip<PlayerDataContainer>(*stored);
    ReadAndRoundTrip<std::vector<ButtonMap>>(*stored);
    return 0;
}
