// The record readers on any text: parsing and strict reading never crash, and whatever reads writes back to a form
// that reads again to the same thing.
#include "FuzzSeeds.h"
#include "data/ButtonMap.h"
#include "engine/core/JsonRead.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string_view>
#include <vector>

namespace {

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
    const std::optional<engine::Json> stored =
        engine::ParseJson(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!stored) {
        return 0;
    }
    ReadAndRoundTrip<PlayerDataContainer>(*stored);
    ReadAndRoundTrip<std::vector<ButtonMap>>(*stored);
    return 0;
}
