/*
 * Registers UI component types with the ComponentRegistry, each under a text name that matches its
 * class.
 */
#include "engine/ui/WidgetKitComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UIDragScrollView.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISpringPanel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "engine/ui/UIWrapContent.h"

namespace engine {

// The name is a string separate from the template type, so renaming a class leaves its registered
// name as it was. Data that refers to a component by name depends on that string, not on the
// class. Nothing here guards against a second call, so how repeated names are handled is up to the
// registry.
void RegisterWidgetKitComponents() {
    ComponentRegistry::Register<UIRoot>("UIRoot");
    ComponentRegistry::Register<UICamera>("UICamera");
    ComponentRegistry::Register<UIPanel>("UIPanel");
    ComponentRegistry::Register<UITexture>("UITexture");
    ComponentRegistry::Register<UISprite>("UISprite");
    ComponentRegistry::Register<UILabel>("UILabel");
    ComponentRegistry::Register<UICollider>("UICollider");
    ComponentRegistry::Register<UIScrollView>("UIScrollView");
    ComponentRegistry::Register<UIDragScrollView>("UIDragScrollView");
    ComponentRegistry::Register<UIGrid>("UIGrid");
    ComponentRegistry::Register<UIWrapContent>("UIWrapContent");
    ComponentRegistry::Register<UISpringPanel>("UISpringPanel");
}

} // namespace engine
