#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"

#include <string>

namespace engine {
class UIScrollView;
class UIWidget;
} // namespace engine

namespace Module::UI {

class UIOstrelButton;

// Previous and next arrows for a horizontal scroll view: an arrow shows only while there is more content its way
// (an invisible marker at each end of the content tells whether that end is in view), and a click scrolls by a fixed
// step. The attention animation on the component's object plays while an arrow shows.
//
// Template data: {"type": "ScrollViewPagination", "moveOnClick", and the paths "visibilityLeft", "visibilityRight",
// "prevButton", "nextButton" (from the component's object), "scrollView" (empty: the first one among the parents)}.
class ScrollViewPagination : public engine::Component {
public:
    static constexpr const char* TypeName = "ScrollViewPagination";
    static constexpr float RecheckDelay = 0.3f;
    static constexpr int EnableWaitMs = 500;

    float moveOnClick = 1.5f;
    engine::Ref<engine::UIWidget> visibilityLeft;
    engine::Ref<engine::UIWidget> visibilityRight;
    engine::Ref<UIOstrelButton> prevButton;
    engine::Ref<UIOstrelButton> nextButton;
    engine::Ref<engine::UIScrollView> scrollView;
    int frameRate = -1;
    int renderInterval = -1;

    bool FrameRateCached() const { return frameRate != -1 && renderInterval != -1; }
    // A scroll view is set and its content is wider than the view.
    bool IsScrollable() const;

    // For callers that changed the content: back to the start, then the arrows by the markers.
    void Refresh();
    void Hide();
    // The arrow rule: an arrow shows while its end's marker is out of view.
    void OnScrollFinished();
    void OnScrollStarted();
    void OnScrollStopped();
    void OnPrevClick();
    void OnNextClick();

    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ScrollBy(float delta);
    void ShowMarkers(bool shown);
    void ShowArrows(bool prev, bool next);
    void PauseAnimations();
    void PlayAnimations();
    engine::Task<void> SettleAfterEnable();

    std::string leftPath = "Left";
    std::string rightPath = "Right";
    std::string prevPath = "Prev";
    std::string nextPath = "Next";
    std::string scrollViewPath;
};

} // namespace Module::UI
