/*
 * Runs the rating request and the details screen behind it, from choosing stars to opening the
 * store page or sending feedback. Five stars lead to the store, while three lead on to the
 * details, where categories can be picked and sent or left with Back. Opened addresses and sent
 * requests are caught in two lists, so nothing leaves the test. Settle has to follow each step
 * that opens, closes or sends something, before the lists and menus are looked at.
 */
#include "online/menus/RateUsMenu.h"
#include "../OnlineMenuTest.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerMiscData.h"
#include "engine/core/Transform.h"
#include "engine/device/Application.h"
#include "engine/net/Http.h"
#include "foundation/net/NetSettings.h"
#include "online/menus/RateUsDetailsMenu.h"
#include "ui/widgets/Links.h"
#include "ui/widgets/UIOstrelButton.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace {

using Module::Online::RateUsDetailsMenu;
using Module::Online::RateUsMenu;

// The rating request and its details screen built from their templates; the browser and the network are the
// test's own.
class RateUsMenuTest : public online_tests::OnlineMenuTest {
protected:
    RateUsMenuTest()
        : OnlineMenuTest(MenuTable{engine::Json{{"NotifyPrefab", "ui_Notify"},
                                                {"LoadingCoverPrefab", "ui_LoadingCover"},
                                                {"menus", {"menu_RateUsMenu", "menu_RateUsDetailsMenu"}}}}) {}

    void SetUp() override {
        OnlineMenuTest::SetUp();
        // The setter returns the opener it replaces, which is kept for TearDown. Answering true
        // tells the caller that the page was opened.
        previousOpener = engine::Application::SetUrlOpener([this](std::string_view url) {
            opened.emplace_back(url);
            return true;
        });
        OstrelLib::Utils::NetSettings::Instance().backendUrl = "https://backend.test";
        previousTransport =
            engine::Http::SetTransport([this](const engine::HttpRequest& request, const std::atomic<bool>*) {
                // Requests may be sent from a worker thread, so the list is filled under a lock;
                // the tests read it after Settle has waited for the workers.
                std::lock_guard lock(sentMutex);
                sent.push_back(request);
                engine::HttpResponse answer;
                answer.statusCode = 200;
                return answer;
            });
    }
    void TearDown() override {
        // Both hooks capture this fixture, so they must be replaced before it is destroyed.
        engine::Http::SetTransport(previousTransport);
        engine::Application::SetUrlOpener(previousOpener);
        OnlineMenuTest::TearDown();
    }

    static void Click(const engine::Ref<Module::UI::UIOstrelButton>& button) { button->OnClickListener.Invoke(); }
    // Waiting and stepping alternate because a frame may start work whose result a later frame
    // picks up; 120 rounds leave room for several such turns and for menus to open and close.
    static void Settle() {
        for (int frame = 0; frame < 120; ++frame) {
            engine::Worker::WaitIdle();
            Step();
        }
    }
    static std::string Field(const engine::HttpRequest& request, const std::string& name) {
        for (const auto& [key, value] : request.fields) {
            if (key == name) {
                return value;
            }
        }
        // Keeps a field that was never sent apart from one sent with an empty value.
        return "(none)";
    }

    std::vector<std::string> opened;
    std::mutex sentMutex;
    std::vector<engine::HttpRequest> sent;
    engine::Application::UrlOpener previousOpener;
    engine::Http::Transport previousTransport;
};

TEST_F(RateUsMenuTest, SendingAtOnceRatesFiveAndOpensTheStorePage) {
    RateUsMenu::Show();
    Settle();
    RateUsMenu* menu = RateUsMenu::Instance();
    ASSERT_NE(menu, nullptr);
    // Five is preselected, so sending without touching a star already counts as the top rating.
    EXPECT_EQ(menu->selection, 5);
    for (const auto& filled : menu->filledStars) {
        EXPECT_TRUE(filled->ActiveSelf());
    }
    Click(menu->sendButton);
    Settle();
    EXPECT_EQ(PlayerDB::Misc().feedbackStars, 5);
    EXPECT_EQ(opened, std::vector<std::string>{Module::UI::Links::StorePageUrl()});
    // Finding the prefix at position 0 means the address starts with it.
    EXPECT_EQ(opened.front().rfind("https://", 0), 0u) << "a secure store page, never a store app's own scheme";
    EXPECT_EQ(RateUsMenu::Instance(), nullptr);
}

TEST_F(RateUsMenuTest, ThreeStarsThenBackKeepsTheRatingAndPostpones) {
    RateUsMenu::Show();
    Settle();
    RateUsMenu* menu = RateUsMenu::Instance();
    ASSERT_NE(menu, nullptr);
    // Indexes start at 0, so stars[2] is the third star; the stars up to it are filled and the one
    // at index 3 goes out.
    Click(menu->stars[2]);
    EXPECT_TRUE(menu->filledStars[2]->ActiveSelf());
    EXPECT_FALSE(menu->filledStars[3]->ActiveSelf());
    Click(menu->sendButton);
    Settle();
    EXPECT_TRUE(opened.empty());
    RateUsDetailsMenu* details = RateUsDetailsMenu::Instance();
    ASSERT_NE(details, nullptr);
    EXPECT_FALSE(details->sendButton->GetSceneObject().ActiveSelf()) << "nothing chosen, nothing to send";
    details->OnBackPressed();
    Settle();
    EXPECT_EQ(PlayerDB::Misc().feedbackStars, 3);
    // 172800 s is 2 days of 86400 s, counted from the moment of leaving.
    EXPECT_EQ(PlayerDB::Misc().askFeedbackTime, Now + 172'800);
    // The three stars are kept in the save, but leaving with Back sends nothing to the backend.
    EXPECT_TRUE(sent.empty());
}

TEST_F(RateUsMenuTest, ChosenCategoriesAreSentInTheOrderChosen) {
    // The details screen is opened directly, without the star screen before it, so the rating it
    // reports has to be put in the save.
    PlayerDB::Misc().feedbackStars = 2;
    RateUsDetailsMenu::Show();
    Settle();
    RateUsDetailsMenu* details = RateUsDetailsMenu::Instance();
    ASSERT_NE(details, nullptr);
    // Index 4 is clicked twice and drops out again, which leaves 7, 0, 9 and 2 in that order:
    // gameplay, graphics, repair, physics. The order of the buttons on the screen would have put
    // graphics first.
    for (const std::size_t index : {7u, 0u, 4u, 9u, 4u, 2u}) {
        Click(details->categoryButtons[index]);
    }
    EXPECT_EQ(details->problems, (std::vector<std::string>{"gameplay", "graphics", "repair", "physics"}))
        << "a second choice takes a category back";
    EXPECT_TRUE(details->sendButton->GetSceneObject().ActiveSelf());
    Click(details->sendButton);
    Settle();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].url, "https://backend.test" + std::string(RateUsDetailsMenu::FeedbackPath));
    EXPECT_EQ(Field(sent[0], "stars"), "2");
    // The categories travel as one form field holding a JSON object, its list still in the order
    // of the clicks.
    EXPECT_EQ(Field(sent[0], "prob"), R"({"Items":["gameplay","graphics","repair","physics"]})");
    EXPECT_EQ(RateUsDetailsMenu::Instance(), nullptr);
}

} // namespace
