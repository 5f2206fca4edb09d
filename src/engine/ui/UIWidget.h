#pragma once

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/ui/UIGeometry.h"
#include "engine/ui/UIPivot.h"
#include "engine/ui/UIRect.h"

#include <functional>
#include <utility>

namespace engine {

class Texture;
class UIPanel;

// A rectangle the UI draws: a pivot, a size in whole UI units, a depth among the widgets of its panel, a colour whose
// alpha is the widget's alpha. Subclasses fill the geometry; the panel places and batches it.
class UIWidget : public UIRect {
public:
    // How width and height follow each other when one of them is set.
    enum class AspectRatioSource { Free, BasedOnWidth, BasedOnHeight };

    // Called after the widget's own fill with the lists it appended to, so a caller can add or recolour geometry.
    using FillHook = std::function<void(UIWidget&, UIGeometry&)>;

    UIPivot Pivot() const { return pivot; }
    // Keeps the widget's corners where they are, as a pivot change in a layout editor would.
    void SetPivot(UIPivot value);
    Vector2 PivotOffset() const;

    int Width() const { return width; }
    int Height() const { return height; }
    void SetWidth(int value);
    void SetHeight(int value);
    void SetDimensions(int newWidth, int newHeight);
    Vector2 LocalSize() const { return {static_cast<float>(width), static_cast<float>(height)}; }
    virtual int MinWidth() const { return 2; }
    virtual int MinHeight() const { return 2; }

    AspectRatioSource keepAspectRatio = AspectRatioSource::Free;
    float aspectRatio = 1.0f;

    int Depth() const { return depth; }
    void SetDepth(int value);
    // One more than the largest depth of the widgets of the given panel's root, for putting a widget on top.
    static int NextFreeDepth(const UIRect& within);

    const Color& GetColor() const { return color; }
    void SetColor(const Color& value);
    float Alpha() const override { return color.a; }
    void SetAlpha(float value) override;
    float FinalAlpha() const override;

    // The panel that draws this widget: the nearest one on its own object or above.
    UIPanel* Panel() const;
    void ResetParents() override;

    // Corners in the widget's own space and in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> LocalCorners() const;
    std::array<Vector3, 4> WorldCorners() const override;
    // The drawn area in the widget's space, as (left, bottom, right, top).
    virtual Vector4 DrawingDimensions() const;
    // True when the world point lies inside the widget's rectangle.
    bool ContainsWorldPoint(const Vector3& world) const;

    // The texture the widget's geometry samples, or null for plain colour; widgets sharing it batch together.
    virtual const Texture* MainTexture() const { return nullptr; }

    // Marks the geometry for a fresh fill before the next draw.
    void MarkAsChanged() {
        geometryDirty = true;
        ++geometryChanges;
    }
    bool IsChanged() const { return geometryDirty; }
    // Grows with every mark, filled or not since: a panel compares it with the count its batches were built from.
    std::uint64_t GeometryChanges() const { return geometryChanges; }
    // Fills the cached geometry when it is out of date; answers it.
    const UIGeometry& Geometry();
    FillHook onPostFill;

    // Snaps the widget to whole UI units (the size its content asks for, where it has one).
    virtual void MakePixelPerfect();

    // Sets the widget's size from local edges (left, bottom, right, top) keeping its pivot where it belongs.
    void SetRect(float left, float bottom, float right, float top);

    // Template data: {"pivot": "Center" | ..., "width", "height", "depth", "color": [r, g, b, a], "alpha"}.
    void Deserialize(const Json& data) override;

protected:
    // Sets a field the geometry depends on; only a new value marks the geometry for a fresh fill.
    template <typename T, typename V> void SetGeometryField(T& field, V&& value) {
        if (!(field == value)) {
            field = std::forward<V>(value);
            MarkAsChanged();
        }
    }
    // Appends the widget's own geometry in its own colour; the panel multiplies its alpha in when it draws.
    virtual void OnFill(UIGeometry& geometry) { (void)geometry; }
    void OnEnable() override;
    void OnDisable() override;

    void ApplyAnchors(float left, float bottom, float right, float top) override;
    std::array<float, 4> LocalEdges() const override;

private:
    UIPivot pivot = UIPivot::Center;
    int width = 100;
    int height = 100;
    int depth = 0;
    Color color = Color::White();
    bool geometryDirty = true;
    std::uint64_t geometryChanges = 0;
    UIGeometry geometry;
    mutable Ref<UIPanel> panel;
    mutable bool panelKnown = false;
};

} // namespace engine
