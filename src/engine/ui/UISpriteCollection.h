#pragma once

#include "engine/core/Object.h"
#include "engine/device/HandlerList.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UIEventReceiver.h"
#include "engine/ui/UIWidget.h"

#include <string>
#include <vector>

namespace engine {

class UIAtlas;

// Many sprites of one atlas drawn by a single widget, each at its own place and size; a click tells which one.
class UISpriteCollection : public UIWidget, public UIEventReceiver {
public:
    struct Entry {
        std::string spriteName;
        Vector2 position; // centre, in the widget's space
        int width = 0;
        int height = 0;
        Color color = Color::White();
    };

    UISpriteCollection();

    const UIAtlas* Atlas() const { return atlas.Get(); }
    void SetAtlas(const UIAtlas* value);

    int Add(Entry entry);
    void Clear();
    const std::vector<Entry>& Entries() const { return entries; }
    // The topmost entry under the world point, or -1.
    int IndexAt(const Vector3& world) const;

    // Raised with the index of the entry clicked.
    HandlerList<int> onClick;

    const Texture* MainTexture() const override;
    void OnClick() override;

protected:
    void OnFill(UIGeometry& geometry) override;

private:
    Ref<const UIAtlas> atlas;
    std::vector<Entry> entries;
};

} // namespace engine
