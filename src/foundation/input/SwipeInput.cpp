/*
 * Follows one touch from press to release and turns it into one of four unit directions. Each
 * update clears swipeDir, then either begins a swipe or waits for the release that ends it, and
 * OnSwipe is raised in that same update. The pressing flag carries the state between frames, and
 * startPos and limitTime mean something only while it is set.
 */
#include "foundation/input/SwipeInput.h"

#include "engine/core/Json.h"
#include "engine/input/Input.h"
#include "engine/math/MathFunctions.h"
#include "engine/platform/Screen.h"
#include "engine/time/Time.h"

using engine::Input;
namespace math = engine::math;
using engine::Vector2;

void SwipeInput::OnEnable() {
    pressing = false;
    PlayerLoopMono::OnEnable();
}

void SwipeInput::Deserialize(const engine::Json& data) {
    PlayerLoopMono::Deserialize(data);
    validWidth = engine::JsonValue(data, "validWidth", validWidth);
    timeout = engine::JsonValue(data, "timeout", timeout);
    const engine::Json area = engine::JsonValue(data, "validArea", engine::Json::object());
    validArea = {engine::JsonValue(area, "x", validArea.x), engine::JsonValue(area, "y", validArea.y),
                 engine::JsonValue(area, "width", validArea.width),
                 engine::JsonValue(area, "height", validArea.height)};
}

void SwipeInput::OnUpdate() {
    swipeDir = Vector2::Zero();
    // The release too must come in a frame that counts exactly one touch, or the swipe is dropped.
    if (Input::TouchCount() != 1) {
        pressing = false;
        return;
    }
    if (!pressing) {
        BeginSwipe();
        return;
    }
    if (Input::GetMouseButtonUp(0)) {
        EndSwipe();
    }
    if (swipeDir != Vector2::Zero()) {
        OnSwipe(swipeDir);
    }
}

void SwipeInput::BeginSwipe() {
    // A finger still down after a cancelled swipe starts no new one, since this needs a fresh
    // press.
    if (!Input::GetMouseButtonDown(0)) {
        return;
    }
    startPos = Input::MousePosition();
    if (StartsInArea(startPos)) {
        pressing = true;
        limitTime = engine::Time::GameTimeFloat() + timeout;
    }
}

void SwipeInput::EndSwipe() {
    // Cleared before the checks, so a late or short swipe is over as well.
    pressing = false;
    if (engine::Time::GameTimeFloat() >= limitTime) {
        return;
    }
    endPos = Input::MousePosition();
    const float dx = endPos.x - startPos.x;
    const float dy = endPos.y - startPos.y;
    // On a screen 1080 wide, 0.25 asks for more than 270, vertically too: dx -300 with dy 120
    // gives left, dx -200 gives nothing.
    const float minimum = validWidth * static_cast<float>(engine::Screen::Width());
    if (math::Abs(dx) > math::Abs(dy)) {
        if (math::Abs(dx) > minimum) {
            swipeDir = dx < 0.0f ? Vector2(-1.0f, 0.0f) : Vector2(1.0f, 0.0f);
        }
    } else if (math::Abs(dy) > minimum) {
        swipeDir = dy < 0.0f ? Vector2(0.0f, -1.0f) : Vector2(0.0f, 1.0f);
    }
}

bool SwipeInput::StartsInArea(Vector2 position) const {
    const auto width = static_cast<float>(engine::Screen::Width());
    const auto height = static_cast<float>(engine::Screen::Height());
    const Vector2 min = validArea.Min();
    const Vector2 max = validArea.Max();
    // The area's shares are scaled to screen units here; its edges count as inside.
    return position.x >= min.x * width && position.x <= max.x * width && position.y >= min.y * height &&
           position.y <= max.y * height;
}
