#pragma once

#include "engine/core/Component.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "engine/tween/TweenRef.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {
class SceneObject;
class Transform;
class UIPanel;
class UIRect;
} // namespace engine

namespace Module::UI {

class ITabButton;
class UIBlocker;
class UIHeader;

// The base of every screen: a component on the root of a menu template. One instance per menu class lives at a
// time (TypedMenu keeps it); it is shown and hidden by its show tween, blocked by its input blocker while it moves,
// and kept on the menu system's stack, which decides what happens to the menu underneath.
//
// Template data: {"type": "<menu class>", "HeaderTitle", "analyticsTitle", "IsPopup", "CloseTopMenu",
// "HideTopMenu", "HasBg", "RenderCarStayAsIs", "RenderCar", "AnimDuration", "IgnoreTimeScale", "ScalingFactor",
// "MoveX", "delay", "Panel": "<child name>", "FadeContainer": "<child name>"}.
class Menu : public engine::Component {
public:
    // The screen's title; also its analytics name when no analytics title is set.
    std::string HeaderTitle;
    // Counts as a popup for the menu system's busy test.
    bool IsPopup = false;
    // Opening this menu closes the menu under it.
    bool CloseTopMenu = true;
    // Opening this menu hides (but keeps) the menu under it.
    bool HideTopMenu = false;
    // Wants the shared menu background.
    bool HasBg = false;
    // Opening or re-showing this menu leaves the 3D car rendering as it is.
    bool RenderCarStayAsIs = false;
    // The 3D scene with the car is rendered while this menu is shown.
    bool RenderCar = false;
    // Seconds of the show tween, 0 for none; replaced at creation by the length of the tween built.
    float AnimDuration = 0.25f;
    // The show tween and the menu's waits run on unscaled time.
    bool IgnoreTimeScale = false;
    // Start scale of the show tween, used only above 1.
    float ScalingFactor = 1.0f;
    // Start offset to the right in UI units of the show tween, used only above 0.
    float MoveX = 60.0f;
    // Extra seconds before the first playing of the show tween of an instance.
    float delay = 0.0f;
    // The menu's root panel; taken from the menu's own object at creation when the template names none.
    engine::Ref<engine::UIPanel> Panel;
    // What the show tween fades, scales and moves; the panel when the template names none.
    engine::Ref<engine::UIRect> FadeContainer;
    // The instance is closing or hiding.
    bool closing = false;
    // The menu object's transform, kept at creation.
    engine::Transform* Self = nullptr;
    // The first header among the menu's active children, kept at creation.
    engine::Ref<UIHeader> header;

    const std::string& AnalyticsTitle() const { return _analyticsTitle.empty() ? HeaderTitle : _analyticsTitle; }
    void SetAnalyticsTitle(std::string title) { _analyticsTitle = std::move(title); }
    // Neither closes nor hides the menu under it: that one stays visible, blocked.
    bool IsOverlay() const { return !CloseTopMenu && !HideTopMenu; }

    // Cancelled when the menu's object is destroyed; every wait of the menu uses it.
    engine::CancellationToken Cts();
    // Opens this menu's class (its static Show); the instance's object, or null when none could be made.
    virtual engine::SceneObject* Create(float showDelay = 0.0f) = 0;
    // The live instance of this menu's class, or null.
    virtual Menu* ClassInstance() const = 0;
    virtual void ShowManual();
    virtual void OnShowAnimComplete();
    virtual void CloseSelf(bool openPrev) = 0;
    virtual engine::Task<void> CloseSelfAsync();
    virtual engine::Task<void> HideInstance(bool smooth = true);
    virtual bool IsIngame() const = 0;
    virtual bool IsInteractable() const;
    virtual void SetInteractable(bool interactable);
    virtual engine::Task<void> SmoothRewind();
    virtual void RestartTween();
    virtual void Rewind();
    virtual void DestroyInstance();
    virtual void ShowInstance();
    virtual void OnBackPressed() = 0;
    virtual void FadePanel(float to, float fadeDelay = 0.0f);

    // Sets the header's title from a key, looking for a header among the children when the menu has none yet.
    void SetTitle(const std::string& title);
    // After a purchase the header refreshes its counters.
    void UpdateHeaderFunds(bool purchased);

    // Hooks for menu classes.
    virtual void OnCreated() {}
    virtual void OnShown();
    bool IsTweening() const { return isTweening; }
    virtual void SetIsTweening(bool value) { isTweening = value; }
    virtual void OnWillShown();

    // Tab groups, for menu classes that declare ITabMenu.
    virtual void Subscribe(std::uint8_t groupId, ITabButton* button);
    virtual void UnSubscribe(std::uint8_t groupId, ITabButton* button);
    virtual void OnTabClick(ITabButton* button);
    // The tabs of a group in subscription order, or null.
    const std::vector<ITabButton*>* GetButton(std::uint8_t groupId) const;

    // The panel's alpha (1 for a menu without panel while its object is active).
    float PanelAlpha() const;
    engine::Tween* Sequence() const { return sequence.Get(); }

    void Deserialize(const engine::Json& data) override;

protected:
    // The disable handler: the menu reports itself hidden.
    void OnDisable() override;
    // The destroy handler: the show tween goes with the menu, so no callback of it outlives the menu.
    void OnDestroy() override;

    // What creation does once the instance exists: blocks it, keeps its parts and builds the show tween.
    void PrepareCreated();
    // Builds the show tween (once, at creation).
    virtual void CreateSequence();

    // The quiet part of a back press shared by every menu: true when the press may close this menu.
    bool BackPressCloses();

private:
    UIBlocker& AddBlocker();
    void BuildShowTween(engine::UIRect* container);

    std::string _analyticsTitle;
    std::string panelName;
    std::string fadeContainerName;
    bool isTweening = false;
    bool delayed = false;
    engine::TweenRef sequence;
    engine::Ref<UIBlocker> blockerInstance;
    std::map<std::uint8_t, ITabButton*> currentButton;
    std::map<std::uint8_t, std::vector<ITabButton*>> tabButtons;
};

} // namespace Module::UI
