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

namespace online_tests {

// An online menu built from its content template over an empty data folder, at a fixed time.
class OnlineMenuTest : public menu_testing::MenuTest {
protected:
    static constexpr std::int64_t Now = 1'900'000'000;

    explicit OnlineMenuTest(std::string templateName) : templateName(std::move(templateName)) {}

    void SetUp() override {
        MenuTest::SetUp();
        for (const auto& entry : std::filesystem::directory_iterator(engine::DataFolder::Shared().Path())) {
            std::filesystem::remove_all(entry.path());
        }
        InstallDataServices();
        Module::Online::RegisterOnlineComponents();
        auto assets = std::make_unique<Module::UI::MenuAssets>();
        assets->Deserialize(engine::Json{{"menus", engine::Json::array({templateName})}});
        engine::Resources::Adopt<Module::UI::MenuAssets>(Module::UI::MenuAssets::assetName, std::move(assets));
        UTCTime::SetTime(Now);
    }
    void TearDown() override {
        MenuTest::TearDown();
        engine::StaticState::ResetAll();
    }

private:
    std::string templateName;
};

} // namespace online_tests
