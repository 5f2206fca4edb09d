#pragma once

#include "data/records/Currency.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

class UIOstrelLabel;

namespace engine {
class Prefab;
class SceneObject;
class Transform;
class UIRect;
} // namespace engine

namespace Module::UI {

class UIAudio;

// The strip at the top of the menus: the menu's title and the player's cash, gold and credits. An earn counts its
// label up and flies a few currency icons from where the reward was shown into the counter; a spend rewrites the
// label with its sound. A hidden header neither counts nor flies: an earn only rewrites its labels.
//
// Template data: {"type": "UIHeader", "animated", the child paths "animPanel", "cash", "gold", "credits", "title",
// "cashAnimTarget", "goldAnimTarget", "creditAnimTarget", and the icon template names "cashPrefab", "goldPrefab",
// "creditPrefab"}.
class UIHeader : public engine::Component {
public:
    static constexpr const char* TypeName = "UIHeader";
    // Icons per currency in the pool.
    static constexpr int poolSize = 5;
    // Each further icon of one earn flies this much longer; with animated set the count starts this much later.
    static constexpr float IconStep = 0.142f;
    static constexpr float CountSeconds = 0.5f;
    static constexpr float FadeSeconds = 0.2f;
    static constexpr float IconScale = 0.7f;

    using IconQueue = std::deque<engine::Ref<engine::SceneObject>>;

    bool animated = false;
    engine::Ref<engine::Transform> animPanel;
    engine::Ref<engine::Prefab> cashPrefab;
    engine::Ref<engine::Prefab> goldPrefab;
    engine::Ref<engine::Prefab> creditPrefab;
    engine::Ref<engine::Transform> cashAnimTarget;
    engine::Ref<engine::Transform> goldAnimTarget;
    engine::Ref<engine::Transform> creditAnimTarget;
    engine::Ref<UIOstrelLabel> credits;
    engine::Ref<UIOstrelLabel> gold;
    engine::Ref<UIOstrelLabel> cash;
    engine::Ref<UIOstrelLabel> title;

    // Listener of PlayerDB::OnEarnCurrency: fromValue is the amount held before the earn.
    void OnEarnFunds(FundType fundType, std::int32_t fromValue, engine::Vector3 fromPos, float delay);
    // Listener of PlayerDB::OnFundChange (a spend).
    void OnFundChange(FundType fundType);
    // Counts the currency's label from fromValue (negative: from what the label shows) up to the amount held.
    void CountFunds(FundType fundType, int fromValue, float delay = 0.0f);
    // Flies up to poolSize idle icons from the world position to the target.
    void Animate(FundType fundType, IconQueue& queue, engine::Transform* target, engine::Vector3 position);
    // Cash in grouped digits, gold and credits in plain digits.
    void UpdateFunds();
    void UpdateCredits();
    // Shows one credit less than held (the bonus spin shows its spent credit before the spend is stored).
    void FakeDecreaseCredits();
    // The title from a localization key.
    void SetTitle(const std::string& text);
    void Show();
    void Hide(float delay = 0.0f);
    void UpdateAnchors();

    engine::UIRect* Widget() const { return widget.Get(); }
    int AnimTweenId() const { return animTweenId; }
    const IconQueue& Queue(FundType fundType) const;

    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void FindParts();
    void CreatePool();
    // The parts of one counted currency and the amount held.
    struct Counter {
        UIOstrelLabel* label = nullptr;
        IconQueue* queue = nullptr;
        engine::Transform* target = nullptr;
        int held = 0;
    };
    // Null for a kind the header does not count.
    std::optional<Counter> CounterOf(FundType fundType);
    void WriteAll();

    UIAudio* fundCounterSound = nullptr;
    UIAudio* spendFundsSound = nullptr;
    engine::Ref<engine::UIRect> widget;
    bool poolReady = false;
    int animTweenId = 0;
    std::vector<engine::Ref<engine::UIRect>> items;
    IconQueue cashQueue;
    IconQueue goldQueue;
    IconQueue creditQueue;

    std::string animPanelPath;
    std::string cashPath = "Cash";
    std::string goldPath = "Gold";
    std::string creditsPath = "Credits";
    std::string titlePath = "Title";
    std::string cashTargetPath;
    std::string goldTargetPath;
    std::string creditTargetPath;
};

} // namespace Module::UI
