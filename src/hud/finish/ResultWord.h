#pragma once

#include <functional>

class UIOstrelLabel;

namespace engine {
class Transform;
}

namespace Module::UI {

// The big result word of the finish panels: after a moment it shrinks, fades and moves to its place in the panel,
// then fades back in as the rest shows (onPlaced). Real time.
class ResultWord {
public:
    static constexpr float StartDelay = 0.4f;
    static constexpr float MoveSeconds = 0.25f;
    static constexpr float FadeSeconds = 0.2f;
    static constexpr float FadedAlpha = 0.1f;
    static constexpr float PlacedDelay = 0.18f;

    // The key of the result word of a results table or versus panel: win, lose, an event's completion or a
    // career's failed goals. A draw counts as not won.
    static const char* TableResultKey();

    static void Move(UIOstrelLabel& word, const engine::Transform* place, float scale, std::function<void()> onPlaced);
};

} // namespace Module::UI
