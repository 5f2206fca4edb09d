/*
 * Checks how a settings singleton is loaded from JSON content, initialised, unloaded and replaced
 * by defaults when its asset is missing. The fixture writes one settings file into a temporary
 * folder and makes that folder the content root; the first Instance call then reads it through the
 * type's asset name.
 */
#include "foundation/resources/Resource.h"
#include "engine/core/Json.h"
#include "engine/resources/Content.h"
#include "support/EngineTest.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <fstream>

namespace {

using OstrelLib::ResourceSingleton::Resource;

class SampleSettings : public Resource<SampleSettings> {
public:
    static constexpr const char* assetName = "SampleSettings";
    int speed = 1;
    int initCount = 0;
    bool Deserialize(const engine::Json& data) override {
        speed = engine::JsonValue(data, "speed", speed);
        return true;
    }

protected:
    void OnInitialize() override {
        Resource::OnInitialize();
        // Counts per object, so an instance made after an unload starts again from 0.
        ++initCount;
    }
};

class MissingSettings : public Resource<MissingSettings> {
public:
    static constexpr const char* assetName = "MissingSettings";
    int value = 42;
};

class ResourceTest : public testing_support::EngineTest {
protected:
    testing_support::TempFolder temp;
    std::filesystem::path folder = temp.Path();
    // The file and the content root are in place before the engine starts, so a load can find them
    // from then on.
    void SetUp() override {
        std::filesystem::create_directories(folder / "settings");
        std::ofstream(folder / "settings" / "SampleSettings.json") << R"({"speed": 9})";
        engine::Content::SetRoot(folder);
        EngineTest::SetUp();
    }
    void TearDown() override {
        EngineTest::TearDown();
        // The content root is put back, since it would otherwise still name this test's temporary
        // folder.
        engine::Content::SetRoot(TRELUNE_DEFAULT_CONTENT_DIR);
    }
};

TEST_F(ResourceTest, LoadsByTypeNameInitialisesOnceAndReloadsAfterUnload) {
    EXPECT_FALSE(SampleSettings::IsLoaded());
    SampleSettings& first = SampleSettings::Instance();
    EXPECT_EQ(first.speed, 9);
    EXPECT_EQ(&SampleSettings::Instance(), &first);
    EXPECT_EQ(first.initCount, 1);

    SampleSettings::UnloadStatic();
    EXPECT_FALSE(SampleSettings::IsLoaded());
    SampleSettings& second = SampleSettings::Instance();
    // 1 and not 2: the reload built a new object and initialised it once.
    EXPECT_EQ(second.initCount, 1);
    EXPECT_TRUE(second.Inited());
}

TEST_F(ResourceTest, AMissingAssetGivesDefaultsInitialisedOnTheNextUse) {
    MissingSettings::UnloadStatic(); // never loaded: nothing happens
    MissingSettings& fresh = MissingSettings::Instance();
    EXPECT_EQ(fresh.value, 42);
    // Without an asset the first call returns the defaults uninitialised; the second call returns
    // the same object and initialises it.
    EXPECT_FALSE(fresh.Inited());
    EXPECT_EQ(&MissingSettings::Instance(), &fresh);
    EXPECT_TRUE(fresh.Inited());
}

} // namespace
