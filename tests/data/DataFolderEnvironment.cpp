#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Points the user data folder at a fresh temporary folder for this test process, before anything resolves it.
class DataFolderEnvironment : public testing::Environment {
public:
    DataFolderEnvironment() {
        std::string pattern = (std::filesystem::temp_directory_path() / "trelune-data-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            folder = pattern;
            ::setenv("TRELUNE_DATA_DIR", pattern.c_str(), 1);
        }
    }
    void SetUp() override { ASSERT_FALSE(folder.empty()) << "mkdtemp failed"; }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

private:
    std::filesystem::path folder;
};

[[maybe_unused]] testing::Environment* const environment = testing::AddGlobalTestEnvironment(new DataFolderEnvironment);

} // namespace
