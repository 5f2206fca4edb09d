#include "GameManagerFixture.h"

#include "engine/core/SceneManager.h"
#include "engine/ui/UICollider.h"
#include "ui/overlays/NoActonDialog.h"
#include "ui/overlays/Notify.h"
#include "ui/overlays/PopupBase.h"
#include "ui/overlays/PopupMenu.h"
#include "ui/widgets/UIHighlightButton.h"
#include "ui/widgets/UIOstrelButton.h"
#include "ui/widgets/UIOstrelSprite.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace game_manager_test {
namespace {

using Module::UI::Notify;
using Module::UI::PopupBase;
using Module::UI::PopupMenu;
using Module::UI::UIHighlightButton;
using Module::UI::UIOstrelButton;

// The tutorial's level load waits this long before the scene load starts.
constexpr double PreLoadWait = 3.0;

// The UI as the player meets it after a level load, which kills every tween and delayed call: a button of the
// manager's own UI, the tutorial pointer beside it, and the back key.
class LevelLoadUiTest : public GameManagerFixture {
public:
    GameManager& Manager() const { return *manager; }

    UIOstrelButton* button = nullptr;
    UIOstrelButton* other = nullptr;
    UIHighlightButton* pointer = nullptr;
    int clicks = 0;

protected:
    void SetUp() override {
        GameManagerFixture::SetUp();
        mode.scene = "Menu";
        button = &AddButton<UIOstrelButton>("Race");
        other = &AddButton<UIOstrelButton>("Garage");
        pointer = &AddButton<UIHighlightButton>("Pointer");
        Callback<> counter;
        counter.Add(this, [this] { ++clicks; });
        button->AddListener(counter);
        other->AddListener(counter);
        RunFrames(1);
    }
    void TearDown() override {
        UIOstrelButton::Clear();
        GameManagerFixture::TearDown();
    }

    // A button on the manager's UI root, which the level load keeps.
    template <typename Button> Button& AddButton(const std::string& name) {
        engine::SceneObject& object = engine::SceneObject::Create(name);
        object.GetTransform().SetParent(manager->RootTransform(), false);
        object.AddComponent<UIOstrelSprite>().SetDimensions(100, 60);
        object.AddComponent<engine::UICollider>();
        return object.AddComponent<Button>();
    }

    // Runs the tutorial's level load to its end; `early` runs 0.25 s before the scene load starts and `late` as the
    // new scene arrives, just before the road kills every tween.
    void LoadLevel(const std::function<void()>& early, const std::function<void()>& late) {
        bool arrived = false;
        const std::uint64_t handler = engine::SceneManager::AddSceneLoaded([&](engine::Scene&, engine::LoadSceneMode) {
            arrived = true;
            late();
        });
        manager->ChangeGamePhase(Phase::PREPARE_TUTORIAL);
        RunSeconds(PreLoadWait - 0.25);
        early();
        ASSERT_TRUE(RunUntil([&] { return arrived && manager->phase == Phase::TUTORIAL_CINEMATIC_STARTED; }, 400));
        engine::SceneManager::RemoveSceneLoaded(handler);
        RunFrames(1);
    }
};

struct StrandedState {
    const char* name;
    // Before the level load starts, 0.25 s before its scene load starts, and as the scene arrives.
    std::function<void(LevelLoadUiTest&)> before;
    std::function<void(LevelLoadUiTest&)> early;
    std::function<void(LevelLoadUiTest&)> late;
    // What the state is once it has ended cleanly.
    std::function<void(LevelLoadUiTest&)> expectEnded;
};

void PrintTo(const StrandedState& state, std::ostream* out) {
    *out << state.name;
}

void Nothing(LevelLoadUiTest&) {}

class StrandedStateTest : public LevelLoadUiTest, public ::testing::WithParamInterface<StrandedState> {};

TEST_P(StrandedStateTest, EndsCleanlyWhenTheLevelLoadKillsItsTweens) {
    const StrandedState& state = GetParam();
    state.before(*this);
    LoadLevel([&] { state.early(*this); }, [&] { state.late(*this); });
    state.expectEnded(*this);
}

INSTANTIATE_TEST_SUITE_P(
    UiStates, StrandedStateTest,
    ::testing::Values(StrandedState{"ANoticeIsHiddenAndGivesTheBackKeyAndThePointerBack", Nothing,
                                    [](LevelLoadUiTest&) { Notify::Message("Notify.Err.Bug", 60.0f); }, Nothing,
                                    [](LevelLoadUiTest& test) {
                                        EXPECT_EQ(Notify::current(), nullptr);
                                        EXPECT_FALSE(PopupBase::Active());
                                        EXPECT_TRUE(test.Manager().BackButtonActive());
                                        EXPECT_TRUE(test.pointer->CanShow());
                                    }},
                      StrandedState{"AClickInsideTheButtonsDelayIsDroppedAndTheOthersTakeClicks", Nothing, Nothing,
                                    [](LevelLoadUiTest& test) { test.button->OnClick(); },
                                    [](LevelLoadUiTest& test) {
                                        EXPECT_EQ(test.clicks, 0) << "the click is dropped, not delivered late";
                                        EXPECT_EQ(UIOstrelButton::current.Get(), nullptr);
                                        test.other->OnClick();
                                        engine::GameFrame::Run(engine::GameFrame::In(0.2f));
                                        EXPECT_EQ(test.clicks, 1);
                                    }},
                      StrandedState{"ADialogClosedByCodeClearsTheDisplayingFlag",
                                    [](LevelLoadUiTest&) {
                                        Module::UI::NoActonDialog::Display("Dialog.Title.Info", "Notify.Err.Bug");
                                        ASSERT_TRUE(engine::GameFrame::RunUntil(
                                            [] { return PopupMenu::Instance() != nullptr; }, 60));
                                    },
                                    [](LevelLoadUiTest&) { PopupMenu::Close(); }, Nothing,
                                    [](LevelLoadUiTest& test) {
                                        EXPECT_EQ(PopupMenu::Instance(), nullptr);
                                        EXPECT_FALSE(PopupMenu::Displaying());
                                        EXPECT_TRUE(test.pointer->CanShow());
                                    }}),
    [](const ::testing::TestParamInfo<StrandedState>& info) { return std::string(info.param.name); });

} // namespace
} // namespace game_manager_test
