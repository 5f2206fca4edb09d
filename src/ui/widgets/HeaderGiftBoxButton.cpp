/*
 * Runs the header's gift button: it preloads an advert at start, plays the box's arrival and opens
 * the gift adverts on click. An arrival begins either from the pending flag at enable or from the
 * free-gifts reset event, and both lead to AnimateBox. Two delayed calls then show the box and
 * finish the arrival. The flags are shared statics, so they outlast a single button.
 */
#include "ui/widgets/HeaderGiftBoxButton.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerGameData.h"
#include "data/records/PlayerMiscData.h"
#include "data/services/StoreServices.h"
#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UIRect.h"
#include "foundation/time/UTCTime.h"
#include "ui/menus/MenuAnimations.h"
#include "ui/services/StoreServices.h"
#include "ui/widgets/TemplatePart.h"
#include "ui/widgets/WidgetTweenExtensions.h"

#include <algorithm>
#include <vector>

namespace Module::UI {

namespace {

// The arrival animation's first steps; the template may carry more, which stay as they are.
constexpr std::size_t RestartedAnimations = 2;

} // namespace

void HeaderGiftBoxButton::Deserialize(const engine::Json& data) {
    UIHighlightButton::Deserialize(data);
    menuPath = engine::JsonValue(data, "menu", menuPath);
    animatedBoxPath = engine::JsonValue(data, "animatedBox", animatedBoxPath);
}

void HeaderGiftBoxButton::OnCreate() {
    UIHighlightButton::OnCreate();
    if (!menu) {
        menu = FindTemplatePart<engine::UIRect>(GetSceneObject(), menuPath);
    }
    if (!animatedBox) {
        if (engine::Transform* box = GetTransform().Find(animatedBoxPath)) {
            animatedBox = &box->GetSceneObject();
        }
    }
    UiStoreServices::OnFreeGiftsReset.Add(this, &HeaderGiftBoxButton::AnimateBox);
}

void HeaderGiftBoxButton::OnStart() {
    UIHighlightButton::OnStart();
    const bool playedFirstRace = PlayerDB::Games().pathToGloryPlayed || PlayerDB::Misc().tutorialVsPlay;
    // lastAdLoad is static, so the interval also holds across rebuilt headers: after a preload at
    // 1000, a start at 1010 loads nothing and one at 1030 loads again. Zero means no preload yet.
    if (playedFirstRace && (lastAdLoad == 0 || UTCTime::IsPassTime(lastAdLoad, AdLoadInterval))) {
        lastAdLoad = UTCTime::Time();
        UiStoreServices::Current().LoadRewardedAd(AdPlacement::GiftBox, false);
    }
}

void HeaderGiftBoxButton::OnEnable() {
    UIHighlightButton::OnEnable();
    // Without a pending arrival both flags are cleared, so an IsAnimating left over from elsewhere
    // does not hold up the tutorial pointer.
    if (_animateBox) {
        AnimateBox();
    } else {
        SetAnimateGiftBox(false);
    }
}

void HeaderGiftBoxButton::OnDisable() {
    // Only the running flag falls. A pending flag that is still set at the next enable starts the
    // arrival again.
    IsAnimating = false;
}

void HeaderGiftBoxButton::OnDestroy() {
    UIHighlightButton::OnDestroy();
    UiStoreServices::OnFreeGiftsReset.Remove(this, &HeaderGiftBoxButton::AnimateBox);
}

void HeaderGiftBoxButton::AnimateBox() {
    // With no box to show, the arrival counts as finished at once; otherwise IsAnimating would
    // stay set with no delayed call to clear it.
    if (!animatedBox) {
        SetAnimateGiftBox(false);
        return;
    }
    // The pending flag is not touched here, so an arrival begun by the event sets IsAnimating
    // alone.
    IsAnimating = true;
    if (engine::UIRect* content = menu.Get()) {
        content->SetAlpha(0.0f);
    }
    // The button may be destroyed before the delayed calls run, so they hold a reference and check
    // it instead of using this.
    engine::Ref<HeaderGiftBoxButton> self = this;
    engine::Tweens::DelayedCall(
        BoxAppearDelay,
        [self] {
            if (HeaderGiftBoxButton* button = self.Get(); button && button->animatedBox) {
                button->animatedBox->SetActive(true);
            }
        },
        true)
        .SetTarget(*this);
    // The content hidden above comes back here: the box shows at 0.35 s, the fade starts at 1.4 s
    // and ends at 1.6 s.
    engine::Tweens::DelayedCall(
        ArrivalSeconds,
        [self] {
            // Comes before the check on the button because the flags are static and must fall even
            // when the button is gone.
            SetAnimateGiftBox(false);
            if (HeaderGiftBoxButton* button = self.Get()) {
                if (engine::UIRect* content = button->menu.Get()) {
                    WidgetTweenExtensions::DOFade(*content, 1.0f, MenuFadeSeconds);
                }
            }
        },
        true)
        .SetTarget(*this);
}

void HeaderGiftBoxButton::Highlight(float delay) {
    UIHighlightButton::Highlight(delay);
    highlight = true;
    std::vector<MenuAnimation*> anims = GetSceneObject().FindAllInChildren<MenuAnimation>(false);
    // The minimum keeps resize from growing the list with null pointers: three animations found
    // become two, a single one stays one.
    anims.resize(std::min(anims.size(), RestartedAnimations));
    for (MenuAnimation* anim : anims) {
        anim->Restart();
    }
}

void HeaderGiftBoxButton::ButtonClick() {
    HideAll();
    if (UiStoreServices::Current().AdsInitialized()) {
        UiStoreServices::Current().OpenGiftBoxAds();
    } else {
        // OnAdsInitialized gets one more try through this callback. If adverts are still not ready
        // then, it shows the error with an empty callback, which ends the chain.
        UiStoreServices::Current().DisplayAdError(Callback<>(this, &HeaderGiftBoxButton::OnAdsInitialized));
    }
    highlight = false;
}

void HeaderGiftBoxButton::OnAdsInitialized() {
    if (UiStoreServices::Current().AdsInitialized()) {
        UiStoreServices::Current().OpenGiftBoxAds();
    } else {
        UiStoreServices::Current().DisplayAdError({});
    }
}

} // namespace Module::UI
