#include "engine/device/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/device/Clipboard.h"
#include "engine/resources/Content.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::Application;

class ApplicationTest : public testing_support::EngineTest {};

struct UrlCase {
    std::string url;
    bool opened;
};

class OpenUrlTable : public ApplicationTest, public testing::WithParamInterface<UrlCase> {};

TEST_P(OpenUrlTable, OnlyWebAndMailAddressesReachTheOpener) {
    std::vector<std::string> opened;
    Application::SetUrlOpener([&](std::string_view url) {
        opened.emplace_back(url);
        return true;
    });
    testing_support::LogCapture log;
    EXPECT_EQ(Application::OpenURL(GetParam().url), GetParam().opened);
    EXPECT_EQ(opened.size(), GetParam().opened ? 1u : 0u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), GetParam().opened ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Addresses, OpenUrlTable,
                         testing::Values(UrlCase{"https://example.org/privacy?lang=en", true},
                                         UrlCase{"http://example.org", true}, UrlCase{"mailto:help@example.org", true},
                                         UrlCase{"", false}, UrlCase{"file:///etc/passwd", false},
                                         UrlCase{"javascript:alert(1)", false}, UrlCase{"example.org", false},
                                         UrlCase{"https://example.org/a b", false},
                                         UrlCase{"https://example.org/\n--flag", false}));

TEST_F(ApplicationTest, TheDefaultOpenerLogsTheAddress) {
    testing_support::LogCapture log;
    EXPECT_TRUE(Application::OpenURL("https://example.org/store"));
    EXPECT_TRUE(log.Contains("https://example.org/store"));
}

TEST_F(ApplicationTest, AnOpenerCanFailAndIsRestored) {
    auto previous = Application::SetUrlOpener([](std::string_view) { return false; });
    EXPECT_FALSE(Application::OpenURL("https://example.org"));
    Application::SetUrlOpener(previous);
    EXPECT_TRUE(Application::OpenURL("https://example.org"));
    Application::SetUrlOpener([](std::string_view) { return false; });
    Application::SetUrlOpener(nullptr);
    EXPECT_TRUE(Application::OpenURL("https://example.org"));
}

TEST_F(ApplicationTest, PauseHandlersRunOnChangesOnly) {
    std::vector<bool> seen;
    Application::AddPauseHandler([&](bool paused) { seen.push_back(paused); });
    EXPECT_FALSE(Application::IsPaused());
    Application::RaisePause(false);
    Application::RaisePause(true);
    Application::RaisePause(true);
    EXPECT_TRUE(Application::IsPaused());
    Application::RaisePause(false);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(ApplicationTest, AFailingOrSelfRemovingHandlerDoesNotStopTheOthers) {
    testing_support::LogCapture log;
    std::vector<std::string> calls;
    Application::HandlerId self = 0;
    self = Application::AddFocusHandler([&](bool) {
        calls.push_back("once");
        Application::RemoveFocusHandler(self);
    });
    Application::AddFocusHandler([&](bool) { throw std::runtime_error("broken"); });
    Application::AddFocusHandler([&](bool focused) { calls.push_back(focused ? "gained" : "lost"); });
    EXPECT_TRUE(Application::IsFocused());
    Application::RaiseFocus(false);
    Application::RaiseFocus(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"once", "lost", "gained"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("broken"));
}

TEST_F(ApplicationTest, QuitRunsItsHandlersOnce) {
    int calls = 0;
    const auto id = Application::AddQuitHandler([&] { ++calls; });
    Application::AddQuitHandler([&] { ++calls; });
    Application::RemoveQuitHandler(id);
    EXPECT_FALSE(Application::QuitRequested());
    Application::Quit(3);
    Application::Quit(0);
    EXPECT_TRUE(Application::QuitRequested());
    EXPECT_EQ(Application::ExitCode(), 3);
    EXPECT_EQ(calls, 1);
}

TEST_F(ApplicationTest, AShutdownForgetsHandlersFlagsAndClipboard) {
    int pauses = 0;
    Application::AddPauseHandler([&](bool) { ++pauses; });
    Application::SetInternetReachable(false);
    Application::Quit();
    engine::Clipboard::SetText("ID 1234");
    EXPECT_EQ(engine::Clipboard::GetText(), "ID 1234");

    engine::Engine::Shutdown();
    engine::Engine::Boot();
    Application::RaisePause(true);
    EXPECT_EQ(pauses, 0);
    EXPECT_TRUE(Application::InternetReachable());
    EXPECT_FALSE(Application::QuitRequested());
    EXPECT_EQ(engine::Clipboard::GetText(), "");
}

TEST_F(ApplicationTest, ThisBuildCountsAsADevice) {
    EXPECT_TRUE(Application::IsMobilePlatform());
    EXPECT_EQ(Application::Platform(), "Linux");
}

// Points the content folder at a scratch project for the scope.
class ScratchContent {
public:
    explicit ScratchContent(const std::string& projectJson) : previous(engine::Content::Root()) {
        std::ofstream(folder.Path() / "project.json") << projectJson;
        engine::Content::SetRoot(folder.Path());
    }
    ~ScratchContent() { engine::Content::SetRoot(previous); }

private:
    testing_support::TempFolder folder;
    std::filesystem::path previous;
};

TEST_F(ApplicationTest, TheVersionComesFromTheProjectFile) {
    ScratchContent content(R"({"version": "1.42.0", "layers": {}})");
    EXPECT_EQ(Application::Version(), "1.42.0");
}

TEST_F(ApplicationTest, AMissingVersionIsEmptyAndLogged) {
    for (const char* project : {R"({"layers": {}})", R"({"version": 142})", "not json"}) {
        engine::Engine::Shutdown();
        engine::Engine::Boot();
        ScratchContent content(project);
        testing_support::LogCapture log;
        EXPECT_EQ(Application::Version(), "") << project;
        EXPECT_EQ(Application::Version(), "");
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << project;
    }
}

} // namespace
