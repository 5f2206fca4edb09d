/*
 * Rebuilds the label list from scratch on every validation, so repeated runs leave no duplicates;
 * without a font, the earlier list and the labels stay untouched.
 */
#include "foundation/tools/ChangeLabelAtlas.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UILabel.h"

void ChangeLabelAtlas::OnValidate() {
    engine::Log::Info("script ekli:{}", GetSceneObject().Name());
    if (!font) {
        return;
    }
    labels.clear();
    for (engine::UILabel* label : GetSceneObject().FindAllInChildren<engine::UILabel>(true)) {
        labels.emplace_back(label);
        label->SetFont(font);
    }
}
