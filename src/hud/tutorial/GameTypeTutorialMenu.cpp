/*
 * Explains a race type through the narrator and then starts the countdown. StartTutorial asks
 * Explain for the messages, queues them with the narrator and leaves OnTutorialComplete as the
 * callback for their end; with nothing to say it calls that directly. OnTutorialComplete removes
 * the menu, runs the caller's callback and changes the phase. The flags in the player's misc data
 * are set when the messages are chosen, before they are shown.
 */
#include "hud/tutorial/GameTypeTutorialMenu.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerMiscData.h"
#include "data/records/PlayerProfileData.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tasks/Awaiters.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/time/Time.h"
#include "modes/GameMode.h"
#include "modes/versus/PushedRivalName.h"
#include "race/flow/GameManager.h"
#include "race/racers/RacerPlayer.h"
#include "ui/localization/Strings.h"
#include "ui/overlays/UITransition.h"
#include "ui/widgets/TutorialHost.h"

#include <utility>

namespace Module::Tutorial {

namespace {

using Message = GameTypeTutorialMenu::Message;

// The current menu, set on creation. OnTutorialComplete and OnDestroy both clear it, each only if
// it still points to the menu in question, so a late destruction cannot wipe out a newer menu.
engine::Ref<GameTypeTutorialMenu> instance;

// A player's or an opponent's name as the narrator shows it: without markup of its own.
std::string ShownName(const std::string& name) {
    return Core::PushedRivalName::Clean(name);
}

std::string PlayerName() {
    return ShownName(PlayerDB::User().Username());
}

std::string OpponentName(const Core::GameMode& mode) {
    return ShownName(mode.GetOpponentName());
}

enum class ModeKind { Career, Events, Other };

ModeKind KindOf(const Core::GameMode& mode) {
    // Career is tested first, so a mode that answers yes to both questions counts as career.
    if (mode.IsCareerGameMode()) {
        return ModeKind::Career;
    }
    return mode.IsEventsGameMode() ? ModeKind::Events : ModeKind::Other;
}

// Career races go through three steps, one per call: the first flag still unset picks the messages
// and is then set. With RX1 set and RX2 not, the call gives the text with both names. The third
// step and the events case do not test their flags, so they give their messages at each call.
std::vector<Message> Rallycross(ModeKind kind, const Core::GameMode& mode) {
    PlayerMiscData& misc = PlayerDB::Misc();
    if (kind == ModeKind::Events) {
        misc.tutorial_EventsRX = true;
        return {{"Host.RX_m1", 3.0f}, {"Host.Ev_RX_m2", 8.0f}};
    }
    if (kind != ModeKind::Career) {
        return {};
    }
    if (!misc.tutorial_CareerRX1) {
        misc.tutorial_CareerRX1 = true;
        return {{"Host.RX_m1", 3.0f}, {"Host.Career_RX_r1_m2", 8.0f}};
    }
    if (!misc.tutorial_CareerRX2) {
        misc.tutorial_CareerRX2 = true;
        // The names are filled in here, so the text is marked raw and the narrator does not look
        // it up as a key.
        return {{Strings::LocalizeFormat("Host.Career_RX_r2_Format", PlayerName(), OpponentName(mode)), 7.0f, true}};
    }
    misc.tutorial_CareerRX3 = true;
    return {{"Host.Career_RX_r3", 8.0f}};
}

// Career has two steps here: the first call gives two messages, the second gives one, and later
// calls give none because the second flag is tested up front. Modes that are neither career nor
// events get none.
std::vector<Message> Endurance(ModeKind kind) {
    PlayerMiscData& misc = PlayerDB::Misc();
    if (kind == ModeKind::Events) {
        misc.tutorial_EventsEndurance = true;
        return {{"Host.Endurance_m1", 3.0f}, {"Host.Ev_Endurance_m2", 6.0f}};
    }
    if (kind != ModeKind::Career || misc.tutorial_CareerEndurance2) {
        return {};
    }
    if (!misc.tutorial_CareerEndurance1) {
        misc.tutorial_CareerEndurance1 = true;
        return {{"Host.Endurance_m1", 3.0f}, {"Host.Career_Endurance_m2", 6.0f}};
    }
    misc.tutorial_CareerEndurance2 = true;
    return {{"Host.Career_RX_r3", 8.0f}};
}

std::vector<Message> Versus(ModeKind kind, const Core::GameMode& mode) {
    PlayerMiscData& misc = PlayerDB::Misc();
    // A reference, so the test and the write below reach the same stored flag. Modes that are
    // neither events nor career share the first-race flag.
    bool& flag = kind == ModeKind::Events   ? misc.tutorial_EventsVS
                 : kind == ModeKind::Career ? misc.tutorial_CareerVS
                                            : misc.tutorial_vsModeFirstRace;
    if (flag) {
        return {};
    }
    flag = true;
    return {{Strings::LocalizeFormat("Format.VS_Objective", OpponentName(mode)), 4.0f, true}};
}

} // namespace

GameTypeTutorialMenu* GameTypeTutorialMenu::Instance() {
    return instance.Get();
}

void GameTypeTutorialMenu::OnCreate() {
    instance = this;
    if (UITransition* transition = UITransition::Instance()) {
        transition->ShowRaw();
    }
    OpenLetterBoxesLater().Forget();
}

void GameTypeTutorialMenu::OnDestroy() {
    if (instance.Get() == this) {
        instance = nullptr;
    }
}

engine::Task<void> GameTypeTutorialMenu::OpenLetterBoxesLater() {
    try {
        co_await engine::DelayMs(LetterBoxDelayMs, engine::DelayType::Unscaled, GetCancellationTokenOnDestroy());
    } catch (const engine::OperationCanceledException&) {
        // The menu went away during the delay, so the letter boxes are left alone.
        co_return;
    }
    if (UITransition* transition = UITransition::Instance()) {
        transition->OpenLetterBoxes(false, LetterBoxSeconds, 0.0f);
    }
}

// The first race type that matches decides, so the order of the tests matters for a mode that
// answers yes to more than one. Having no current mode gives an empty list, not nullopt, and so
// logs no error. Drift, time trial and championship set their flag without testing it.
std::optional<std::vector<Message>> GameTypeTutorialMenu::Explain() {
    const Core::GameMode* mode = Core::GameMode::Current();
    if (!mode) {
        return std::vector<Message>{};
    }
    PlayerMiscData& misc = PlayerDB::Misc();
    const ModeKind kind = KindOf(*mode);
    if (mode->IsDriftGameType()) {
        misc.tutorialDriftMode = true;
        return std::vector<Message>{{Strings::LocalizeFormat("Host.DriftTrial1_Format", PlayerName()), 6.0f, true},
                                    {"Host.DriftTrial2", 4.0f}};
    }
    if (mode->IsTimeTrialGameType()) {
        misc.tutorialTimeTrialMode = true;
        return std::vector<Message>{{Strings::LocalizeFormat("Host.TimeTrial1", PlayerName()), 6.0f, true},
                                    {"Host.TimeTrial2", 4.0f}};
    }
    if (mode->IsChampionshipGameType()) {
        misc.tutorialChampMode = true;
        return std::vector<Message>{{"Host.Championship1", 3.0f}, {"Host.Championship2", 4.0f}};
    }
    if (mode->IsRallycrossGameType()) {
        return Rallycross(kind, *mode);
    }
    if (mode->IsEnduranceGameType()) {
        return Endurance(kind);
    }
    if (mode->IsVSGameType()) {
        return Versus(kind, *mode);
    }
    return std::nullopt;
}

void GameTypeTutorialMenu::StartTutorial(bool withLetterBoxes, std::function<void()> completed) {
    // Kept before anything else, because OnTutorialComplete may run inside this very call.
    onComplete = std::move(completed);
    if (withLetterBoxes) {
        if (UITransition* transition = UITransition::Instance()) {
            transition->HideLetterBoxes(HideLetterBoxSeconds);
        }
    }
    const Core::GameMode* mode = Core::GameMode::Current();
    if (mode && mode->IsDriftGameType()) {
        // The countdown and the race type bring the time and the sounds back.
        if (Core::RacerPlayer* player = Core::RacerPlayer::Existing()) {
            player->SetSoundPaused(true);
        }
        engine::Time::SetTimeScale(0.0f);
    }
    const std::optional<std::vector<Message>> messages = Explain();
    // An unknown type is logged but does not hold up the race: the next test completes the
    // tutorial as for an empty list.
    if (!messages) {
        engine::Log::Error("{}", UnknownTypeError);
    }
    if (!messages || messages->empty()) {
        OnTutorialComplete();
        return;
    }
    UI::TutorialHost::GetIngameInstance();
    for (const Message& message : *messages) {
        if (message.raw) {
            UI::TutorialHost::AddRaw(message.text, message.hold);
        } else {
            UI::TutorialHost::Add(message.text, message.hold);
        }
    }
    // The narrator calls back later, when the menu may already be gone; the reference is therefore
    // asked again at that moment, and without a menu nothing more happens here.
    const engine::Ref<GameTypeTutorialMenu> self = this;
    Callback<> done;
    done.Add(nullptr, [self] {
        if (GameTypeTutorialMenu* menu = self.Get()) {
            menu->OnTutorialComplete();
        }
    });
    UI::TutorialHost::Play(std::move(done), PlayDelay);
}

void GameTypeTutorialMenu::OnTutorialComplete() {
    // Taken out of the member first, so that it can still be called after the object has been
    // given up for destruction.
    const std::function<void()> completed = std::move(onComplete);
    engine::Destroy(&GetSceneObject());
    // Cleared here without waiting for OnDestroy, so the callback below no longer finds this menu
    // through Instance().
    if (instance.Get() == this) {
        instance = nullptr;
    }
    if (completed) {
        // Runs before the phase change, so what the caller does here is in place when the
        // countdown's listeners are told.
        completed();
    }
    if (Core::GameManager* manager = Core::GameManager::Self()) {
        manager->ChangeGamePhase(Core::Phase::COUNT_DOWN);
    }
}

} // namespace Module::Tutorial
