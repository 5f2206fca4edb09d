/*
 * Draws many sprites of one atlas as quads in a single widget's geometry, and reports clicks by
 * entry index. Entry positions are centres in the widget's local space, which OnFill and IndexAt
 * must read alike so that clicks match what is drawn.
 */
#include "engine/ui/UISpriteCollection.h"

#include "engine/core/Transform.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UICamera.h"

#include <cmath>

namespace engine {

UISpriteCollection::UISpriteCollection() : onClick("sprite collection click") {}

void UISpriteCollection::SetAtlas(const UIAtlas* value) {
    SetGeometryField(atlas, Ref<const UIAtlas>(value));
}

int UISpriteCollection::Add(Entry entry) {
    entries.push_back(std::move(entry));
    MarkAsChanged();
    // The index is the entry's place in the list, the number onClick later raises. It holds until
    // Clear empties the list.
    return static_cast<int>(entries.size()) - 1;
}

void UISpriteCollection::Clear() {
    entries.clear();
    MarkAsChanged();
}

int UISpriteCollection::IndexAt(const Vector3& world) const {
    const Vector3 local = GetTransform().InverseTransformPoint(world);
    // OnFill appends entries in list order, so searching from the end finds the latest one where
    // several overlap. Edges count as inside.
    for (int i = static_cast<int>(entries.size()) - 1; i >= 0; --i) {
        const Entry& entry = entries[i];
        if (std::abs(local.x - entry.position.x) <= entry.width * 0.5f &&
            std::abs(local.y - entry.position.y) <= entry.height * 0.5f) {
            return i;
        }
    }
    return -1;
}

const Texture* UISpriteCollection::MainTexture() const {
    return atlas ? atlas->Texture() : nullptr;
}

void UISpriteCollection::OnClick() {
    const int index = IndexAt(UICamera::LastWorldPosition());
    if (index >= 0) {
        onClick.Raise(index);
    }
}

void UISpriteCollection::OnFill(UIGeometry& geometry) {
    const Texture* texture = MainTexture();
    // A null atlas gives a null texture as well, so the loop can use the atlas untested.
    if (!texture || texture->Width() == 0 || texture->Height() == 0) {
        return;
    }
    const float textureWidth = static_cast<float>(texture->Width());
    const float textureHeight = static_cast<float>(texture->Height());
    for (const Entry& entry : entries) {
        const UISpriteData* sprite = atlas->GetSprite(entry.spriteName);
        // An unknown name is skipped in drawing only; the entry keeps its index and still takes
        // clicks.
        if (!sprite) {
            continue;
        }
        const float left = entry.position.x - entry.width * 0.5f;
        const float bottom = entry.position.y - entry.height * 0.5f;
        const float right = left + entry.width;
        const float top = bottom + entry.height;
        const float u0 = sprite->x / textureWidth;
        const float u1 = (sprite->x + sprite->width) / textureWidth;
        // Sprite rows count from the top and texture coordinates from the bottom, hence the flip.
        const float v0 = 1.0f - (sprite->y + sprite->height) / textureHeight;
        const float v1 = 1.0f - sprite->y / textureHeight;
        geometry.verts.insert(geometry.verts.end(), {{left, bottom}, {left, top}, {right, top}, {right, bottom}});
        geometry.uvs.insert(geometry.uvs.end(), {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}});
        geometry.cols.insert(geometry.cols.end(), 4, entry.color * GetColor());
    }
}

} // namespace engine
