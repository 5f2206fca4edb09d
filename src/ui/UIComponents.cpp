/*
 * Binds the UI component classes to string keys in the engine's ComponentRegistry. It is a flat
 * run of Register calls in one function and keeps no state of its own. Linking this code in
 * registers nothing by itself: the function has to run before scene or prefab data that uses these
 * names is read. In each call the template argument picks the class and that class's own TypeName
 * supplies the key, so the strings are kept beside the classes and not repeated here.
 */
#include "ui/UIComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "ui/localization/UILocalizeText.h"
#include "ui/menus/BackButton.h"
#include "ui/menus/MenuAnimations.h"
#include "ui/menus/MenuBg.h"
#include "ui/menus/UIBlocker.h"
#include "ui/overlays/InternetLostDialog.h"
#include "ui/overlays/LoadingCover.h"
#include "ui/overlays/LoadingScreen.h"
#include "ui/overlays/Notify.h"
#include "ui/overlays/PopupContentMenu.h"
#include "ui/overlays/PopupMenu.h"
#include "ui/overlays/UITransition.h"
#include "ui/sound/UIIngameSoundTrigger.h"
#include "ui/sound/UIMenuSoundTrigger.h"
#include "ui/widgets/AnchorModifier.h"
#include "ui/widgets/DestroyOnClick.h"
#include "ui/widgets/GoToAgreementButton.h"
#include "ui/widgets/HeaderFuelButton.h"
#include "ui/widgets/HeaderGiftBoxButton.h"
#include "ui/widgets/HostButton.h"
#include "ui/widgets/OpenMenuButton.h"
#include "ui/widgets/ParticleBg.h"
#include "ui/widgets/PrivacyPolicyButton.h"
#include "ui/widgets/ScrollViewPagination.h"
#include "ui/widgets/SetStateAuto.h"
#include "ui/widgets/ShowContentFromURL.h"
#include "ui/widgets/StrechTexture.h"
#include "ui/widgets/SwipeButton.h"
#include "ui/widgets/TutorialHost.h"
#include "ui/widgets/UIAnimatedContainer.h"
#include "ui/widgets/UICrown.h"
#include "ui/widgets/UIFloatingButton.h"
#include "ui/widgets/UIHeader.h"
#include "ui/widgets/UIHighlightButton.h"
#include "ui/widgets/UIHost.h"
#include "ui/widgets/UIOstrelButton.h"
#include "ui/widgets/UIOstrelLabel.h"
#include "ui/widgets/UIOstrelProgressBar.h"
#include "ui/widgets/UIOstrelSlider.h"
#include "ui/widgets/UIOstrelSprite.h"
#include "ui/widgets/UIPriceLabel.h"
#include "ui/widgets/UIPriceTag.h"
#include "ui/widgets/UIRank.h"
#include "ui/widgets/UIRootAspect.h"
#include "ui/widgets/UISafeArea.h"
#include "ui/widgets/UISwitch.h"
#include "ui/widgets/UITabButton.h"
#include "ui/widgets/UITimerCountDown.h"

namespace Module::UI {

// No call uses the result of another, so the order below expresses grouping and not a dependency.
// The keys are what stored data refers to: changing a TypeName string cuts off data that still
// holds the old one, while renaming a class and leaving its string alone does not.
void RegisterUIComponents() {
    // The class is written twice on each line, as the template argument and as the owner of
    // TypeName. Keep the two equal when copying a line, since a mixed pair would file one class
    // under the name of another.
    engine::ComponentRegistry::Register<UIOstrelLabel>(UIOstrelLabel::TypeName);
    engine::ComponentRegistry::Register<UIPriceLabel>(UIPriceLabel::TypeName);
    engine::ComponentRegistry::Register<UIOstrelSprite>(UIOstrelSprite::TypeName);
    engine::ComponentRegistry::Register<UIOstrelProgressBar>(UIOstrelProgressBar::TypeName);
    engine::ComponentRegistry::Register<UIOstrelSlider>(UIOstrelSlider::TypeName);
    engine::ComponentRegistry::Register<UIPriceTag>(UIPriceTag::TypeName);
    engine::ComponentRegistry::Register<UICrown>(UICrown::TypeName);
    engine::ComponentRegistry::Register<UIOstrelButton>(UIOstrelButton::TypeName);
    engine::ComponentRegistry::Register<UIHighlightButton>(UIHighlightButton::TypeName);
    engine::ComponentRegistry::Register<UIFloatingButton>(UIFloatingButton::TypeName);
    engine::ComponentRegistry::Register<UISwitch>(UISwitch::TypeName);
    engine::ComponentRegistry::Register<UIHost>(UIHost::TypeName);
    engine::ComponentRegistry::Register<UITabButton>(UITabButton::TypeName);
    // This class comes from the Localization namespace and needs the qualifier in both places; the
    // other names resolve from Module::UI as they stand.
    engine::ComponentRegistry::Register<Localization::UILocalizeText>(Localization::UILocalizeText::TypeName);
    engine::ComponentRegistry::Register<AnchorModifier>(AnchorModifier::TypeName);
    engine::ComponentRegistry::Register<UISafeArea>(UISafeArea::TypeName);
    engine::ComponentRegistry::Register<UIRootAspect>(UIRootAspect::TypeName);
    engine::ComponentRegistry::Register<UITransition>(UITransition::TypeName);
    engine::ComponentRegistry::Register<LoadingScreen>(LoadingScreen::TypeName);
    engine::ComponentRegistry::Register<LoadingCover>(LoadingCover::TypeName);
    engine::ComponentRegistry::Register<Notify>(Notify::TypeName);
    // PopupMenu and the PopupContentMenu further down are registered apart, each under its own
    // key, so removing either line leaves data that names that class without its entry.
    engine::ComponentRegistry::Register<PopupMenu>(PopupMenu::TypeName);
    engine::ComponentRegistry::Register<InternetLostDialog>(InternetLostDialog::TypeName);
    engine::ComponentRegistry::Register<SwipeButton>(SwipeButton::TypeName);
    engine::ComponentRegistry::Register<StrechTexture>(StrechTexture::TypeName);
    engine::ComponentRegistry::Register<ParticleBg>(ParticleBg::TypeName);
    engine::ComponentRegistry::Register<MenuBg>(MenuBg::TypeName);
    engine::ComponentRegistry::Register<UIBlocker>(UIBlocker::TypeName);
    // The menu and in-game sound triggers are two classes with a key each; data chooses between
    // them by name.
    engine::ComponentRegistry::Register<UIMenuSoundTrigger>(UIMenuSoundTrigger::TypeName);
    engine::ComponentRegistry::Register<UIIngameSoundTrigger>(UIIngameSoundTrigger::TypeName);
    engine::ComponentRegistry::Register<UIRank>(UIRank::TypeName);
    engine::ComponentRegistry::Register<SetStateAuto>(SetStateAuto::TypeName);
    engine::ComponentRegistry::Register<DestroyOnClick>(DestroyOnClick::TypeName);
    engine::ComponentRegistry::Register<UIAnimatedContainer>(UIAnimatedContainer::TypeName);
    engine::ComponentRegistry::Register<UITimerCountDown>(UITimerCountDown::TypeName);
    engine::ComponentRegistry::Register<BackButton>(BackButton::TypeName);
    // Fade, move and scale are separate classes with separate keys. No common base is registered
    // here, so data has to name the concrete animation it wants.
    engine::ComponentRegistry::Register<MenuFadeAnimation>(MenuFadeAnimation::TypeName);
    engine::ComponentRegistry::Register<MenuMoveAnimation>(MenuMoveAnimation::TypeName);
    engine::ComponentRegistry::Register<MenuScaleAnimation>(MenuScaleAnimation::TypeName);
    engine::ComponentRegistry::Register<UIHeader>(UIHeader::TypeName);
    engine::ComponentRegistry::Register<HeaderFuelButton>(HeaderFuelButton::TypeName);
    engine::ComponentRegistry::Register<HeaderGiftBoxButton>(HeaderGiftBoxButton::TypeName);
    engine::ComponentRegistry::Register<TutorialHost>(TutorialHost::TypeName);
    engine::ComponentRegistry::Register<PopupContentMenu>(PopupContentMenu::TypeName);
    engine::ComponentRegistry::Register<HostButton>(HostButton::TypeName);
    engine::ComponentRegistry::Register<PrivacyPolicyButton>(PrivacyPolicyButton::TypeName);
    engine::ComponentRegistry::Register<GoToAgreementButton>(GoToAgreementButton::TypeName);
    engine::ComponentRegistry::Register<ShowContentFromURL>(ShowContentFromURL::TypeName);
    engine::ComponentRegistry::Register<OpenMenuButton>(OpenMenuButton::TypeName);
    // A further component needs a line like these and its header included above: reading TypeName
    // requires the full class definition, and a forward declaration is not enough.
    engine::ComponentRegistry::Register<ScrollViewPagination>(ScrollViewPagination::TypeName);
}

} // namespace Module::UI
