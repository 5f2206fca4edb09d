/*
 * Draws the open text entry in a bar on a UI root and camera of its own. Show creates the object
 * once, OnCreate builds the parts, and a frame subscription runs Tick while the component is
 * enabled. Each Tick reads the entry afresh through Follow, so edits need no notification, and
 * destroys the whole object once the entry is no longer open.
 */
#include "engine/device/TextEntryOverlay.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/device/TextEntry.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/TextMarkup.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UITexture.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

Ref<TextEntryOverlay>& Shown() {
    static Ref<TextEntryOverlay> shown;
    return shown;
}

template <typename T> T& AddPart(SceneObject& parent, const char* name) {
    SceneObject& part = SceneObject::Create(name);
    part.GetTransform().SetParent(&parent.GetTransform(), false);
    return part.AddComponent<T>();
}

UITexture& AddQuad(SceneObject& parent, const char* name, const Color& colour, UIPivot pivot, int depth) {
    UITexture& quad = AddPart<UITexture>(parent, name);
    quad.SetColor(colour);
    quad.SetPivot(pivot);
    quad.SetDepth(depth);
    return quad;
}

} // namespace

void TextEntryOverlay::Show() {
    if (Shown()) {
        // An overlay already up picks up the newly opened text on its next Tick.
        return;
    }
    SceneObject& object = SceneObject::Create("Text Entry");
    KeepAcrossSceneLoads(&object);
    Shown() = &object.AddComponent<TextEntryOverlay>();
}

TextEntryOverlay* TextEntryOverlay::Current() {
    return Shown().Get();
}

void TextEntryOverlay::OnCreate() {
    SceneObject& object = GetSceneObject();
    object.AddComponent<UIRoot>();
    Camera& view = object.AddComponent<Camera>();
    view.SetDepth(CameraDepth);
    // Clearing depth alone leaves the game's picture standing behind the bar.
    view.SetClearFlags(CameraClearFlags::Depth);
    view.SetCullingMask(0);
    // Draws only: touches stay the game's.
    UICamera& events = object.AddComponent<UICamera>();
    events.useMouse = false;
    events.useTouch = false;
    SceneObject& panel = AddPart<UIPanel>(object, "Panel").GetSceneObject();
    bar = &AddQuad(panel, "Bar", Color{0.05f, 0.06f, 0.08f, 0.9f}, UIPivot::Top, 0);
    label = &AddPart<UILabel>(panel, "Text");
    label->SetFontSize(FontSize);
    label->SetOverflow(UILabel::Overflow::ResizeFreely);
    label->SetAlignment(UILabel::Alignment::Left);
    label->SetPivot(UIPivot::TopLeft);
    label->SetDepth(1);
    underline = &AddQuad(panel, "Composition", Color::White(), UIPivot::BottomLeft, 2);
    caret = &AddQuad(panel, "Caret", Color::White(), UIPivot::BottomLeft, 3);
    // Places the parts at once instead of leaving them unplaced until the first Tick.
    Follow();
}

void TextEntryOverlay::OnEnable() {
    subscription = FrameLoop::Subscribe(FrameStage::Update, [this] { Tick(); });
}

void TextEntryOverlay::OnDisable() {
    FrameLoop::Unsubscribe(subscription);
    subscription = 0;
}

// The blink changes only the caret's alpha, so alpha tells whether it shows.
bool TextEntryOverlay::CaretShown() const {
    return caret && caret->GetColor().a > 0.0f;
}

Vector2 TextEntryOverlay::CaretPosition() const {
    const Vector3 at = caret->GetTransform().LocalPosition();
    return {at.x, at.y};
}

Vector2 TextEntryOverlay::UnderlinePosition() const {
    const Vector3 at = underline->GetTransform().LocalPosition();
    return {at.x, at.y};
}

int TextEntryOverlay::UnderlineWidth() const {
    // A hidden underline still has a width of at least 1 from Follow, so its active state decides
    // first.
    return underline->GetSceneObject().ActiveSelf() ? underline->Width() : 0;
}

void TextEntryOverlay::Tick() {
    if (!TextEntry::IsOpen()) {
        Destroy(&GetSceneObject());
        return;
    }
    // Follow runs before the time is advanced, so an edit's reset of the blink counts in this same
    // frame.
    Follow();
    blinkTime += Time::UnscaledDeltaTime();
    Color colour = caret->GetColor();
    // One cycle is 1 second with the caret shown in its first half: 1.3 leaves 0.3 and shows it,
    // 1.7 leaves 0.7 and hides it.
    colour.a = std::fmod(blinkTime, 2.0f * BlinkSeconds) < BlinkSeconds ? 1.0f : 0.0f;
    caret->SetColor(colour);
}

TextEntryOverlay::Extent TextEntryOverlay::Measure(const std::string& text) const {
    const TextLayout layout =
        TextLayout::Run(MarkedText::Parse(text, false), *label->Font(), TextLayout::Settings{FontSize});
    Extent extent;
    extent.line = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    // A text ending in a line break ends at the start of a line the layout has no glyph on.
    if (!text.empty() && text.back() != '\n' && !layout.lines.empty()) {
        extent.width = layout.lines.back().width;
    }
    return extent;
}

void TextEntryOverlay::Follow() {
    const std::string& text = TextEntry::Text();
    // The caret is held within the text, since substr throws on a start past the end.
    const std::size_t at = std::min(TextEntry::Caret(), text.size());
    const std::string& composing = TextEntry::Composition();
    const std::string before = text.substr(0, at);
    const std::string shown = before + composing + text.substr(at);
    if (shown != shownText || at != shownCaret) {
        // An edit shows the caret at once.
        blinkTime = 0.0f;
        shownText = shown;
        shownCaret = at;
    }
    const UIRoot* root = GetSceneObject().GetComponent<UIRoot>();
    // Positions count from the middle of the root, so a height of 720 puts the top edge at 360 and
    // the label, one margin lower, at 344.
    const float top = root->ActiveHeight() * 0.5f;
    const float left = -root->ActiveWidth() * 0.5f + Margin;
    label->SetLiteralText(shown);
    // The text is processed before its printed size is read below.
    label->ProcessText();
    label->GetTransform().SetLocalPosition({left, top - Margin});
    const float lineHeight = label->Font()->GetMetrics(FontSize).lineHeight;
    // An empty text still gets a bar one line high.
    const float textHeight = std::max(label->PrintedSize().y, lineHeight);
    bar->GetTransform().SetLocalPosition({0.0f, top});
    bar->SetDimensions(static_cast<int>(std::ceil(root->ActiveWidth())),
                       static_cast<int>(std::ceil(textHeight)) + 2 * Margin);

    const Extent start = Measure(before);
    // The caret stands after the text being composed, while the underline starts where that text
    // begins.
    const Extent end = Measure(before + composing);
    const float lineBottom = top - Margin - lineHeight * static_cast<float>(end.line + 1);
    caret->GetTransform().SetLocalPosition({left + end.width, lineBottom});
    caret->SetDimensions(CaretWidth, static_cast<int>(std::ceil(lineHeight)));
    underline->GetSceneObject().SetActive(!composing.empty());
    underline->GetTransform().SetLocalPosition({left + start.width, lineBottom});
    // The width is what the composed text adds to the line: from 40 to 75 gives 35. It is kept at
    // 1 or more even while the underline is hidden.
    underline->SetDimensions(std::max(1, static_cast<int>(std::lround(end.width - start.width))), CaretWidth);
}

} // namespace engine
