#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/time/FrameLoop.h"

namespace engine {

class UILabel;
class UITexture;

// The text entry's own screen layer above the game's: while an entry is open, a dark bar along the top of the screen
// shows its text with the text still being composed (underlined) at the caret, and the caret blinking on real time.
// Its UI root and camera are its own: the camera takes no touches and draws after every other camera, so no game
// screen hides the entry. It goes once the entry is no longer open.
class TextEntryOverlay : public Component {
public:
    static constexpr float BlinkSeconds = 0.5f;
    static constexpr float CameraDepth = 1000.0f;
    static constexpr int FontSize = 28;
    static constexpr int Margin = 16;
    static constexpr int CaretWidth = 2;

    // Shows the overlay for the entry just opened (kept when one is up).
    static void Show();
    static TextEntryOverlay* Current();

    const UILabel& Label() const { return *label; }
    bool CaretShown() const;
    // The caret's and the composition underline's bottom-left corners, in the overlay root's units.
    Vector2 CaretPosition() const;
    Vector2 UnderlinePosition() const;
    int UnderlineWidth() const;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Tick();
    // Lays the bar, text, composition and caret out for the entry as it is now.
    void Follow();
    // The width of the text and the line it ends on.
    struct Extent {
        float width = 0.0f;
        int line = 0;
    };
    Extent Measure(const std::string& text) const;

    Ref<UITexture> bar;
    Ref<UILabel> label;
    Ref<UITexture> caret;
    Ref<UITexture> underline;
    float blinkTime = 0.0f;
    std::string shownText;
    std::size_t shownCaret = 0;
    FrameLoop::SubscriptionId subscription = 0;
};

} // namespace engine
