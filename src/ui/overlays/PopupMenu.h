#pragma once

#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "ui/menus/TypedMenu.h"
#include "ui/overlays/IPopupDialog.h"

#include <memory>
#include <optional>
#include <string>

class UIOstrelLabel;

namespace Module::UI {

class UIOstrelButton;

// The one modal dialog: shows a dialog record (its texts, up to three buttons and the buy button) and runs the
// action of the button pressed once the dialog has closed. Displaying tells the game whether a dialog is up; roads
// that wait for a dialog poll it.
//
// Template data: {"type": "PopupMenu", the menu's flags, and the child paths "title", "message", "buttonPositive",
// "buttonBuy", "buttonNegative", "buttonClose"}.
class PopupMenu : public TypedMenu<PopupMenu, Main> {
public:
    static constexpr const char* TypeName = "PopupMenu";
    // The negative button keeps this gap to the left of the positive or buy button.
    static constexpr float ButtonGap = 20.0f;
    // After a dialog goes without its road (a close by code, a failed action) the flag clears this much later.
    static constexpr float DisplayingClearDelay = 0.5f;

    // A dialog is up, or its road has not finished yet.
    static bool Displaying();

    // Shows the record: in the open dialog at once, in place of its record, or in a new dialog opened after the
    // delay. A record that comes while the dialog closes after a press is shown in a new dialog once that close has
    // run its action. Throws MissingReferenceException when the menu table has no dialog template.
    static void DisplayDialog(std::shared_ptr<IPopupDialog> popup, float delay = 0.0f);
    // The "unexpected error" dialog with a button that opens the bug-report form prefilled with sendErr (msg when
    // null); after delay seconds of real time when delay is not 0.
    static void ShowErrorDialog(std::optional<std::string> msg = std::nullopt,
                                std::optional<std::string> sendErr = std::nullopt, float delay = 0.0f);

    engine::Ref<UIOstrelLabel> title;
    engine::Ref<UIOstrelLabel> message;
    engine::Ref<UIOstrelButton> buttonPositive;
    engine::Ref<UIOstrelButton> buttonBuy;
    engine::Ref<UIOstrelButton> buttonNegative;
    engine::Ref<UIOstrelButton> buttonClose;

    const IPopupDialog* Popup() const { return popup.get(); }

    void OnBackPressed() override;
    void OnCreated() override;
    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    enum class Road { Positive, Negative, Close };

    static void ShowErrorDialogNow(const std::string& msg, const std::string& sendErr);
    static engine::Task<void> ShowAfterClose();

    // Lays the record out.
    void Set();
    void SetPositive(UIOstrelButton& shown, UIOstrelButton* other);
    void SetNegative(UIOstrelButton* positiveShown);
    void SetClose();
    void FindParts();
    void Listen(UIOstrelButton& button, void (PopupMenu::*handler)());
    static void Focus(UIOstrelButton& button);

    void PositiveClick() { RunRoad(Road::Positive); }
    void NegativeClick() { RunRoad(Road::Negative); }
    void CloseClick() { RunRoad(Road::Close); }
    // Closes the dialog and then runs the pressed button's action; ignored while the dialog closes.
    void RunRoad(Road road);

    std::shared_ptr<IPopupDialog> popup;
    std::string titlePath = "Title";
    std::string messagePath = "Message";
    std::string positivePath = "Positive";
    std::string buyPath = "Buy";
    std::string negativePath = "Negative";
    std::string closePath = "Close";
};

} // namespace Module::UI
