#pragma once

#include <vector>

namespace engine {

class UIRect;

// The order in which a UI tree's anchors are applied: every rectangle after the ones it reads, those on the objects
// above it and its anchors' targets, so a rectangle anchored to a later sibling is placed in the same frame. Where
// anchors run in a circle, the hierarchy's order breaks it.
class UILayoutOrder {
public:
    // The rectangles given in hierarchy order (parents before children), in dependency order.
    static std::vector<UIRect*> Sort(const std::vector<UIRect*>& inHierarchyOrder);
};

} // namespace engine
