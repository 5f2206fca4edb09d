/*
 * Shows one dialog at a time, filled from a shared record that supplies its texts, buttons and
 * events. DisplayDialog gives the record to a new dialog, refills an open one through Set, or
 * parks it while a dialog is closing, and ShowAfterClose picks it up later. RunRoad closes the
 * dialog and then invokes the chosen event of the record. The static DialogState outlives each
 * dialog and ties these steps together: it tells whether a dialog counts as displayed, whether an
 * action is still due and which record waits.
 */
#include "ui/overlays/PopupMenu.h"

#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StaticState.h"
#include "engine/core/Transform.h"
#include "engine/tasks/Awaiters.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UICamera.h"
#include "ui/localization/Strings.h"
#include "ui/overlays/ConfirmationDialog.h"
#include "ui/overlays/OverlayText.h"
#include "ui/services/OnlineServices.h"
#include "ui/widgets/TemplatePart.h"
#include "ui/widgets/UIHighlightButton.h"
#include "ui/widgets/UIOstrelButton.h"
#include "ui/widgets/UIOstrelLabel.h"
#include "ui/widgets/UIOstrelSprite.h"
#include "ui/widgets/UIPriceTag.h"

#include <utility>

namespace Module::UI {

namespace {

struct DialogState {
    // Not the same as an existing instance: it is set on create, enable and Set, and cleared only
    // after a road's action or by the delayed check in OnDestroy.
    bool displaying = false;
    // A close road is between the press and the end of its action.
    bool roadRunning = false;
    // A record that came while the dialog closed, shown once the close has run its action.
    std::shared_ptr<IPopupDialog> pending;
};

DialogState& State() {
    static DialogState state;
    // Registered once, on first use. The reset replaces the whole state, so a parked record is
    // dropped together with both flags.
    [[maybe_unused]] static const bool resetRegistered = engine::StaticState::AddReset([] { state = {}; });
    return state;
}

// Ends a road however its action ends, so a failing action cannot keep later records waiting.
class RoadScope {
public:
    RoadScope() = default;
    // Not copyable, because the destruction of a copy would clear roadRunning while the action
    // still runs.
    RoadScope(const RoadScope&) = delete;
    RoadScope& operator=(const RoadScope&) = delete;
    ~RoadScope() { State().roadRunning = false; }
};

void HideButton(UIOstrelButton* button) {
    if (button) {
        button->SetActive(false);
        button->RemoveAllListeners();
    }
}

} // namespace

bool PopupMenu::Displaying() {
    return State().displaying;
}

void PopupMenu::DisplayDialog(std::shared_ptr<IPopupDialog> record, float delay) {
    if (!record) {
        return;
    }
    DialogState& state = State();
    PopupMenu* open = Instance();
    if (open && open->closing) {
        // Read before the slot is overwritten: a filled slot means that a ShowAfterClose is
        // already waiting. If records A and B arrive during one close, A starts the wait and B
        // replaces it, so only B is shown.
        const bool waiting = state.pending != nullptr;
        state.pending = std::move(record);
        if (!waiting) {
            ShowAfterClose().Forget();
        }
        return;
    }
    if (open) {
        // An open dialog is refilled in place: the delay is ignored, and the events of the
        // replaced record are not invoked.
        open->popup = std::move(record);
        open->Set();
        return;
    }
    // The callback must store the record before OnCreated calls Set, which fills nothing without
    // one. It moves the record out, so it can deliver it only once.
    Show(delay, [record = std::move(record)]() mutable {
        if (PopupMenu* created = Instance()) {
            created->popup = std::move(record);
        }
    });
}

engine::Task<void> PopupMenu::ShowAfterClose() {
    // Both conditions matter: a closing instance would send the record back to the slot, and a
    // running action may still open a dialog of its own, which then goes first. The slot is
    // emptied before DisplayDialog, so the record no longer counts as waiting.
    co_await engine::WaitUntil([] { return Instance() == nullptr && !State().roadRunning; });
    if (std::shared_ptr<IPopupDialog> next = std::exchange(State().pending, nullptr)) {
        DisplayDialog(std::move(next), 0.0f);
    }
}

void PopupMenu::ShowErrorDialog(std::optional<std::string> msg, std::optional<std::string> sendErr, float delay) {
    // A missing or empty message falls back to the general key, but an empty sendErr is kept as
    // given. With an empty msg and no sendErr, the dialog and the report both use
    // "Dialog.Msg.Unexpected".
    std::string text = msg && !msg->empty() ? *msg : std::string("Dialog.Msg.Unexpected");
    std::string report = sendErr ? *sendErr : text;
    if (delay != 0.0f) {
        engine::Tweens::DelayedCall(
            delay, [text = std::move(text), report = std::move(report)] { ShowErrorDialogNow(text, report); });
        return;
    }
    ShowErrorDialogNow(text, report);
}

void PopupMenu::ShowErrorDialogNow(const std::string& msg, const std::string& sendErr) {
    Callback<> openReport;
    // Holds its own copy of sendErr, since the press comes long after this function has returned;
    // the report text is formatted only then.
    openReport.Add(nullptr, [sendErr] {
        UiOnlineServices::Current().OpenBugReportWithMessage(Strings::LocalizeFormat("BugReport.AutoMsg", sendErr));
    });
    ConfirmationDialog::Create("Dialog.Title.Error",
                               Strings::Localize(msg) + Strings::Localize("Dialog.Msg.SendReport"))
        .SetPositiveButton("Button.BUGS", openReport)
        .SetCloseButton()
        .Display();
}

void PopupMenu::Deserialize(const engine::Json& data) {
    Menu::Deserialize(data);
    titlePath = engine::JsonValue(data, "title", titlePath);
    messagePath = engine::JsonValue(data, "message", messagePath);
    positivePath = engine::JsonValue(data, "buttonPositive", positivePath);
    buyPath = engine::JsonValue(data, "buttonBuy", buyPath);
    negativePath = engine::JsonValue(data, "buttonNegative", negativePath);
    closePath = engine::JsonValue(data, "buttonClose", closePath);
}

void PopupMenu::FindParts() {
    const engine::SceneObject& self = GetSceneObject();
    title = FindTemplatePart<UIOstrelLabel>(self, titlePath);
    message = FindTemplatePart<UIOstrelLabel>(self, messagePath);
    buttonPositive = FindTemplatePart<UIOstrelButton>(self, positivePath);
    buttonBuy = FindTemplatePart<UIOstrelButton>(self, buyPath);
    buttonNegative = FindTemplatePart<UIOstrelButton>(self, negativePath);
    buttonClose = FindTemplatePart<UIOstrelButton>(self, closePath);
    // A button's label and price tag are the first below it when the template sets none.
    for (UIOstrelButton* button : {buttonPositive.Get(), buttonBuy.Get(), buttonNegative.Get(), buttonClose.Get()}) {
        if (!button) {
            continue;
        }
        if (!button->label) {
            button->label = button->GetSceneObject().FindInChildren<UIOstrelLabel>(true);
        }
        if (!button->priceTag) {
            button->priceTag = button->GetSceneObject().FindInChildren<UIPriceTag>(true);
        }
    }
}

void PopupMenu::OnCreate() {
    FindParts();
    State().displaying = true;
    // Objects of the screen below must not stay hovered: SetClose gives the close button the focus
    // only while nothing is hovered.
    engine::UICamera::SetHoveredObject(nullptr);
    engine::UICamera::SetSelectedObject(nullptr);
    engine::UICamera::SetControllerNavigationObject(nullptr);
}

void PopupMenu::OnEnable() {
    State().displaying = true;
    // The lock and the required button are static, shared with the buttons of other screens, so
    // they are released each time the dialog is enabled and not only when it is created.
    UIHighlightButton::Close(false);
    UIOstrelButton::ClearRequired();
    UIOstrelButton::Locked = false;
}

void PopupMenu::OnDestroy() {
    Menu::OnDestroy();
    // Checked when the call ends, by its time or by a kill (a level load kills every tween), so the flag never
    // outlives the dialog.
    engine::Tweens::DelayedCall(DisplayingClearDelay, [] {}).OnKill([] {
        DialogState& state = State();
        // Covers a dialog that went without a road, where no action clears the flag. A newer
        // dialog, an action still running or a parked record keeps it set.
        if (state.displaying && Instance() == nullptr && !state.roadRunning && !state.pending) {
            state.displaying = false;
        }
    });
}

void PopupMenu::OnCreated() {
    Set();
}

void PopupMenu::OnBackPressed() {
    // Without a record, or with its close button off, the back key does nothing, so such a dialog
    // has to be answered by its buttons.
    if (popup && popup->CloseButtonActive()) {
        RunRoad(Road::Close);
    }
}

// Runs for a new dialog and again for each refill, so every button is either shown or hidden
// explicitly; the previous record may have left it the other way. The positive button comes first
// because SetNegative places itself beside it and SetClose yields the focus to it.
void PopupMenu::Set() {
    State().displaying = true;
    if (!popup) {
        return;
    }
    if (title) {
        ShowKeyOrLiteral(*title, popup->Title());
    }
    SetAnalyticsTitle(popup->Title());
    if (message) {
        ShowKeyOrLiteral(*message, popup->Message());
    }
    UIOstrelButton* positiveShown = nullptr;
    if (popup->PositiveButtonActive()) {
        positiveShown = popup->IsPurchasable() ? buttonBuy.Get() : buttonPositive.Get();
        UIOstrelButton* other = popup->IsPurchasable() ? buttonPositive.Get() : buttonBuy.Get();
        if (positiveShown) {
            SetPositive(*positiveShown, other);
        }
    } else {
        HideButton(buttonBuy.Get());
        HideButton(buttonPositive.Get());
    }
    SetNegative(positiveShown);
    SetClose();
}

void PopupMenu::SetPositive(UIOstrelButton& shown, UIOstrelButton* other) {
    HideButton(other);
    shown.SetActive(true);
    if (popup->IsPurchasable()) {
        // A negative currency type means a real-money price; zero and above are cast to FundType.
        // So -1 goes to SetRealPrice, while 0 is an in-game price in the fund with value 0.
        if (popup->CurrencyType() < 0) {
            shown.SetRealPrice(popup->PriceTag());
        } else {
            shown.SetIngamePrice(static_cast<FundType>(popup->CurrencyType()), popup->PriceTag());
        }
    }
    shown.SetText(popup->PositiveButtonText());
    Listen(shown, &PopupMenu::PositiveClick);
    Focus(shown);
}

void PopupMenu::SetNegative(UIOstrelButton* positiveShown) {
    UIOstrelButton* negative = buttonNegative.Get();
    if (!negative) {
        return;
    }
    if (!popup->NegativeButtonActive()) {
        HideButton(negative);
        return;
    }
    negative->SetText(popup->NegativeButtonText());
    negative->SetActive(true);
    Listen(*negative, &PopupMenu::NegativeClick);
    if (!popup->PositiveButtonActive()) {
        // Alone, the negative button takes the place of the positive one, which Set has just
        // hidden but which still has its position.
        if (buttonPositive) {
            negative->GetTransform().SetPosition(buttonPositive->GetTransform().Position());
        }
        return;
    }
    UIOstrelSprite* sprite = negative->sprite.Get();
    UIOstrelSprite* beside = positiveShown ? positiveShown->sprite.Get() : nullptr;
    if (sprite && beside) {
        // Both side anchors get the same shift, so the button copies its neighbour's width and
        // stands to its left. With a width of 200 and a gap of 20 the shift is -220: the right
        // edge lands at the neighbour's left edge minus 20. The unshifted top and bottom anchors
        // copy its height.
        const float shift = -(static_cast<float>(beside->Width()) + ButtonGap);
        sprite->leftAnchor.Set(beside, 0.0f, shift);
        sprite->rightAnchor.Set(beside, 1.0f, shift);
        sprite->bottomAnchor.Set(beside, 0.0f, 0.0f);
        sprite->topAnchor.Set(beside, 1.0f, 0.0f);
        sprite->UpdateAnchors();
    }
}

void PopupMenu::SetClose() {
    UIOstrelButton* close = buttonClose.Get();
    if (!close) {
        return;
    }
    if (!popup->CloseButtonActive()) {
        HideButton(close);
        return;
    }
    close->SetActive(true);
    Listen(*close, &PopupMenu::CloseClick);
    // The positive button has already taken the hover in SetPositive when there is one, so the
    // close button gets the focus only as a fallback. The negative button never asks for it.
    if (engine::UICamera::HoveredObject() == nullptr) {
        Focus(*close);
    }
}

void PopupMenu::Listen(UIOstrelButton& button, void (PopupMenu::*handler)()) {
    // Set can run several times on one dialog; without the removal, a click after a refill would
    // call the handler twice.
    button.RemoveAllListeners();
    button.AddListener(Callback<>(this, handler));
}

void PopupMenu::Focus(UIOstrelButton& button) {
    engine::SceneObject* object = &button.GetSceneObject();
    engine::UICamera::SetHoveredObject(object);
    engine::UICamera::SetSelectedObject(object);
    engine::UICamera::SetControllerNavigationObject(object);
}

void PopupMenu::RunRoad(Road road) {
    // A press that comes while the dialog is closing is ignored, so a double click does not start
    // a second road.
    if (closing || !popup) {
        return;
    }
    // Set before the close starts, so that neither ShowAfterClose nor the check in OnDestroy acts
    // between the dialog's end and its action.
    State().roadRunning = true;
    // The action keeps its own reference to the record, because the dialog and its popup field may
    // be gone when it runs.
    std::shared_ptr<IPopupDialog> record = popup;
    SmoothClose(
        [road, record = std::move(record)] {
            // Destroyed last, when the action returns, so roadRunning still holds while the event
            // runs and while the displaying flag is decided.
            RoadScope scope;
            const Callback<>& event = road == Road::Positive   ? record->PositiveButtonEvent()
                                      : road == Road::Negative ? record->NegativeButtonEvent()
                                                               : record->CloseButtonEvent();
            if (!event.IsEmpty()) {
                event.Invoke();
            }
            DialogState& state = State();
            // An action may have opened the next dialog; the flag stays while one is up or waits to be shown.
            if (Instance() == nullptr && !state.pending) {
                state.displaying = false;
            }
        },
        road != Road::Positive);
}

} // namespace Module::UI
