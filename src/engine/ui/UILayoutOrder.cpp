/*
 * Sorts rectangles depth first: placing one first places those on the nearest object above it and
 * its anchor targets, and only then appends it, so each rectangle lands in the result once.
 */
#include "engine/ui/UILayoutOrder.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UIRect.h"

#include <unordered_map>

namespace engine {

namespace {

class DependencySort {
public:
    explicit DependencySort(const std::vector<UIRect*>& rects) {
        for (UIRect* rect : rects) {
            onObject[&rect->GetSceneObject()].push_back(rect);
            visits.emplace(rect, Visit::None);
        }
        sorted.reserve(rects.size());
    }

    void Place(UIRect* rect) {
        Visit& visit = visits[rect];
        if (visit != Visit::None) {
            return;
        }
        // Marked before the recursion, so a circle ends at the rectangle already open. With
        // siblings A and B anchored to each other and A first, Place(A) goes on to B, which finds
        // A open and is appended, giving B, A.
        visit = Visit::Open;
        PlaceAbove(*rect);
        for (const UIRect::AnchorPoint* anchor :
             {&rect->leftAnchor, &rect->bottomAnchor, &rect->rightAnchor, &rect->topAnchor}) {
            // Targets outside this tree are placed by their own root.
            if (UIRect* target = anchor->Target(); target && visits.contains(target)) {
                Place(target);
            }
        }
        visits[rect] = Visit::Done;
        sorted.push_back(rect);
    }

    std::vector<UIRect*> sorted;

private:
    enum class Visit { None, Open, Done };

    // The rectangles of the nearest object above that has any: they move and size what lies below them.
    void PlaceAbove(const UIRect& rect) {
        // Stopping at the nearest object is enough, since placing its rectangles places those
        // further up in turn.
        for (const Transform* up = rect.GetTransform().Parent(); up; up = up->Parent()) {
            if (auto found = onObject.find(&up->GetSceneObject()); found != onObject.end()) {
                for (UIRect* above : found->second) {
                    Place(above);
                }
                return;
            }
        }
    }

    std::unordered_map<const SceneObject*, std::vector<UIRect*>> onObject;
    std::unordered_map<const UIRect*, Visit> visits;
};

} // namespace

std::vector<UIRect*> UILayoutOrder::Sort(const std::vector<UIRect*>& inHierarchyOrder) {
    DependencySort sort(inHierarchyOrder);
    for (UIRect* rect : inHierarchyOrder) {
        sort.Place(rect);
    }
    // A member of a local is not moved implicitly; without std::move the vector would be copied.
    return std::move(sort.sorted);
}

} // namespace engine
