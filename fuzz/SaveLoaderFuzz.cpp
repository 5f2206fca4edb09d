// The save loader on any file: the first byte chooses whether the rest is stored as it is (damage of the
// encrypted form) or as the plain content of a correctly encrypted file (damage of what is inside). Loading never
// crashes and answers either the container or a failure.
#include "FuzzSeeds.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/SaveFileCipher.h"
#include "engine/storage/SaveFileStore.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

constexpr const char* Password = "fuzzing password";

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        const std::filesystem::path base =
            std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::filesystem::path path = base / ("trelune-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

const engine::Bytes& Salt() {
    static const engine::Bytes salt(engine::SaveFileCipher::SaltSize, 0x5a);
    return salt;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::string plain = SeedDocument().dump();
    WriteSeed("inner.bin", "\x01" + plain);
    const engine::Bytes stored = engine::SaveFileCipher::Encrypt(engine::ToBytes(plain), Password, Salt()).value();
    WriteSeed("outer.bin", "\x00" + engine::ToString(stored));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    engine::Bytes content(data + 1, data + size);
    if (data[0] & 1) {
        content = engine::SaveFileCipher::Encrypt(content, Password, Salt()).value();
    }
    // Written without a sync: the loader's reading is under test, not the disk.
    std::ofstream(Folder() / "data.es3", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
    engine::SaveFileStore store(engine::DataFolder(Folder()), {"data.es3", true, Password});
    engine::SaveFileValue<PlayerDataContainer> loaded = store.Load<PlayerDataContainer>("data");
    if (loaded.Succeeded() != loaded.value.has_value()) {
        std::abort();
    }
    return 0;
}
