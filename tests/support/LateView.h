#pragma once

#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "support/WillRenderCall.h"

#include <functional>

namespace testing_support {

// The cameras of a test that brings something into view late: the first and the second (drawn after it) see only the
// seen layer, and a disabled one sees every layer, to be rendered on demand; in the reference run the first sees every
// layer throughout. The listener sits on an object of the seen layer, drawn by them all.
struct LateView {
    engine::Camera* first = nullptr;
    engine::Camera* second = nullptr;
    engine::Camera* onDemand = nullptr;
    WillRenderCall* listener = nullptr;

    // The objects are made by create, 6 m behind and 2 m above the parent's origin (the world's without a parent).
    static LateView Make(int seen, bool reference, engine::Transform* parent, engine::Mesh* mesh,
                         engine::Material* material, const std::function<engine::SceneObject&(const char*)>& create) {
        const auto placed = [&](const char* name) -> engine::SceneObject& {
            engine::SceneObject& object = create(name);
            if (parent) {
                object.GetTransform().SetParent(parent, false);
            }
            return object;
        };
        LateView view;
        for (engine::Camera** camera : {&view.first, &view.second, &view.onDemand}) {
            *camera = &placed("camera").AddComponent<engine::Camera>();
            (*camera)->GetTransform().SetLocalPosition({0, 2, -6});
            (*camera)->SetCullingMask(engine::LayerMask::Bit(seen));
        }
        view.second->SetDepth(1.0f);
        view.onDemand->SetEnabled(false);
        view.onDemand->SetCullingMask(engine::LayerMask::Everything);
        if (reference) {
            view.first->SetCullingMask(engine::LayerMask::Everything);
        }
        engine::SceneObject& trigger = placed("trigger");
        trigger.SetLayer(seen);
        trigger.AddComponent<engine::MeshFilter>().SetSharedMesh(mesh);
        trigger.AddComponent<engine::MeshRenderer>().SetSharedMaterial(material);
        view.listener = &trigger.AddComponent<WillRenderCall>();
        return view;
    }
};

} // namespace testing_support
