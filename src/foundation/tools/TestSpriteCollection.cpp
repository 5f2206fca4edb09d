/*
 * Ties one click handler to a sprite collection: a nonzero subscription id marks it as attached,
 * which makes a second Add return early and tells OnDestroy there is something to detach.
 */
#include "foundation/tools/TestSpriteCollection.h"

#include "engine/core/Log.h"
#include "engine/ui/UISpriteCollection.h"

void TestSpriteCollection::Add() {
    engine::UISpriteCollection* target = collection.Get();
    if (!target || subscription != 0) {
        return;
    }
    subscription = target->onClick.Add([](int index) { engine::Log::Info("{} click", index); });
}

const engine::UIAtlas* TestSpriteCollection::GetAtlas() const {
    const engine::UISpriteCollection* target = collection.Get();
    return target ? target->Atlas() : nullptr;
}

void TestSpriteCollection::OnDestroy() {
    // The collection may already be gone by now; then only the id is cleared.
    if (engine::UISpriteCollection* target = collection.Get(); target && subscription != 0) {
        target->onClick.Remove(subscription);
    }
    subscription = 0;
}
