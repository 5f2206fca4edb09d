/*
 * Builds one fixed widget tree from a single atlas, with no input, so repeated builds give the
 * same scene. Two panels hang below the root: one holds the backdrop and header, the other the
 * clipped cards. Child and Sprite create and parent the objects, and BuildMenu then adjusts what
 * they return. It sets properties without calling a layout or draw itself.
 */
#pragma once

#include "engine/core/SceneObject.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISprite.h"

#include <string>

// The menu-sized widget tree the UI benchmarks lay out and draw.
namespace menu_tree {

using namespace engine;

inline SceneObject& Child(SceneObject& parent, const std::string& name) {
    SceneObject& child = SceneObject::Create(name);
    child.GetTransform().SetParent(&parent.GetTransform(), false);
    return child;
}

// The 160 by 60 size is a starting value; a caller that needs another one sets it on the returned
// sprite.
inline UISprite& Sprite(SceneObject& parent, const UIAtlas* atlas, const char* name, UISprite::Type type, int depth) {
    UISprite& sprite = Child(parent, name).AddComponent<UISprite>();
    sprite.SetAtlas(atlas);
    sprite.SetSpriteName(name);
    sprite.SetType(type);
    sprite.SetDepth(depth);
    sprite.SetDimensions(160, 60);
    return sprite;
}

// A store-like menu: a header anchored to the screen, a backdrop, and a clipped scrolling grid of 36 cards, each a
// sliced frame, an icon, a badge, four small sprites and a price label: 294 widgets, 40 of them labels.
inline UIRoot& BuildMenu() {
    const UIAtlas* atlas = Resources::Load<UIAtlas>("StarterAtlas");
    SceneObject& rootObject = SceneObject::Create("UI Root");
    UIRoot& root = rootObject.AddComponent<UIRoot>();
    SceneObject& screen = Child(rootObject, "Screen");
    screen.AddComponent<UIPanel>();
    UISprite& backdrop = Sprite(screen, atlas, "White", UISprite::Type::Sliced, 0);
    backdrop.SetAnchorToScreen(0.0f, 0.0f, 0.0f, 0.0f);
    UISprite& header = Sprite(screen, atlas, "Button", UISprite::Type::Sliced, 1);
    // With relative at 1.0 the bottom edge takes its -90 offset from the screen's top, which makes
    // the header a band 90 units high.
    header.SetAnchorToScreen(0.0f, -90.0f, 0.0f, 0.0f);
    header.bottomAnchor.relative = 1.0f;
    for (int i = 0; i < 4; ++i) {
        UILabel& title = Child(header.GetSceneObject(), "Title").AddComponent<UILabel>();
        title.SetDepth(2);
        title.SetOverflow(UILabel::Overflow::ResizeFreely);
        title.SetText(i == 0 ? "[ffcc00]Store[-]" : "[b]" + std::to_string(1250 * i) + "[/b]");
        // The titles start at 40, 300, 560 and 820 units from the header's left edge.
        title.leftAnchor.Set(&header, 0.0f, 40.0f + 260.0f * i);
        title.bottomAnchor.Set(&header, 0.5f, -12.0f);
    }
    SceneObject& viewObject = Child(rootObject, "Cards");
    UIPanel& view = viewObject.AddComponent<UIPanel>();
    view.SetDepth(1);
    view.clipping = UIPanel::Clipping::SoftClip;
    // The region has to hold the whole grid: nine cells of 130 make 1170 of its 1200 width, four
    // rows of 145 make 580 of its 600 height. Larger cells or a smaller region would clip cards
    // and change the measured work.
    view.baseClipRegion = {0.0f, -45.0f, 1200.0f, 600.0f};
    viewObject.AddComponent<UIScrollView>().movement = UIScrollView::Movement::Horizontal;
    SceneObject& cards = Child(viewObject, "Grid");
    UIGrid& grid = cards.AddComponent<UIGrid>();
    // Nine columns of four rows: every card inside the view, so all of them are drawn.
    grid.pivot = UIPivot::Center;
    grid.maxPerLine = 9;
    grid.cellWidth = 130.0f;
    grid.cellHeight = 145.0f;
    // The same -45 as in the clip region keeps the centred grid in the middle of it.
    cards.GetTransform().SetLocalPosition({0.0f, -45.0f});
    for (int i = 0; i < 36; ++i) {
        SceneObject& card = Child(cards, "Card " + std::to_string(i));
        UISprite& frame = Sprite(card, atlas, "Frame", UISprite::Type::Sliced, 0);
        frame.SetDimensions(120, 140);
        card.AddComponent<UICollider>();
        Sprite(card, atlas, "Circle", UISprite::Type::Simple, 1).SetDimensions(96, 96);
        UISprite& badge = Sprite(card, atlas, "Circle", UISprite::Type::Filled, 2);
        badge.SetDimensions(40, 40);
        badge.SetFillAmount(0.7f);
        Sprite(card, atlas, "Thumb", UISprite::Type::Simple, 3).SetDimensions(24, 24);
        Sprite(card, atlas, "Arrow", UISprite::Type::Simple, 3).SetDimensions(26, 36);
        Sprite(card, atlas, "Check", UISprite::Type::Simple, 3).SetDimensions(36, 30);
        Sprite(card, atlas, "Bar", UISprite::Type::Sliced, 3).SetDimensions(100, 16);
        UILabel& price = Child(card, "Price").AddComponent<UILabel>();
        price.SetDepth(4);
        price.SetDimensions(110, 30);
        price.SetOverflow(UILabel::Overflow::ShrinkContent);
        price.SetText("[00ff00]" + std::to_string(100 + i * 25) + "[-] gold");
        // Both edges are measured from the frame's bottom, at 10 and 40, which gives the 30 units
        // of height set above.
        price.bottomAnchor.Set(&frame, 0.0f, 10.0f);
        price.topAnchor.Set(&frame, 0.0f, 40.0f);
    }
    return root;
}

} // namespace menu_tree
