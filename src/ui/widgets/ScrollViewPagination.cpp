/*
 * Keeps two arrows in step with the position of a scroll view. OnCreate finds the parts and hooks
 * the view's drag and stop events and the arrows' clicks; later events all lead to
 * OnScrollFinished, which reads the two end markers and sets arrows and animation together. The
 * markers must be shown before they are read, so SettleAfterEnable and Refresh turn them on first.
 * When the content fits, Hide switches off arrows and markers alike.
 */
#include "ui/widgets/ScrollViewPagination.h"

#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tasks/Awaiters.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UIWidget.h"
#include "ui/widgets/TemplatePart.h"
#include "ui/widgets/UIOstrelButton.h"

#include <exception>

namespace Module::UI {

namespace {

// A missing marker, or one without a panel, counts as out of view, so the arrow on that side
// shows.
bool InView(const engine::UIWidget* marker) {
    const engine::UIPanel* panel = marker ? marker->Panel() : nullptr;
    return panel != nullptr && panel->IsVisible(*marker);
}

} // namespace

void ScrollViewPagination::Deserialize(const engine::Json& data) {
    moveOnClick = engine::JsonValue(data, "moveOnClick", moveOnClick);
    leftPath = engine::JsonValue(data, "visibilityLeft", leftPath);
    rightPath = engine::JsonValue(data, "visibilityRight", rightPath);
    prevPath = engine::JsonValue(data, "prevButton", prevPath);
    nextPath = engine::JsonValue(data, "nextButton", nextPath);
    scrollViewPath = engine::JsonValue(data, "scrollView", scrollViewPath);
}

void ScrollViewPagination::OnCreate() {
    engine::SceneObject& self = GetSceneObject();
    // A part that is already set is kept; the path is used only to fill an empty reference.
    if (!visibilityLeft) {
        visibilityLeft = FindTemplatePart<engine::UIWidget>(self, leftPath);
    }
    if (!visibilityRight) {
        visibilityRight = FindTemplatePart<engine::UIWidget>(self, rightPath);
    }
    if (!prevButton) {
        prevButton = FindTemplatePart<UIOstrelButton>(self, prevPath);
    }
    if (!nextButton) {
        nextButton = FindTemplatePart<UIOstrelButton>(self, nextPath);
    }
    if (!scrollView && !scrollViewPath.empty()) {
        scrollView = FindTemplatePart<engine::UIScrollView>(self, scrollViewPath);
    }
    // Reached with an empty path and also when the given path finds nothing, so the parents serve
    // as the fallback in both cases.
    if (!scrollView) {
        scrollView = self.FindInParents<engine::UIScrollView>(true);
    }
    engine::UIScrollView* view = scrollView.Get();
    if (!view) {
        // Without a scroll view there is nothing to page, so the whole object is switched off and
        // no events are hooked.
        self.SetActive(false);
        return;
    }
    // The view may outlive this component, so its handlers hold a checked reference instead of a
    // bare pointer and do nothing once the component is gone.
    engine::Ref<ScrollViewPagination> owner = this;
    view->onDragStarted = [owner] {
        if (owner) {
            owner->OnScrollStarted();
        }
    };
    view->onDragFinished = [owner] {
        if (owner) {
            owner->OnScrollFinished();
        }
    };
    view->onStoppedMoving = [owner] {
        if (owner) {
            owner->OnScrollStopped();
        }
    };
    if (UIOstrelButton* prev = prevButton.Get()) {
        prev->AddListener({this, &ScrollViewPagination::OnPrevClick});
    }
    if (UIOstrelButton* next = nextButton.Get()) {
        next->AddListener({this, &ScrollViewPagination::OnNextClick});
    }
}

void ScrollViewPagination::OnEnable() {
    SettleAfterEnable().Forget();
}

void ScrollViewPagination::OnDisable() {
    engine::Tweens::Kill(GetSceneObject());
}

void ScrollViewPagination::OnDestroy() {
    if (UIOstrelButton* prev = prevButton.Get()) {
        // The same object and method pair as in OnCreate, so that the right listener is removed
        // from a button that may live on.
        prev->RemoveListener({this, &ScrollViewPagination::OnPrevClick});
    }
    if (UIOstrelButton* next = nextButton.Get()) {
        next->RemoveListener({this, &ScrollViewPagination::OnNextClick});
    }
}

engine::Task<void> ScrollViewPagination::SettleAfterEnable() {
    try {
        // Waits half a second after enabling before the first reading of bounds and markers.
        // Destroying the component cancels the wait, and the handler below ends the task quietly.
        co_await engine::DelayMs(EnableWaitMs, engine::DelayType::Scaled, GetCancellationTokenOnDestroy());
        // The view may have gone during the wait, so it is tested again.
        if (!scrollView) {
            co_return;
        }
        if (IsScrollable()) {
            ShowMarkers(true);
            OnScrollFinished();
        } else {
            Hide();
        }
    } catch (const std::exception&) {
        // The arrows stay as they are when the view went meanwhile.
    }
}

bool ScrollViewPagination::IsScrollable() const {
    const engine::UIScrollView* view = scrollView.Get();
    if (!view) {
        return false;
    }
    const engine::UIPanel* panel = view->Panel();
    // A view that moves only vertically never needs these arrows; reporting false makes Refresh
    // and SettleAfterEnable hide them.
    if (!panel || view->movement == engine::UIScrollView::Movement::Vertical) {
        return false;
    }
    const auto [low, high] = view->Bounds();
    const engine::Vector4 clip = panel->FinalClipRegion();
    // The half unit of slack keeps a tiny rounding difference from bringing up the arrows.
    return high.x - low.x > clip.z - clip.x + 0.5f;
}

void ScrollViewPagination::Refresh() {
    engine::UIScrollView* view = scrollView.Get();
    if (view) {
        // The position is reset before the markers are read, so the arrows are chosen for the
        // start of the content.
        view->ResetPosition();
    }
    if (!IsScrollable()) {
        Hide();
        return;
    }
    // An earlier Hide may have switched the markers off. They are turned on and their anchors
    // updated before OnScrollFinished tests them, as changed content may have moved its ends.
    ShowMarkers(true);
    for (engine::UIWidget* marker : {visibilityLeft.Get(), visibilityRight.Get()}) {
        if (marker) {
            marker->UpdateAnchors();
        }
    }
    OnScrollFinished();
}

void ScrollViewPagination::Hide() {
    ShowArrows(false, false);
    ShowMarkers(false);
}

void ScrollViewPagination::OnScrollFinished() {
    const bool leftInView = InView(visibilityLeft.Get());
    const bool rightInView = InView(visibilityRight.Get());
    // At the start of long content the left marker is in view and the right one is not: the
    // previous arrow hides, the next arrow shows and the animation plays. In the middle neither is
    // in view and both arrows show.
    ShowArrows(!leftInView, !rightInView);
    if (leftInView && rightInView) {
        PauseAnimations();
    } else {
        PlayAnimations();
    }
}

void ScrollViewPagination::OnScrollStopped() {
    OnScrollFinished();
}

void ScrollViewPagination::OnScrollStarted() {
    // Both arrows stay away during a drag; OnScrollFinished decides again when it ends.
    ShowArrows(false, false);
    PauseAnimations();
}

// The kit's scroll pushes content towards the right for a positive step (a forward wheel turn shows what lies to the
// left), so the previous arrow takes the positive step and the next arrow the negative one.
void ScrollViewPagination::OnPrevClick() {
    ScrollBy(moveOnClick);
}

void ScrollViewPagination::OnNextClick() {
    ScrollBy(-moveOnClick);
}

// Moves the view, then applies the arrow rule again after 0.3 seconds, when the step has had time
// to change what is in view. The delay ignores the time scale, so the arrows are also updated
// while the game is paused.
void ScrollViewPagination::ScrollBy(float delta) {
    if (engine::UIScrollView* view = scrollView.Get()) {
        view->Scroll(delta);
    }
    engine::Ref<ScrollViewPagination> owner = this;
    engine::Tweens::DelayedCall(
        RecheckDelay,
        [owner] {
            if (owner) {
                owner->OnScrollFinished();
            }
        },
        true)
        .SetTarget(*this);
}

void ScrollViewPagination::ShowMarkers(bool shown) {
    SetShown(visibilityLeft.Get(), shown);
    SetShown(visibilityRight.Get(), shown);
}

void ScrollViewPagination::ShowArrows(bool prev, bool next) {
    SetShown(prevButton.Get(), prev);
    SetShown(nextButton.Get(), next);
}

void ScrollViewPagination::PauseAnimations() {
    // Pausing acts on the tweens of this object, so they keep their progress and PlayAnimations
    // resumes them; OnDisable kills them instead.
    engine::Tweens::Pause(GetSceneObject());
}

void ScrollViewPagination::PlayAnimations() {
    engine::Tweens::Play(GetSceneObject());
}

} // namespace Module::UI
