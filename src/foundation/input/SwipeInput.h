#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "foundation/Callback.h"
#include "foundation/playerloop/PlayerLoopMono.h"

// Reports one-finger swipes that start in an area of the screen: left, right, down or up, judged on the longer
// travel (a diagonal of equal travel counts as vertical). A swipe must travel a share of the screen width in
// either direction and be released within the time-out; a second finger cancels it.
class SwipeInput : public OstrelLib::PlayerLoop::PlayerLoopMono, public OstrelLib::PlayerLoop::IUpdate {
public:
    using SwipeHandler = Callback<engine::Vector2>;

    // The component's name in scene data.
    static constexpr const char* TypeName = "SwipeInput";
    // The screen width is the measure of both directions.
    static constexpr bool widthReference = true;

    // Minimum travel as a share of the screen width.
    float validWidth = 0.25f;
    // Most seconds from touch-down to release.
    float timeout = 0.5f;
    // Where a swipe must start, in shares of the screen.
    engine::Rect validArea{0.0f, 0.0f, 1.0f, 1.0f};
    engine::Vector2 startPos;
    engine::Vector2 endPos;
    // The last frame's swipe; zero when there was none.
    engine::Vector2 swipeDir;
    // Game time by which the release must come.
    float limitTime = 0.0f;
    bool pressing = false;
    // Raised with the direction of each swipe.
    SwipeHandler OnSwipe;

    void OnUpdate() override;
    // Reads "validWidth", "timeout" and "validArea" ({x, y, width, height}) besides the tick triggers.
    void Deserialize(const engine::Json& data) override;

protected:
    void OnEnable() override;

private:
    void BeginSwipe();
    void EndSwipe();
    bool StartsInArea(engine::Vector2 position) const;
};
