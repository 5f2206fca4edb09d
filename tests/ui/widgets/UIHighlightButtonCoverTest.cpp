/*
 * Checks that a highlight button refuses its pointer while a confirmation dialog is up and allows
 * it once the dialog is gone. The fixture makes the popup template known to the menu assets and
 * creates a bare button, whose CanShow is asked before, during and after the dialog.
 */
#include "engine/core/SceneObject.h"
#include "ui/overlays/ConfirmationDialog.h"
#include "ui/overlays/OverlayFixture.h"
#include "ui/overlays/PopupMenu.h"
#include "ui/widgets/UIHighlightButton.h"

#include <gtest/gtest.h>

namespace {

using Module::UI::PopupMenu;
using Module::UI::UIHighlightButton;

// The pointer waits for the dialog (the header's arriving gift box is tested with the header).
class UIHighlightButtonCoverTest : public overlay_testing::OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        // Adopted before a dialog is displayed, because the popup is looked up among these menus.
        auto assets = std::make_unique<Module::UI::MenuAssets>();
        assets->Deserialize({{"menus", {"menu_PopupMenu"}}});
        engine::Resources::Adopt<Module::UI::MenuAssets>(Module::UI::MenuAssets::assetName, std::move(assets));
        button = &engine::SceneObject::Create("Race").AddComponent<UIHighlightButton>();
    }

    UIHighlightButton* button = nullptr;
};

TEST_F(UIHighlightButtonCoverTest, APointerWaitsWhileADialogIsUpAndUntilItsRoadHasRun) {
    EXPECT_TRUE(button->CanShow());
    Module::UI::ConfirmationDialog::Create("Dialog.Title.Info", "Dialog.Msg.OpenUrl").SetCloseButton().Display();
    Step();
    ASSERT_NE(PopupMenu::Instance(), nullptr);
    EXPECT_FALSE(button->CanShow());
    // The close listener is invoked directly, without a touch. The 0.6 s after it give the dialog
    // time to finish closing and be destroyed.
    PopupMenu::Instance()->buttonClose->OnClickListener.Invoke();
    StepSeconds(0.6f);
    EXPECT_EQ(PopupMenu::Instance(), nullptr);
    EXPECT_TRUE(button->CanShow());
}

} // namespace
