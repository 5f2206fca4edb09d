/*
 * Shows a meter for the drift in progress and lights a star for a drift whose points reach the
 * target. Initialize binds the car, and a coroutine subscribes to its drift module once that is
 * ready. The start event resets the meter and sets driftActive, the slow update lights bars while
 * that flag holds, and the end event clears it, judges the points and schedules the shrink.
 * barIndex is the last bar lit and starIndex the last star, both -1 for none; starIndex carries
 * over from drift to drift.
 */
#include "hud/ingame/modes/Drift_IngameMenu.h"

#include "cars/controller/CarController.h"
#include "cars/modules/DriftLevel.h"
#include "cars/modules/DriftModule.h"
#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/MathFunctions.h"
#include "engine/tasks/Awaiters.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UpdateType.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UITweens.h"
#include "foundation/utils/DebugUtil.h"
#include "hud/controls/OptionalPart.h"
#include "hud/ingame/ComboLabel.h"
#include "modes/GameMode.h"
#include "race/flow/GameManager.h"
#include "race/track/DriftSegments.h"
#include "race/types/Drift.h"
#include "ui/widgets/TemplatePart.h"
#include "ui/widgets/UIOstrelLabel.h"
#include "ui/widgets/UIOstrelSprite.h"

namespace Module::UI {

namespace {

const std::vector<std::string> DefaultStars = {"Stars/1", "Stars/2", "Stars/3"};
const std::vector<std::string> DefaultBars = {"Meter/Bars/1", "Meter/Bars/2", "Meter/Bars/3", "Meter/Bars/4",
                                              "Meter/Bars/5"};

template <typename T>
std::vector<engine::Ref<T>> FindParts(const engine::SceneObject& owner, const std::vector<std::string>& paths) {
    std::vector<engine::Ref<T>> found;
    for (const std::string& path : paths) {
        found.emplace_back(FindOptionalPart<T>(owner, path));
    }
    return found;
}

} // namespace

Drift_IngameMenu::Drift_IngameMenu() : pointsLabel(std::make_unique<ComboLabel>(driftPoints)) {}

// Defined here because ComboLabel is only forward-declared in the header, and unique_ptr needs the
// full type to delete it.
Drift_IngameMenu::~Drift_IngameMenu() = default;

void Drift_IngameMenu::Deserialize(const engine::Json& data) {
    containerPath = engine::JsonValue(data, "container", containerPath);
    pointsPath = engine::JsonValue(data, "driftPoints", pointsPath);
    unitPath = engine::JsonValue(data, "ptsLabel", unitPath);
    glowPath = engine::JsonValue(data, "barGlow", glowPath);
    starPaths = engine::JsonValue(data, "stars", DefaultStars);
    barPaths = engine::JsonValue(data, "bars", DefaultBars);
}

void Drift_IngameMenu::OnCreate() {
    const engine::SceneObject& self = GetSceneObject();
    container = FindOptionalPart<engine::UIRect>(self, containerPath);
    driftPoints = FindOptionalPart<UIOstrelLabel>(self, pointsPath);
    ptsLabel = FindOptionalPart<UIOstrelLabel>(self, unitPath);
    barGlow = FindOptionalPart<UIOstrelSprite>(self, glowPath);
    stars = FindParts<UIOstrelSprite>(self, starPaths.empty() ? DefaultStars : starPaths);
    bars = FindParts<UIOstrelSprite>(self, barPaths.empty() ? DefaultBars : barPaths);
    if (engine::UIRect* meter = container.Get()) {
        meter->SetAlpha(0.0f);
    }
    if (UIOstrelLabel* points = driftPoints.Get()) {
        points->SetTextRaw("0");
    }
    SetGlow(false);
    ShowBars(false);
}

void Drift_IngameMenu::OnDestroy() {
    if (engine::UIRect* meter = container.Get()) {
        engine::Tweens::Kill(*meter);
    }
    if (UIOstrelSprite* glow = barGlow.Get()) {
        engine::Tweens::Kill(glow->GetSceneObject());
    }
    if (Cars::CarController* bound = car.Get(); bound != nullptr && bound->drift) {
        bound->drift->RemoveOnStart(this, &Drift_IngameMenu::OnDriftStart);
        bound->drift->RemoveOnEnd(this, &Drift_IngameMenu::OnDriftEnd);
    }
}

// A target of 1000 over 5 bars gives 200; 1003 gives 200.6, rounded to 201. With no bars the
// result is 0, which OnSlowUpdate takes as a reason to light nothing.
int Drift_IngameMenu::PointsPerBar(int target, int barCount) {
    if (barCount <= 0) {
        return 0;
    }
    return engine::math::RoundToInt(static_cast<float>(target) / static_cast<float>(barCount));
}

void Drift_IngameMenu::SetGlow(bool enabled) {
    glowOn = enabled;
    SetShown(barGlow.Get(), enabled);
}

void Drift_IngameMenu::ShowBars(bool shown) {
    for (const engine::Ref<UIOstrelSprite>& bar : bars) {
        SetShown(bar.Get(), shown);
    }
}

void Drift_IngameMenu::Initialize(Cars::CarController& bound) {
    if (Core::GameManager::Self() == nullptr) {
        OstrelLib::Utils::DebugUtil::Log("game manager yok");
        return;
    }
    const Core::GameMode* game = Core::GameMode::Current();
    mode = game != nullptr ? game->AsDriftGameType() : nullptr;
    car = &bound;
    if (bound.drift) {
        ListenWhenReady().Forget();
    }
}

engine::Task<void> Drift_IngameMenu::ListenWhenReady() {
    // Also stops waiting when the car is gone, hence the second look at car and drift below. The
    // token ends the wait with the panel, because the condition captures this.
    co_await engine::WaitUntil([this] { return !car || car->DriftModuleReady(); }, GetCancellationTokenOnDestroy());
    if (Cars::CarController* bound = car.Get(); bound != nullptr && bound->drift) {
        bound->drift->AddOnStart(this, &Drift_IngameMenu::OnDriftStart);
        bound->drift->AddOnEnd(this, &Drift_IngameMenu::OnDriftEnd);
    }
}

void Drift_IngameMenu::OnDriftStart() {
    if (UIOstrelSprite* glow = barGlow.Get()) {
        engine::Tweens::Rewind(glow->GetSceneObject());
    }
    ShowBars(false);
    if (engine::UIRect* meter = container.Get()) {
        // A shrink still running from the last drift would fight the new scale, so tweens are
        // killed before the values are set. The meter then settles from 1.5 times its size to full
        // size in unscaled time, at the same pace in slow motion.
        engine::Tweens::Kill(*meter);
        meter->SetAlpha(0.0f);
        meter->GetTransform().SetLocalScale({MeterPopFrom, MeterPopFrom, 1.0f});
        engine::UITweens::Alpha(*meter, 1.0f, MeterFadeSeconds).SetUpdate(engine::UpdateType::Unscaled);
        engine::UITweens::LocalScale(*meter, {1.0f, 1.0f, 1.0f}, MeterPopSeconds)
            .SetUpdate(engine::UpdateType::Unscaled);
    }
    whooshSound.Play();
    barIndex = -1;
    ptsPerBar = PointsPerBar(Core::DriftSegments::targetPts, static_cast<int>(bars.size()));
    driftActive = true;
}

void Drift_IngameMenu::OnSlowUpdate(float deltaTime) {
    (void)deltaTime;
    if (!car || !driftActive || !car->drift) {
        return;
    }
    // OnDriftEnd hides the unit when it writes the perfect text, so a new drift has to bring it
    // back.
    SetShown(ptsLabel.Get(), true);
    car->drift->ToTotalString(*pointsLabel);
    const int count = static_cast<int>(bars.size());
    // The next bar lights at barIndex + 2 shares: at 200 points a bar, barIndex -1 waits for 200
    // and barIndex 0 for 400. One call lights at most one bar, so a jump to 650 points is caught
    // up over three calls.
    if (barIndex >= count || ptsPerBar <= 0 || car->drift->Points < ptsPerBar * (barIndex + 2)) {
        return;
    }
    ++barIndex;
    if (barIndex < count) {
        SetShown(bars[static_cast<std::size_t>(barIndex)].Get(), true);
        barSound.Play();
    }
    // With five bars this is reached at barIndex 4; glowOn keeps the animation from starting again
    // on later calls.
    if (!glowOn && barIndex >= count - 1) {
        SetGlow(true);
        if (UIOstrelSprite* glow = barGlow.Get()) {
            engine::TweenAnimation::PlayOn(glow->GetSceneObject());
        }
    }
}

void Drift_IngameMenu::ShrinkMeter() {
    engine::UIRect* meter = container.Get();
    if (meter == nullptr) {
        return;
    }
    // InBack makes the meter swell slightly before it shrinks. The scale ends at 0, and
    // OnDriftStart sets it anew.
    engine::UITweens::LocalScale(*meter, {0.0f, 0.0f, 1.0f}, ShrinkSeconds)
        .SetEase(engine::Ease::InBack)
        .SetUpdate(engine::UpdateType::Unscaled)
        .OnStart([this] { SetGlow(false); });
}

void Drift_IngameMenu::OnDriftEnd(Cars::DriftLevel level) {
    (void)level;
    const engine::Ref<Drift_IngameMenu> self = this;
    engine::Tweens::DelayedCall(ShrinkDelay, [self] {
        if (Drift_IngameMenu* panel = self.Get()) {
            panel->ShrinkMeter();
        }
    }).SetTarget(*this);
    // Stops OnSlowUpdate from writing the points over the perfect text set below.
    driftActive = false;
    barIndex = -1;
    if (!car || !car->drift || car->drift->Points < Core::DriftSegments::targetPts) {
        return;
    }
    ++starIndex;
    // With three stars, a fourth good drift makes starIndex 3 and leaves here, before mode->stars
    // is raised, so it adds nothing to the score.
    if (starIndex >= static_cast<int>(stars.size())) {
        return;
    }
    if (UIOstrelSprite* star = stars[static_cast<std::size_t>(starIndex)].Get()) {
        star->GetSceneObject().SetActive(true);
        engine::TweenAnimation::PlayOn(star->GetSceneObject());
    }
    if (mode != nullptr) {
        ++mode->stars;
    }
    starSound.Play();
    if (UIOstrelLabel* points = driftPoints.Get()) {
        points->SetText(std::string("Ingame.Perfect"));
    }
    SetShown(ptsLabel.Get(), false);
    // Rounding can leave the last bar dark: at 201 a bar, five bars need 1005 although the target
    // is 1003. Lighting all of them makes the meter look full; the shrink puts the glow out.
    ShowBars(true);
    SetGlow(true);
}

} // namespace Module::UI
