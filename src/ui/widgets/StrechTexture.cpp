/*
 * Sets the height of a texture to suit the screen's aspect ratio, each time the object is enabled.
 * The heights come from the template data, one per ratio, and UIRootAspect tells which ratio
 * applies.
 */
#include "ui/widgets/StrechTexture.h"

#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UITexture.h"
#include "ui/widgets/UIRootAspect.h"

namespace Module::UI {

void StrechTexture::Deserialize(const engine::Json& data) {
    // A key missing from the data leaves the field's own value in place, since that value is
    // passed as the default.
    const auto read = [&data](const char* key, int& field) { field = engine::JsonValue(data, key, field); };
    read("height_22_9", height_22_9);
    read("height_21_9", height_21_9);
    read("height_18_9", height_18_9);
    read("height_16_9", height_16_9);
    read("height_16_10", height_16_10);
    read("height_4_3", height_4_3);
    read("height_5_3", height_5_3);
    read("height_3_2", height_3_2);
}

void StrechTexture::OnEnable() {
    Resize();
}

void StrechTexture::Resize() {
    auto* texture = GetSceneObject().GetComponent<engine::UITexture>();
    if (texture == nullptr) {
        return;
    }
    using Aspect = UIRootAspect::AspectRatio;
    // The 18:9 height is the starting value, so its case below only breaks, and a ratio matching
    // no case would get it too.
    int height = height_18_9;
    switch (UIRootAspect::GetAspectRatio()) {
    case Aspect::R_21_9:
        height = height_21_9;
        break;
    case Aspect::R_16_9:
        height = height_16_9;
        break;
    case Aspect::R_16_10:
        height = height_16_10;
        break;
    case Aspect::R_5_3:
        height = height_5_3;
        break;
    case Aspect::R_3_2:
        height = height_3_2;
        break;
    case Aspect::R_4_3:
        height = height_4_3;
        break;
    case Aspect::R_22_9:
        height = height_22_9;
        break;
    case Aspect::R_18_9:
        break;
    }
    // The height is set only when it differs, so enabling the object again at the same ratio does
    // not touch the texture.
    if (texture->Height() != height) {
        texture->SetHeight(height);
    }
}

} // namespace Module::UI
