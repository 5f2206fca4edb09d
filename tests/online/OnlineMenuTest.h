/*
 * Provides the base for online menu tests, which pass the names of the templates they need to the
 * constructor. The constructors only build a menu table; SetUp installs it once the engine is
 * running and the data folder has been emptied. Each test thus starts without a save and with the
 * clock at Now.
 */
#pragma once

#include "data/DataServices.h"
#include "engine/core/StaticState.h"
#include "engine/storage/DataFolder.h"
#include "foundation/time/UTCTime.h"
#include "online/OnlineComponents.h"
#include "ui/menus/MenuFixture.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace online_tests {

// An online menu built from its content template over an empty data folder, at a fixed time.
class OnlineMenuTest : public menu_testing::MenuTest {
protected:
    static constexpr std::int64_t Now = 1'900'000'000;

    // The menu table itself, for menus that need its overlays too.
    struct MenuTable {
        // A type of its own keeps a complete table apart from the constructors that take template
        // names.
        engine::Json table;
    };

    explicit OnlineMenuTest(const std::string& templateName) : OnlineMenuTest(std::vector<std::string>{templateName}) {}
    // One name "A" becomes the table {"menus": ["A"]}, the shape MenuAssets deserializes.
    explicit OnlineMenuTest(const std::vector<std::string>& templateNames)
        : OnlineMenuTest(MenuTable{engine::Json{{"menus", templateNames}}}) {}
    explicit OnlineMenuTest(MenuTable menus) : table(std::move(menus.table)) {}

    void SetUp() override {
        MenuTest::SetUp();
        // The folder is emptied before the data services are installed, so they find no records of
        // an earlier test.
        for (const auto& entry : std::filesystem::directory_iterator(engine::DataFolder::Shared().Path())) {
            std::filesystem::remove_all(entry.path());
        }
        InstallDataServices();
        Module::Online::RegisterOnlineComponents();
        auto assets = std::make_unique<Module::UI::MenuAssets>();
        assets->Deserialize(table);
        engine::Resources::Adopt<Module::UI::MenuAssets>(Module::UI::MenuAssets::assetName, std::move(assets));
        UTCTime::SetTime(Now);
    }
    void TearDown() override {
        MenuTest::TearDown();
        // Static state outlives the fixture, so it is reset last, after the menus are gone.
        engine::StaticState::ResetAll();
    }

private:
    engine::Json table;
};

} // namespace online_tests
