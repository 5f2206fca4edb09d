/*
 * Resolves the target by path at creation, hooks the button at start and destroys the target on
 * click.
 */
#include "ui/widgets/DestroyOnClick.h"

#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "ui/widgets/UIOstrelButton.h"

namespace Module::UI {

void DestroyOnClick::Deserialize(const engine::Json& data) {
    destroyPath = engine::JsonValue(data, "destroyObj", destroyPath);
}

void DestroyOnClick::OnCreate() {
    if (!destroyObj && !destroyPath.empty()) {
        // The search starts at the root, so the target may lie outside the button's own branch.
        if (engine::Transform* target = GetTransform().Root().Find(destroyPath)) {
            destroyObj = &target->GetSceneObject();
        }
    }
}

void DestroyOnClick::OnStart() {
    // Without a target by now, the button gets no listener at all.
    if (!destroyObj) {
        return;
    }
    if (auto* button = GetSceneObject().GetComponent<UIOstrelButton>()) {
        button->AddListener(Callback<>(this, &DestroyOnClick::DestroyThis));
    }
}

void DestroyOnClick::DestroyThis() {
    // GoToAgreementButton calls this directly as well; once the target is gone the reference is
    // empty and a further call does nothing.
    if (engine::SceneObject* target = destroyObj.Get()) {
        engine::Destroy(target);
    }
}

} // namespace Module::UI
