#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/device/HandlerList.h"

namespace engine {
class UIAtlas;
class UISpriteCollection;
} // namespace engine

// A developer tool: logs which sprite of a sprite collection was clicked.
class TestSpriteCollection : public engine::Component {
public:
    engine::Ref<engine::UISpriteCollection> collection;

    // Subscribes the click logger to the collection, once.
    void Add();
    // The collection's atlas, or null when it has none.
    const engine::UIAtlas* GetAtlas() const;

protected:
    void OnDestroy() override;

private:
    engine::HandlerList<int>::Id subscription = 0;
};
