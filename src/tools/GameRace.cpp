/*
 * Starts one race through the game's own modes and phases, then runs it frame by frame and records
 * how each racer does. Start finds the race type, resets the counters and passes on to the starter
 * for the chosen kind of race, which sets the mode. Step then runs a frame, moves the tutorial on,
 * keeps the autopilot driving and updates the entrants; the two run loops repeat it until the
 * finish or the time limit. Results come through OnPhase, which listens from construction to
 * destruction. The racer accessors index the entrants, so they have nothing to return before Step
 * has seen the racers.
 */
#include "tools/GameRace.h"

#include "cars/catalogue/Car.h"
#include "cars/catalogue/CarDB.h"
#include "cars/controller/CarController.h"
#include "cars/controller/Driver.h"
#include "cars/modules/Assists.h"
#include "cars/modules/ControlsSource.h"
#include "cars/modules/Inputs.h"
#include "data/PlayerDB.h"
#include "data/records/LuckyTimeSettings.h"
#include "data/records/PlayerMiscData.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Random.h"
#include "engine/physics/RigidBody.h"
#include "engine/time/GameFrame.h"
#include "hud/HudServices.h"
#include "hud/ingame/IngameMenu.h"
#include "hud/ingame/UIManualRev.h"
#include "modes/bonus/BonusGameMode.h"
#include "modes/career/CareerEvent.h"
#include "modes/career/CareerGameMode.h"
#include "modes/career/CareerSeason.h"
#include "modes/events/Event.h"
#include "modes/events/EventLayout.h"
#include "modes/events/EventsGameMode.h"
#include "modes/free/FreeGameMode.h"
#include "modes/versus/VSGameMode.h"
#include "race/flow/Chapter.h"
#include "race/flow/ChapterVariant.h"
#include "race/flow/GameManager.h"
#include "race/flow/RaceModeSeam.h"
#include "race/racers/RacerPlayer.h"
#include "race/types/Drift.h"
#include "race/types/GameType.h"
#include "race/types/GameTypeAssets.h"
#include "race/types/RaceTargets.h"
#include "tools/CatalogueCar.h"

#include <algorithm>

namespace Module::Cars {

using Core::GameManager;
using Core::Phase;

namespace {

// Progress smaller than this does not end a stall.
constexpr float StallDistance = 1.0f;

// The race type's settings asset.
Core::CareerSeason* CareerSeason(int index) {
    const Core::CareerGameMode* career = Core::CareerGameMode::GetInstance();
    return career ? career->GetSeason(index) : nullptr;
}

// The race type of the career event; null without the event.
Core::GameType* CareerRaceType(const GameRaceSetup::CareerRace& race) {
    Core::CareerSeason* season = CareerSeason(race.season);
    const Core::CareerEvent* ev = season ? season->GetEvent(race.event) : nullptr;
    return ev ? ev->GetGameType() : nullptr;
}

// The event of that id in any slot of the events mode's layouts; null without it.
Core::Event* TimedEvent(std::int32_t id) {
    const Core::EventsGameMode* events = Core::EventsGameMode::GetInstance();
    if (events == nullptr) {
        return nullptr;
    }
    for (const engine::Ref<Core::EventLayout>& layout : events->eventLayouts) {
        if (!layout) {
            continue;
        }
        for (Core::EventGameSlot* slot : layout->Slots()) {
            const auto found = std::find_if(slot->events.begin(), slot->events.end(),
                                            [id](const Core::Event& ev) { return ev.id == id; });
            if (found != slot->events.end()) {
                // Points at the slot's own element rather than a copy, so the mode is later
                // created from the event the layout holds.
                return &*found;
            }
        }
    }
    return nullptr;
}

// The bonus race the setup names: the series' race of the car, or the next unplayed one; null without it.
const Core::BonusRace* BonusSeriesRace(const GameRaceSetup::BonusSeriesRace& bonus) {
    const Core::BonusGameMode* mode = Core::BonusGameMode::GetInstance();
    if (mode == nullptr) {
        return nullptr;
    }
    // A spin takes whatever race the mode has next; the car id and index of the setup are not
    // read.
    if (bonus.spin) {
        return mode->GetNextBonusRace();
    }
    const Core::BonusGame* game = mode->GetBonusGame(bonus.carId);
    // Valid indices run from 0 to one below the number of races: with three races 2 is accepted,
    // while 3 and -1 give null.
    return game && bonus.index >= 0 && bonus.index < game->GetRacesNum()
               ? &game->races[static_cast<std::size_t>(bonus.index)]
               : nullptr;
}

// The checks run in the same order as the ones at the end of Start. Both must agree, or a setup
// with more than one kind set would get the type of one race and the starter of another. The
// setup's own type counts only for a plain free race.
Core::GameType* RaceTypeOf(const GameRaceSetup& setup) {
    if (setup.career) {
        return CareerRaceType(*setup.career);
    }
    if (setup.timedEvent) {
        const Core::Event* ev = TimedEvent(setup.timedEvent->id);
        return ev ? ev->GetGameType() : nullptr;
    }
    if (setup.bonus) {
        const Core::BonusRace* race = BonusSeriesRace(*setup.bonus);
        return race ? race->gameType.Get() : nullptr;
    }
    return LoadRaceType(setup.versusSeries || setup.tutorialRace ? RaceTypeKind::VS : setup.type);
}

void SetTutorialsSeen(bool seen) {
    PlayerMiscData& misc = PlayerDB::Misc();
    misc.tutorialChampMode = seen;
    misc.tutorialDriftMode = seen;
    misc.tutorialTimeTrialMode = seen;
    misc.tutorialHeadStart = seen;
}

// The player first, then a rival for each car.
bool MakeParticipants(const GameRaceSetup& setup, std::vector<EventParticipant>& participants, std::string& error) {
    participants.clear();
    // An empty list is a signal, not an error: OnPhase then leaves the mode's own field in place.
    // With even one rival the player must be listed too, because the list replaces the whole
    // field.
    if (setup.rivalCarIds.empty()) {
        return true;
    }
    EventParticipant player;
    player.isPlayer = true;
    player.carId = setup.carId;
    participants.push_back(player);
    for (std::size_t i = 0; i < setup.rivalCarIds.size(); ++i) {
        Car* car = CarDB::GetCar(setup.rivalCarIds[i]);
        if (!car) {
            error = "no catalogue car has the rival's id " + std::to_string(setup.rivalCarIds[i]);
            return false;
        }
        EventParticipant rival;
        rival.username = "Rival " + std::to_string(i + 1);
        rival.carId = car->id;
        rival.level = 1;
        // No livery named: the car takes one of its own.
        rival.liveryId = 0;
        participants.push_back(rival);
    }
    return true;
}

} // namespace

Core::GameType* LoadRaceType(RaceTypeKind kind) {
    switch (kind) {
    case RaceTypeKind::Championship:
        return Core::GameTypeAssets::Load("GameType_Championship");
    case RaceTypeKind::Drift:
        return Core::GameTypeAssets::Load("GameType_Drift");
    case RaceTypeKind::TimeTrial:
        return Core::GameTypeAssets::Load("GameType_TimeTrial");
    case RaceTypeKind::Rallycross:
        return Core::GameTypeAssets::Load("GameType_Rallycross");
    case RaceTypeKind::Endurance:
        return Core::GameTypeAssets::Load("GameType_Endurance");
    case RaceTypeKind::VS:
        return Core::GameTypeAssets::Load("GameType_VS");
    }
    // Reached only by a value that is none of the listed kinds; callers treat null as a missing
    // asset.
    return nullptr;
}

// A racer as the race follows it.
struct GameRace::Entrant {
    // Not owned; FollowRacers also uses this pointer to recognise a racer it has met before.
    Core::Racer* racer = nullptr;
    engine::Ref<CarController> car;
    // The progress a stall is measured from. After the first reading it moves only by
    // StallDistance or more, so creeping forward in tiny steps does not reset the stall clock on
    // each frame.
    float best = 0.0f;
    // When the progress last grew; negative until it first does.
    float since = -1.0f;
    // In seconds of elapsed race running, and it never shrinks.
    float longestStall = 0.0f;
    int recoveries = 0;

    ~Entrant() {
        // The subscription holds this entrant's address, so it has to go before the entrant does.
        // An entrant that never got a car has no subscription.
        if (car) {
            car->OnCarRecovering.Remove(this);
        }
    }
};

GameRace::GameRace() {
    GameManager::OnGamePhaseChanged.Add(this, &GameRace::OnPhase);
}

GameRace::~GameRace() {
    // Unsubscribing comes first, so that phase changes during the teardown no longer reach this
    // object. The entrants then drop their car subscriptions while the mode still exists. The mode
    // is deleted only while it is still the current one, since another may have taken its place.
    GameManager::OnGamePhaseChanged.Remove(this, &GameRace::OnPhase);
    entrants.clear();
    if (mode && Core::RaceModeSeam::current == mode) {
        Core::RaceModeSeam::Delete();
    }
}

bool GameRace::Start(const GameRaceSetup& setup, std::string& error) {
    if (!PrepareCatalogueCar(setup.carId, setup.carLevel, error)) {
        return false;
    }
    Core::RacerPlayer& player = Core::RacerPlayer::Current();
    // The player's car is set after PrepareCatalogueCar has succeeded and before any mode is
    // created. TrackTarget later reads the car and its upgrade level from here.
    player.car = CarDB::GetCar(setup.carId);
    player.SetRacerData();
    GameManager::Init();
    GameManager* manager = GameManager::Self();
    if (!manager) {
        error = "the game manager could not be made";
        return false;
    }
    SetTutorialsSeen(setup.tutorialsSeen);
    // Seeded before the starters create a mode, so the draws made while a mode builds its field
    // repeat for the same seed.
    engine::Random::SeedSimulation(setup.seed);
    UI::HudServices& hud = UI::HudServices::Installed();
    type = RaceTypeOf(setup);
    if (!type) {
        error = "the race type's settings asset is missing";
        return false;
    }
    // Both settings are written even when they are off, so that nothing from an earlier race on
    // the same type object carries over.
    type->tutorialPrefabUI = setup.tutorialOverlay ? &hud.TutorialTemplate() : nullptr;
    type->ghostRivals = setup.ghostRivals;
    elapsed = 0.0f;
    frames = 0;
    autopilotDriving = false;
    autopilot = setup.autopilot;
    playingTutorial = setup.tutorialRace.has_value();
    // Finished looks only at whether an outcome exists, so an old one would end the run loops
    // before their first frame.
    outcome.reset();
    finishes = 0;
    timeLimit = setup.timeLimit;
    if (setup.career) {
        return StartCareerRace(*setup.career, error);
    }
    if (setup.timedEvent) {
        return StartTimedEvent(*setup.timedEvent, error);
    }
    if (setup.bonus) {
        return StartBonusRace(setup, error);
    }
    if (setup.tutorialRace) {
        return StartTutorialRace(*setup.tutorialRace, error);
    }
    return setup.versusSeries ? StartVersusSeries(setup, error) : StartFreeRace(setup, error);
}

bool GameRace::StartCareerRace(const GameRaceSetup::CareerRace& career, std::string& error) {
    Core::CareerSeason* season = CareerSeason(career.season);
    if (season == nullptr || season->GetEvent(career.event) == nullptr) {
        error =
            "the career has no event " + std::to_string(career.event) + " in season " + std::to_string(career.season);
        return false;
    }
    // The career menu prepares each event's record as it shows the event, in order.
    for (int shown = 0; shown <= career.event; ++shown) {
        // Called for its effect on the event's record; the result is not used. Event 2 prepares 0,
        // 1 and 2.
        season->GetRewards(shown);
    }
    if (!Core::CareerGameMode::Create(season, career.event)) {
        error = "the career mode could not start the event";
        return false;
    }
    Core::CareerGameMode* careerMode = Core::CareerGameMode::GetInstance();
    mode = careerMode;
    // Without a named race the mode keeps the index it chose for itself. The race is set before
    // Load, which starts it.
    careerMode->SetRace(career.race.value_or(careerMode->raceIndex), true);
    careerMode->Load();
    LoadOnceTheMatchIsShown();
    return true;
}

bool GameRace::StartTimedEvent(const GameRaceSetup::TimedEvent& timedEvent, std::string& error) {
    Core::Event* ev = TimedEvent(timedEvent.id);
    if (ev == nullptr || !Core::EventsGameMode::Create(ev)) {
        error = "the events mode has no event " + std::to_string(timedEvent.id);
        return false;
    }
    Core::EventsGameMode* events = Core::EventsGameMode::GetInstance();
    mode = events;
    // As in a career race, an unnamed race means the mode's own index, and it is set before Load.
    events->SetRace(timedEvent.race.value_or(events->raceIndex), true);
    events->Load();
    LoadOnceTheMatchIsShown();
    return true;
}

bool GameRace::StartBonusRace(const GameRaceSetup& setup, std::string& error) {
    const GameRaceSetup::BonusSeriesRace& bonus = *setup.bonus;
    bool started = false;
    // BonusSeriesRace makes the same choice between spin and series when the race type is looked
    // up, so the two have to change together.
    if (bonus.spin) {
        // The bonus-spin screen of the setup's car won the prize.
        LuckyTimeSettings::car = CarDB::GetCar(setup.carId);
        started = Core::BonusGameMode::CreateFromLuckyTime(*bonus.spin);
    } else {
        const Core::BonusGameMode* series = Core::BonusGameMode::GetInstance();
        started =
            Core::BonusGameMode::CreateManualGame(series ? series->GetBonusGame(bonus.carId) : nullptr, bonus.index);
    }
    if (!started) {
        error = "the bonus mode has no such race to play";
        return false;
    }
    // The bonus mode loads the level itself once its loading menu has waited.
    mode = Core::BonusGameMode::GetInstance();
    return true;
}

bool GameRace::StartFreeRace(const GameRaceSetup& setup, std::string& error) {
    // Kept as a member because the mode and the race type are given a pointer to one of its
    // variants, which must outlive this call.
    chapter = Chapters::Chapter::Load(setup.track);
    if (!chapter || chapter->variants.empty()) {
        error = "the track '" + setup.track + "' has no track data with a variant";
        return false;
    }
    // The edit comes before the variant is read, so the target and the mode both see the changed
    // track.
    if (setup.editTrack) {
        setup.editTrack(*chapter);
    }
    if (!MakeParticipants(setup, field, error)) {
        return false;
    }
    Core::FreeGameMode* free = Core::FreeGameMode::Create();
    if (!free) {
        error = "the mode database lists no free race mode";
        return false;
    }
    mode = free;
    const Chapters::ChapterVariant& variant = *chapter->variants.front();
    // The target is the track's for the player's car unless the setup names one; it is read before the race type
    // holds the track.
    free->SetChapter(&variant);
    const int target = setup.target ? *setup.target : TrackTarget();
    // Load may draw random numbers to make the mode's own field. This copy from just before it
    // lets OnPhase take those draws back when the setup brings its own field.
    drawsBeforeField = engine::Random::Shared();
    free->Load(type.Get(), &variant, setup.laps, target);
    LoadOnceTheMatchIsShown();
    return true;
}

void GameRace::LoadOnceTheMatchIsShown() const {
    // A versus race shows the match and waits for the versus menu's button.
    if (mode->AsVSGameType()) {
        // This phase change is also the one on which OnPhase swaps in the setup's field, so the
        // field and the race type must be ready by now.
        GameManager::Self()->ChangeGamePhase(Phase::LEVEL_LOADING);
    }
}

bool GameRace::StartVersusSeries(const GameRaceSetup& setup, std::string& error) {
    Car* car = CarDB::GetCar(setup.carId);
    const Core::VSGameMode* versus = Core::VSGameMode::GetInstance();
    if (!versus || !versus->GetVSGame(setup.carId)) {
        error = "the car " + std::to_string(setup.carId) + " has no versus series";
        return false;
    }
    mode = Core::VSGameMode::Create(*car);
    GameManager* manager = GameManager::Self();
    // No Load call is made for a series; the two phases are set by hand instead, mode created
    // first and level loading second.
    manager->ChangeGamePhase(Phase::MODE_CREATED);
    manager->ChangeGamePhase(Phase::LEVEL_LOADING);
    return true;
}

bool GameRace::StartTutorialRace(const Core::TutorialRaceSettings& settings, std::string& error) {
    if (settings.chapter == nullptr || CarDB::GetCar(settings.playerCar) == nullptr ||
        CarDB::GetCar(settings.rivalCar) == nullptr) {
        error = "the tutorial race needs its track variant and both cars";
        return false;
    }
    // The settings and the tutorial progress are stored before the sequence is started, so that
    // both are in place when it runs.
    UI::HudServices::Installed().tutorialSettings = settings;
    PlayerDB::Misc().SetTutorialProgress(TutorialProgress::Cinematic);
    GameManager::Self()->PlayTutorialSequence();
    // The sequence is not handed a mode and returns none, so the mode is picked up from the seam.
    // The cast gives null both when nothing is there and when it is not a game mode.
    mode = dynamic_cast<Core::GameMode*>(Core::RaceModeSeam::current);
    if (mode == nullptr || mode->CurrentGameType() == nullptr) {
        error = "the tutorial race found no versus mode to run it";
        return false;
    }
    // Replaces the versus asset found by Start with the type the mode really runs. OnPhase reads
    // the score from this pointer and FollowRacers the racers, so the old one would show a
    // different race.
    type = mode->CurrentGameType();
    return true;
}

void GameRace::PlayThroughTheTutorial() const {
    if (!playingTutorial) {
        return;
    }
    const Phase phase = GamePhase();
    // Nobody is there to press a button, so the cinematic is skipped and the controls lesson is
    // marked complete. One call makes at most one change; a phase that follows is handled after a
    // later frame.
    if (phase == Phase::TUTORIAL_CINEMATIC_STARTED) {
        GameManager::Self()->ChangeGamePhase(Phase::TUTORIAL_CINEMATIC_SKIP);
    } else if (phase == Phase::CONTROLS_TUTORIAL_START) {
        GameManager::Self()->ChangeGamePhase(Phase::CONTROLS_TUTORIAL_COMPLETE);
    }
}

// The unit depends on the race type: drift points for a drift race, otherwise a time. Without a
// car the level counts as 0, and a drift race takes the fallback points. The chapter must have a
// variant, which StartFreeRace checks first.
int GameRace::TrackTarget() const {
    const Core::RacerPlayer* player = Core::RacerPlayer::Existing();
    const Car* car = player ? player->car : nullptr;
    const int level = car ? car->GetUpgradeLevel() : 0;
    const Chapters::ChapterVariant& variant = *chapter->variants.front();
    // The cast also accepts types derived from Drift.
    if (dynamic_cast<const Core::Drift*>(type.Get()) != nullptr) {
        return car ? variant.GetBestDriftPts(*car, level) : Chapters::ChapterVariant::FallbackBestDriftPts;
    }
    return variant.GetBestTime(Core::RaceTargets::PlayerSpeedProfile(), level);
}

void GameRace::OnPhase(Phase phase) {
    // The level's load hears its listeners before the mode: a field the setup names replaces the mode's own in
    // time for the race type to prepare it.
    if (phase == Phase::LEVEL_LOADING && !field.empty()) {
        // The setup's field replaces the mode's own, and so do the draws that made it: the race goes on as if the
        // mode had made no field.
        engine::Random::Shared() = drawsBeforeField;
        type->SetRacers(field);
        // Emptied so that the swap happens once; a later level load leaves the racers alone.
        field.clear();
    }
    if (phase != Phase::FINISH) {
        return;
    }
    const Core::RacerPlayer& player = Core::RacerPlayer::Current();
    ++finishes;
    // Copied by value, so later changes to the race type or the player do not alter the outcome.
    // If the finish phase comes again, the newer result replaces this one and the count of
    // finishes goes up.
    outcome = RaceOutcome{type->score,      type->xp,           type->raceResult,
                          player.totalTime, player.bestLapTime, player.totalDriftPoints};
}

void GameRace::LeaveToMenus() {
    if (GameManager* manager = GameManager::Self()) {
        manager->ChangeGamePhase(Phase::LOAD_MENU);
    }
}

// The frame runs first, so everything after it acts on the phase that frame ended in. The elapsed
// time is raised before FollowRacers, which uses it to time stalls.
void GameRace::Step() {
    engine::GameFrame::Run(1);
    elapsed += engine::GameFrame::Seconds();
    ++frames;
    PlayThroughTheTutorial();
    TakeThePlayersWheel();
    KeepAutopilotSteering();
    FollowRacers();
}

void GameRace::TakeThePlayersWheel() {
    // The start hands the player's car to the player; nobody holds the controls, so the autopilot drives it, from
    // the end of the frame the race started in.
    if (!autopilot || autopilotDriving || GamePhase() != Phase::START) {
        return;
    }
    const Core::RacerPlayer* player = Core::RacerPlayer::Existing();
    // The flag is set only once a controller was there to switch. Until then each step in the
    // start phase tries again.
    if (CarController* car = player ? player->controller.Get() : nullptr) {
        car->ChangeDriver(Driver::AutoPilot);
        autopilotDriving = true;
    }
}

void GameRace::KeepAutopilotSteering() const {
    if (!autopilotDriving) {
        return;
    }
    const Core::RacerPlayer* player = Core::RacerPlayer::Existing();
    // Checked after every frame, because the car can enter a drift zone again later in the race.
    if (CarController* car = player ? player->controller.Get() : nullptr; car && car->inDriftZone) {
        car->assists->ChangeDriftState(false);
    }
}

void GameRace::FollowRacers() {
    for (Core::Racer* racer : type->GetRacers()) {
        const auto known =
            std::find_if(entrants.begin(), entrants.end(),
                         [racer](const std::unique_ptr<Entrant>& entrant) { return entrant->racer == racer; });
        // A racer not met before is appended, so an index stays with the same racer for the life
        // of the list. Entrants live behind pointers because the recovery handler keeps an
        // entrant's address, which must not move when the vector grows.
        Entrant& entrant = known != entrants.end() ? **known : *entrants.emplace_back(std::make_unique<Entrant>());
        entrant.racer = racer;
        // A racer can be listed before it has a controller, so this is tried on each step until
        // there is one. Once the car is held the block is skipped, which keeps it to one
        // subscription and each recovery counted once.
        if (!entrant.car && racer->controller) {
            entrant.car = racer->controller.Get();
            Entrant* counted = &entrant;
            entrant.car->OnCarRecovering.Add(counted, [counted] { ++counted->recoveries; });
        }
        // The finish phase is included because rivals may still be driving after it has begun.
        if (GamePhase() != Phase::START && GamePhase() != Phase::FINISH) {
            continue;
        }
        // A racer who is done may stand still; that is no stall.
        if (racer->FinishState()) {
            continue;
        }
        const float progress = racer->GetRealProgress();
        // The first reading is only a base line, so the place on the grid does not count as
        // progress made. Starting at 5.0, a reading of 5.6 changes nothing, while 6.2 moves the
        // best to 6.2 and starts the clock.
        if (entrant.since < 0.0f && entrant.best == 0.0f) {
            entrant.best = progress;
        }
        if (progress >= entrant.best + StallDistance) {
            entrant.best = progress;
            entrant.since = elapsed;
        }
        // The time before the first real progress is left out, so waiting at the start is no
        // stall. With the last progress at 10 s, a racer still stuck at 14 s has a stall of at
        // least 4 s.
        if (entrant.since >= 0.0f) {
            entrant.longestStall = std::max(entrant.longestStall, elapsed - entrant.since);
        }
    }
}

Core::Racer& GameRace::Racer(int index) const {
    return *entrants.at(static_cast<std::size_t>(index))->racer;
}

CarController* GameRace::DrivingCar(int index) const {
    return entrants.at(static_cast<std::size_t>(index))->car.Get();
}

RaceCarState GameRace::State(int index) const {
    const Entrant& entrant = *entrants.at(static_cast<std::size_t>(index));
    const Core::Racer& racer = *entrant.racer;
    RaceCarState state;
    state.progress = racer.GetRealProgress();
    state.laps = racer.laps;
    state.finished = racer.FinishState();
    state.raceTime = racer.CurrentTime();
    state.longestStall = entrant.longestStall;
    state.recoveries = entrant.recoveries;
    // Without a car the position, rotation and velocities keep their defaults, while progress and
    // times still come from the racer.
    if (const CarController* car = entrant.car.Get()) {
        state.position = car->GetTransform().Position();
        state.rotation = car->GetTransform().Rotation();
        if (car->Rigid) {
            state.velocity = car->Rigid->Velocity();
            state.angularVelocity = car->Rigid->AngularVelocity();
        }
    }
    return state;
}

bool GameRace::Finished() const {
    // True from the first finish phase on, even while some rivals are still racing.
    return outcome.has_value();
}

Phase GameRace::GamePhase() const {
    const GameManager* manager = GameManager::Self();
    // Without a manager the phase matches none that the steps wait for, so they do nothing.
    return manager ? manager->phase : Phase::NOT_SET;
}

int GameRace::CarCount() const {
    return static_cast<int>(entrants.size());
}

bool GameRace::EveryRacerFinished() const {
    const std::vector<Core::Racer*>& racers = type->GetRacers();
    // This is also true for an empty list, one reason the run loop asks for Finished as well.
    return std::all_of(racers.begin(), racers.end(), [](const Core::Racer* racer) { return racer->FinishState(); });
}

bool GameRace::RunUntilEveryRacerFinished() {
    // The limit is checked between frames, so the last frame may pass it slightly, and a limit of
    // 0 runs none. After the limit the result tells whether both conditions were met.
    while (!(Finished() && EveryRacerFinished()) && elapsed < timeLimit) {
        Step();
    }
    return Finished() && EveryRacerFinished();
}

bool GameRace::RunToFinish() {
    // Stops at the first finish phase, so rivals may still be on the track when it returns true.
    while (!Finished() && elapsed < timeLimit) {
        Step();
    }
    return Finished();
}

} // namespace Module::Cars
