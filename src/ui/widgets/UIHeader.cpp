/*
 * Keeps three currency labels in step with PlayerDB and plays the earn animation. Deserialize
 * stores the child paths and prefabs, OnCreate resolves the paths, and OnStart fills the icon pool
 * when animated is set. Between OnEnable and OnDisable two PlayerDB events drive it: an earn goes
 * through CountFunds and then Animate, a change goes to OnFundChange, and both find the currency's
 * label and held amount through CounterOf. Icons leave their queue when they take off and return
 * to it on landing, so the queues hold the idle ones.
 */
#include "ui/widgets/UIHeader.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerInventoryData.h"
#include "engine/core/Json.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UIRect.h"
#include "foundation/constants/TweenAnimIds.h"
#include "foundation/utils/HierarchyUtil.h"
#include "foundation/utils/ParseUtil.h"
#include "ui/menus/MenuAssets.h"
#include "ui/menus/TemplateReference.h"
#include "ui/sound/UIAudio.h"
#include "ui/widgets/TemplatePart.h"
#include "ui/widgets/UIOstrelLabel.h"
#include "ui/widgets/WidgetTweenExtensions.h"

#include <memory>

namespace Module::UI {

namespace {

// An empty path gives null, which leaves the part unset: animPanel then falls back to the header's
// own transform, and a currency without a target flies no icons.
engine::Transform* FindTransform(const engine::SceneObject& owner, const std::string& path) {
    return path.empty() ? nullptr : owner.GetTransform().Find(path);
}

} // namespace

// A path missing from the data keeps its current value, for the labels a default child name. Paths
// are only stored here; FindParts resolves them in OnCreate, so this has to run first.
void UIHeader::Deserialize(const engine::Json& data) {
    animated = engine::JsonValue(data, "animated", animated);
    animPanelPath = engine::JsonValue(data, "animPanel", animPanelPath);
    cashPath = engine::JsonValue(data, "cash", cashPath);
    goldPath = engine::JsonValue(data, "gold", goldPath);
    creditsPath = engine::JsonValue(data, "credits", creditsPath);
    titlePath = engine::JsonValue(data, "title", titlePath);
    cashTargetPath = engine::JsonValue(data, "cashAnimTarget", cashTargetPath);
    goldTargetPath = engine::JsonValue(data, "goldAnimTarget", goldTargetPath);
    creditTargetPath = engine::JsonValue(data, "creditAnimTarget", creditTargetPath);
    cashPrefab = LoadTemplate(data, "cashPrefab");
    goldPrefab = LoadTemplate(data, "goldPrefab");
    creditPrefab = LoadTemplate(data, "creditPrefab");
}

// Fills in just the references that are still empty, so a part assigned beforehand wins over its
// path.
void UIHeader::FindParts() {
    const engine::SceneObject& self = GetSceneObject();
    const std::pair<engine::Ref<UIOstrelLabel>*, const std::string*> labels[] = {
        {&cash, &cashPath}, {&gold, &goldPath}, {&credits, &creditsPath}, {&title, &titlePath}};
    for (const auto& [label, path] : labels) {
        if (!*label && !path->empty()) {
            *label = FindTemplatePart<UIOstrelLabel>(self, *path);
        }
    }
    const std::pair<engine::Ref<engine::Transform>*, const std::string*> transforms[] = {
        {&animPanel, &animPanelPath},
        {&cashAnimTarget, &cashTargetPath},
        {&goldAnimTarget, &goldTargetPath},
        {&creditAnimTarget, &creditTargetPath}};
    for (const auto& [transform, path] : transforms) {
        if (!*transform) {
            *transform = FindTransform(self, *path);
        }
    }
}

void UIHeader::OnCreate() {
    FindParts();
    widget = GetSceneObject().GetComponent<engine::UIRect>();
    // Includes inactive children, so UpdateAnchors reaches parts that are hidden now. Icons that
    // CreatePool makes later are not in the list.
    for (engine::UIRect* rect : GetSceneObject().FindAllInChildren<engine::UIRect>(true)) {
        items.emplace_back(rect);
    }
    animTweenId = Core::TweenAnimIds::GetId();
}

void UIHeader::OnStart() {
    if (animated) {
        CreatePool();
    }
    fundCounterSound = MenuAssets::Instance().GetSound(AudioCategory::FundReceived);
    spendFundsSound = MenuAssets::Instance().GetSound(AudioCategory::SpendCoins);
}

void UIHeader::OnEnable() {
    PlayerDB::OnEarnCurrency.Add(this, &UIHeader::OnEarnFunds);
    PlayerDB::OnFundChange.Add(this, &UIHeader::OnFundChange);
    // Changes made while the header was disabled did not reach it, so the labels are rewritten
    // from the inventory.
    WriteAll();
}

void UIHeader::OnDisable() {
    PlayerDB::OnEarnCurrency.Remove(this, &UIHeader::OnEarnFunds);
    PlayerDB::OnFundChange.Remove(this, &UIHeader::OnFundChange);
}

void UIHeader::WriteAll() {
    PlayerInventoryData& inventory = PlayerDB::Inventory();
    if (UIOstrelLabel* label = cash.Get()) {
        label->ToCurrency(inventory.cash);
    }
    if (UIOstrelLabel* label = credits.Get()) {
        label->ToCurrency(inventory.credits);
    }
    if (UIOstrelLabel* label = gold.Get()) {
        label->ToCurrency(inventory.gold);
    }
}

void UIHeader::CreatePool() {
    if (poolReady) {
        return;
    }
    poolReady = true;
    if (!animPanel) {
        animPanel = &GetTransform();
    }
    // With all three prefabs set this makes 5 x 3 = 15 inactive icons. A currency without a prefab
    // keeps an empty queue, and its earns count up without icons.
    const std::pair<const engine::Ref<engine::Prefab>*, IconQueue*> kinds[] = {
        {&cashPrefab, &cashQueue}, {&goldPrefab, &goldQueue}, {&creditPrefab, &creditQueue}};
    for (int i = 0; i < poolSize; ++i) {
        for (const auto& [prefab, queue] : kinds) {
            if (const engine::Prefab* icon = prefab->Get()) {
                engine::SceneObject& made = OstrelLib::Utils::HierarchyUtil::Create(*icon, animPanel.Get(), false);
                made.SetActive(false);
                queue->emplace_back(&made);
            }
        }
    }
}

// The held amount is a copy from the time of the call, while the pointers lead to the header's own
// parts. The label and the target may be null; the queue is not.
std::optional<UIHeader::Counter> UIHeader::CounterOf(FundType fundType) {
    PlayerInventoryData& inventory = PlayerDB::Inventory();
    switch (fundType) {
    case FundType::Cash:
        return Counter{cash.Get(), &cashQueue, cashAnimTarget.Get(), inventory.cash};
    case FundType::Gold:
        return Counter{gold.Get(), &goldQueue, goldAnimTarget.Get(), inventory.gold};
    case FundType::Credits:
        return Counter{credits.Get(), &creditQueue, creditAnimTarget.Get(), inventory.credits};
    default:
        return std::nullopt;
    }
}

const UIHeader::IconQueue& UIHeader::Queue(FundType fundType) const {
    static const IconQueue none;
    // CounterOf hands out non-const pointers, hence the cast; nothing is changed through them
    // here. The reference returned is to the member queue, not into the local Counter, so it stays
    // valid after the call.
    const std::optional<Counter> counter = const_cast<UIHeader*>(this)->CounterOf(fundType);
    return counter ? *counter->queue : none;
}

void UIHeader::OnEarnFunds(FundType fundType, std::int32_t fromValue, engine::Vector3 fromPos, float delay) {
    if (!IsActiveAndEnabled()) {
        UpdateFunds();
        return;
    }
    CountFunds(fundType, fromValue, delay);
    const std::optional<Counter> counter = CounterOf(fundType);
    if (!counter || !animated) {
        return;
    }
    if (delay == 0.0f) {
        Animate(fundType, *counter->queue, counter->target, fromPos);
        return;
    }
    engine::Ref<UIHeader> self = this;
    engine::Tweens::DelayedCall(
        delay,
        [self, fundType, fromPos] {
            if (UIHeader* header = self.Get()) {
                // The parts are looked up again rather than kept as raw pointers across the wait.
                // The result has a value, because the same fundType already gave a counter before
                // the call was scheduled.
                const std::optional<Counter> later = header->CounterOf(fundType);
                header->Animate(fundType, *later->queue, later->target, fromPos);
            }
        },
        true)
        .SetTarget(*this);
}

void UIHeader::CountFunds(FundType fundType, int fromValue, float delay) {
    Show();
    const std::optional<Counter> counted = CounterOf(fundType);
    UIOstrelLabel* label = counted ? counted->label : nullptr;
    if (!label) {
        return;
    }
    const int target = counted->held;
    if (animated) {
        // The first icon flies for IconStep, so waiting that much longer starts the count as it
        // lands: a delay of 1 s becomes 1.142 s.
        delay += IconStep;
    }
    if (fundCounterSound) {
        fundCounterSound->Play(fundCounterSound->volume, 1.0f, delay);
    }
    if (fromValue < 0) {
        // Only a plain number counts on from the label; a grouped one starts again from 0.
        fromValue = OstrelLib::Utils::ParseUtil::TryParseInt(label->Text()).value_or(0);
    }
    // A count still running on this label is dropped, so that two tweens do not write to it in
    // turn.
    engine::Tweens::Kill(*label);
    // The tween's getter and setter share this int, so it reads back its own last value and not
    // the label's text. The shared pointer keeps the int alive after this method returns.
    auto shown = std::make_shared<int>(fromValue);
    engine::Ref<UIOstrelLabel> counter = label;
    engine::Tweens::To([shown] { return *shown; },
                       [shown, counter](int value) {
                           *shown = value;
                           if (UIOstrelLabel* live = counter.Get()) {
                               live->ToCurrency(value);
                           }
                       },
                       target, CountSeconds)
        .SetDelay(delay)
        .SetEase(engine::Ease::Linear)
        .SetTarget(*label)
        .OnComplete([counter, target] {
            // Writes the exact amount at the end, whatever the last step gave.
            if (UIOstrelLabel* live = counter.Get()) {
                live->ToCurrency(target);
            }
        });
}

void UIHeader::Animate(FundType fundType, IconQueue& queue, engine::Transform* target, engine::Vector3 position) {
    (void)fundType;
    if (!target) {
        return;
    }
    // All icons of one earn take off together and land one step apart: after 0.142, 0.284, 0.426,
    // 0.568 and 0.71 s for a full pool.
    float flight = IconStep;
    engine::Ref<UIHeader> self = this;
    // Read once, so icons under way do not follow a target that moves.
    const engine::Vector3 destination = target->Position();
    // Takes what is idle: an earn that comes while three icons are in the air flies the other two,
    // and with all five away it flies none.
    for (int i = 0; i < poolSize && !queue.empty(); ++i) {
        engine::SceneObject* icon = queue.front().Get();
        queue.pop_front();
        if (!icon) {
            break;
        }
        icon->SetActive(true);
        engine::Transform* transform = &icon->GetTransform();
        transform->SetPosition(position);
        engine::Tweens::To([transform] { return transform->LocalScale(); },
                           [transform](engine::Vector3 scale) { transform->SetLocalScale(scale); },
                           engine::Vector3{IconScale, IconScale, IconScale}, flight)
            .SetEase(engine::Ease::InOutQuad)
            .SetId(animTweenId)
            .SetTarget(*transform);
        engine::Ref<engine::SceneObject> flown = icon;
        engine::Tweens::To([transform] { return transform->Position(); },
                           [transform](engine::Vector3 world) { transform->SetPosition(world); }, destination, flight)
            .SetEase(engine::Ease::InOutQuad)
            .SetId(animTweenId)
            .SetTarget(*transform)
            .OnComplete([self, flown, &queue] {
                engine::SceneObject* landed = flown.Get();
                // The queue passed in by OnEarnFunds is a member of the header, so the header must
                // still exist before the icon is put back.
                if (!landed || !self) {
                    return;
                }
                landed->SetActive(false);
                // The flight left the icon at IconScale; its next one has to start from full size
                // again.
                landed->GetTransform().SetLocalScale(engine::Vector3::One());
                queue.push_back(flown);
            });
        flight += IconStep;
    }
}

void UIHeader::OnFundChange(FundType fundType) {
    Show();
    // Cash and gold play the spend sound, credits change silently, and any other kind stops here,
    // after the header has been shown.
    if (fundType == FundType::Cash || fundType == FundType::Gold) {
        if (spendFundsSound) {
            spendFundsSound->Play(spendFundsSound->volume, 1.0f, 0.0f);
        }
    } else if (fundType != FundType::Credits) {
        return;
    }
    if (const std::optional<Counter> counter = CounterOf(fundType); counter && counter->label) {
        counter->label->ToCurrency(counter->held);
    }
}

void UIHeader::UpdateFunds() {
    PlayerInventoryData& inventory = PlayerDB::Inventory();
    if (UIOstrelLabel* label = cash.Get()) {
        label->ToCurrency(inventory.cash);
    }
    if (UIOstrelLabel* label = gold.Get()) {
        label->SetText(inventory.gold);
    }
    UpdateCredits();
}

void UIHeader::UpdateCredits() {
    if (UIOstrelLabel* label = credits.Get()) {
        label->SetText(PlayerDB::Inventory().credits);
    }
}

void UIHeader::FakeDecreaseCredits() {
    UIOstrelLabel* label = credits.Get();
    const int held = PlayerDB::Inventory().credits;
    // With 3 held the label shows 2; with none held it stays as it is. The inventory is not
    // touched, so the next rewrite shows the stored amount again.
    if (label && held > 0) {
        label->SetText(held - 1);
    }
}

void UIHeader::SetTitle(const std::string& text) {
    if (UIOstrelLabel* label = title.Get()) {
        label->SetText(text);
    }
}

void UIHeader::Show() {
    engine::UIRect* rect = widget.Get();
    if (!rect || !IsActiveAndEnabled() || rect->Alpha() >= 1.0f) {
        return;
    }
    // Clears a fade still running on the rect, so that a fade out does not work against this one.
    engine::Tweens::Kill(*rect);
    WidgetTweenExtensions::DOFade(*rect, 1.0f, FadeSeconds);
}

void UIHeader::Hide(float delay) {
    engine::UIRect* rect = widget.Get();
    if (!rect || rect->Alpha() <= 0.0f) {
        return;
    }
    engine::Tweens::Kill(*rect);
    WidgetTweenExtensions::DOFade(*rect, 0.0f, FadeSeconds).SetDelay(delay);
}

void UIHeader::UpdateAnchors() {
    for (const engine::Ref<engine::UIRect>& item : items) {
        if (engine::UIRect* rect = item.Get()) {
            rect->UpdateAnchors();
        }
    }
}

} // namespace Module::UI
