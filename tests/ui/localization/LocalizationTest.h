#pragma once

#include "data/PlayerDB.h"
#include "data/records/PlayerSettingsData.h"
#include "engine/core/Json.h"
#include "engine/device/Culture.h"
#include "engine/resources/Content.h"
#include "support/EngineTest.h"
#include "support/TempFolder.h"
#include "ui/localization/Manager.h"

#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

// A fresh engine with the player's language unset, the en-US culture, and, when a test asks for it, a content
// folder of its own holding the manager asset and small language tables.
class LocalizationTest : public EngineTest {
protected:
    using Rows = std::vector<std::pair<std::string, std::string>>;

    void SetUp() override {
        EngineTest::SetUp();
        previousRoot = engine::Content::Root();
        engine::Culture::SetCurrent("en-US");
        PlayerDB::Settings().language.clear();
        Module::Localization::Manager::OnLocalize.Clear();
    }
    void TearDown() override {
        Module::Localization::Manager::OnLocalize.Clear();
        EngineTest::TearDown();
        engine::Culture::SetCurrent(std::nullopt);
        engine::Content::SetRoot(previousRoot);
        engine::Content::Rescan();
    }

    // Makes the test's folder the content root, with the manager offering `languages`.
    void UseContent(const std::vector<std::string>& languages) {
        engine::Content::SetRoot(content.Path());
        WriteAsset("Manager", {{"languages", languages}});
    }
    void WriteTable(const std::string& code, const Rows& rows) {
        engine::Json data = engine::Json::array();
        for (const auto& [key, value] : rows) {
            data.push_back({{"key", key}, {"value", value}});
        }
        WriteAsset(code, {{"data", data}});
    }
    void WriteAsset(const std::string& name, const engine::Json& json) {
        std::ofstream(content.Path() / (name + ".json")) << json.dump();
        engine::Content::Rescan();
    }
    engine::Json ReadAsset(const std::string& name) const {
        std::ifstream stream(content.Path() / (name + ".json"));
        return engine::Json::parse(stream, nullptr, false);
    }
    // Counts the change-of-language events from here on.
    int& CountLocalizeEvents() {
        Module::Localization::Manager::OnLocalize.Add(this, [this] { ++localizeEvents; });
        return localizeEvents;
    }

    TempFolder content;

private:
    std::filesystem::path previousRoot;
    int localizeEvents = 0;
};

} // namespace testing_support
