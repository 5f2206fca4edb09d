/*
 * Checks the player's racer from preparation to the end of a race: which settings reach the race
 * car, how the part conditions fall, when a marked car explodes and what GameOver writes to the
 * garage and the metrics. Most tests give the shared racer a catalogue car, prepare it, and then
 * set fields or call one step directly. A locked car is only tried, while an owned one gets its
 * wear written back. The racer is static state, so the fixture resets it after each test.
 */
#include "race/racers/RacerPlayer.h"

#include "cars/controller/CarController.h"
#include "cars/modules/Assists.h"
#include "cars/presentation/CarPresentationServices.h"
#include "cars/presentation/CarSoundSeam.h"
#include "cars/presentation/CarVisualsSeam.h"
#include "cars/race/SpawnPlace.h"
#include "data/records/PlayerMetricData.h"
#include "race/racers/RaceFixture.h"
#include "race/racers/RacerCarService.h"
#include "race/track/TrackSettings.h"
#include "support/ScopedService.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Module::Cars::BodyPart;
using Module::Cars::RaceState;
using Module::Core::Atmosphere;
using Module::Core::RacerPlayer;

namespace {

class RacerPlayerTest : public race_test::RaceFixture {
protected:
    // The player's racer prepared for a race in the catalogue car.
    RacerPlayer& Prepared(Module::Cars::Car& car) {
        // After these steps the starting conditions are fractions of one, so a part at 80 percent
        // reads 0.8, and the race car's controller exists.
        RacerPlayer& racer = RacerPlayer::Current();
        racer.car = &car;
        racer.SetRacerData();
        racer.PrepareForGame(Module::Core::SpawnPlace{});
        return racer;
    }

    // The car is not unlocked in the garage, which is what separates a tried car from an owned
    // one.
    static Module::Cars::Car& TriedCar() { return *Module::Cars::CarDB::GetCar(ClassicCarId); }
};

// Car visuals and sounds that note what the racer tells them.
class RecordingPresentation : public Module::Cars::CarPresentationServices {
public:
    class RecordingVisuals : public Module::Cars::CarVisualsSeam {
    public:
        // Visuals and sound both write into the presentation's one list, so the entries keep their
        // order across the two.
        explicit RecordingVisuals(std::vector<std::string>& heard) : heard(heard) {}
        void ChangeQuality() override { heard.push_back("visuals quality"); }
        void OnCameraAngleChanged(CameraAngle angle) override {
            heard.push_back("visuals angle " + std::to_string(static_cast<int>(angle)));
        }
        std::vector<std::string>& heard;
    };
    class RecordingSound : public Module::Cars::CarSoundSeam {
    public:
        explicit RecordingSound(std::vector<std::string>& heard) : heard(heard) {}
        void SetActive(bool active) override { heard.push_back(active ? "sound on" : "sound off"); }
        void OnCameraAngleChanged(CameraAngle angle) override {
            heard.push_back("sound angle " + std::to_string(static_cast<int>(angle)));
        }
        std::vector<std::string>& heard;
    };
    std::unique_ptr<Module::Cars::CarVisualsSeam> CreateVisuals() override {
        return std::make_unique<RecordingVisuals>(heard);
    }
    std::unique_ptr<Module::Cars::CarSoundSeam> CreateSound() override {
        return std::make_unique<RecordingSound>(heard);
    }

    std::vector<std::string> heard;
};

TEST_F(RacerPlayerTest, TheSoundQualityAndCameraSettingsReachTheRaceCarUntilTheListenersAreCleared) {
    RecordingPresentation presentation;
    // Has to be installed before Prepared builds the race car, which takes its visuals and sound
    // from this service.
    testing_support::ScopedService<Module::Cars::CarPresentationServices> installed(presentation);
    RacerPlayer& racer = Prepared(TriedCar());
    ASSERT_NE(racer.controller.Get(), nullptr);
    // The event below carries no value, so the setting must be changed first for the listener to
    // read it.
    PlayerDB::Settings().sfx = false;
    PlayerDB::OnSoundSfxStateChanged.Invoke();
    PlayerDB::OnQualityChanged.Invoke();
    // The event passes the angle as an int. FPS is 2, and the visuals hear of it before the sound.
    PlayerDB::OnCamAngleChanged.Invoke(static_cast<int>(CameraAngle::FPS));
    EXPECT_EQ(presentation.heard,
              (std::vector<std::string>{"sound off", "visuals quality", "visuals angle 2", "sound angle 2"}));

    racer.ClearListeners();
    // Emptied first, so an entry found below could only come from the event sent after
    // ClearListeners.
    presentation.heard.clear();
    PlayerDB::OnQualityChanged.Invoke();
    EXPECT_TRUE(presentation.heard.empty());
}

TEST_F(RacerPlayerTest, OnlyTheCameraAngleListenerOutlivesClearedResults) {
    RecordingPresentation presentation;
    testing_support::ScopedService<Module::Cars::CarPresentationServices> installed(presentation);
    RacerPlayer& racer = Prepared(TriedCar());
    ASSERT_NE(racer.controller.Get(), nullptr);
    // Drops the sound and quality listeners but leaves the camera one, so of the three events
    // below only the last adds entries.
    racer.ClearResults();
    PlayerDB::OnSoundSfxStateChanged.Invoke();
    PlayerDB::OnQualityChanged.Invoke();
    PlayerDB::OnCamAngleChanged.Invoke(static_cast<int>(CameraAngle::FPS));
    EXPECT_EQ(presentation.heard, (std::vector<std::string>{"visuals angle 2", "sound angle 2"}));

    // Unlike ClearResults, this removes the camera angle listener too.
    racer.ClearListeners();
    presentation.heard.clear();
    PlayerDB::OnCamAngleChanged.Invoke(static_cast<int>(CameraAngle::FPS));
    EXPECT_TRUE(presentation.heard.empty());
}

TEST_F(RacerPlayerTest, TheRaceCarsAssistsFollowTheSettingFromThePreparationUntilTheResultsAreCleared) {
    // Both starting values are tried, so a fixed default cannot pass. Starting from true, the
    // assists are on, then off, and stay off when the setting returns to true after ClearResults.
    for (const bool setting : {true, false}) {
        PlayerDB::Settings().assists = setting;
        RacerPlayer& racer = Prepared(TriedCar());
        ASSERT_NE(racer.controller.Get(), nullptr);
        // Held by reference through the setting changes, so the controller and its assists must
        // outlive ClearResults for the last check.
        const Module::Cars::Assists& assists = *racer.controller.Get()->assists;
        EXPECT_EQ(assists.Enabled(), setting) << "prepared with the assists " << setting;

        PlayerDB::Settings().assists = !setting;
        PlayerDB::OnAssistStateChanged.Invoke();
        EXPECT_EQ(assists.Enabled(), !setting) << "changed from " << setting;

        racer.ClearResults();
        PlayerDB::Settings().assists = setting;
        PlayerDB::OnAssistStateChanged.Invoke();
        EXPECT_EQ(assists.Enabled(), !setting) << "changed back from " << !setting << " after the results were cleared";
    }
}

TEST_F(RacerPlayerTest, ATriedCarStartsNewAndWritesNothingBackWhileTheRaceStillCounts) {
    Module::Cars::Car& car = TriedCar();
    RacerPlayer& racer = Prepared(car);
    ASSERT_NE(racer.controller.Get(), nullptr);
    // A tried car starts with its four parts whole.
    EXPECT_EQ(racer.conditions, std::vector<float>(4, 1.0f));
    EXPECT_EQ(racer.orgPartConditions, std::vector<float>(4, 1.0f));
    // The metric keeps milliseconds, so 90.5 seconds become 90500. The second GameOver must double
    // neither the time nor the race count.
    racer.totalTime = 90.5f;
    racer.GameOver();
    racer.GameOver();
    EXPECT_TRUE(racer.FinishState());
    EXPECT_FALSE(car.IsUnlocked());
    EXPECT_EQ(PlayerDB::Metric().totalPlayedNum, 1);
    EXPECT_EQ(PlayerDB::Metric().totalPlayedTime, 90500);
}

TEST_F(RacerPlayerTest, AnOwnedCarKeepsItsWearAndCountsTheRaceOnce) {
    Module::Cars::Car& car = OwnedCar(ClassicCarId, 80);
    RacerPlayer& racer = Prepared(car);
    EXPECT_FLOAT_EQ(racer.orgPartConditions[0], 0.8f);
    // Each value probes the write-back: 0.7 is saved as 70, 0.655 as 65 without its fraction, and
    // 0.2 is raised to the floor of 0.25 and saved as 25.
    racer.conditions = {0.7f, 0.655f, 0.2f, 1.0f};
    racer.totalTime = 60.0f;
    racer.GameOver();
    racer.GameOver();
    const VehicleData& data = car.Data();
    EXPECT_EQ(data.played, 1);
    EXPECT_EQ(data.parts[0].value, 70);
    EXPECT_EQ(data.parts[1].value, 65);
    // Clamped to the least condition, in the racer as in the save.
    EXPECT_EQ(data.parts[2].value, 25);
    EXPECT_FLOAT_EQ(racer.conditions[2], 0.25f);
    EXPECT_EQ(PlayerDB::Metric().totalPlayedNum, 1);
    EXPECT_EQ(PlayerDB::Metric().totalPlayedTime, 60000);
}

TEST_F(RacerPlayerTest, AHitAtTheLeastConditionMarksTheCarWithoutDamage) {
    RacerPlayer& racer = Prepared(TriedCar());
    // Exactly at the floor of 0.25 a hit takes nothing more from the parts and sets willExplode
    // instead.
    racer.conditions = {0.25f, 0.25f, 0.25f, 0.25f};
    racer.Damage(true, 0.1f);
    EXPECT_TRUE(racer.willExplode);
    EXPECT_EQ(racer.partDamages, std::vector<float>(4, 0.0f));
}

TEST_F(RacerPlayerTest, AHitAboveTheLeastConditionDamagesEveryPartByItsShare) {
    RacerPlayer& racer = Prepared(TriedCar());
    // One hundredth above the floor is enough for the hit to go into partDamages and leave the car
    // unmarked.
    racer.conditions = {0.26f, 0.26f, 0.26f, 0.26f};
    racer.Damage(false, 0.1f);
    EXPECT_FALSE(racer.willExplode);
    // Least and greatest factor for each part in index order, to be multiplied by the hit's
    // strength. With 0.1 the first part takes 0.105 to 0.134 and the third only 0.015 to 0.033.
    // The exact share within the range is left open, and 1e-6 allows for rounding.
    const std::vector<std::pair<float, float>> shares{{1.05f, 1.34f}, {1.05f, 1.34f}, {0.15f, 0.33f}, {1.05f, 1.44f}};
    for (std::size_t i = 0; i < shares.size(); ++i) {
        EXPECT_GE(racer.partDamages[i], shares[i].first * 0.1f - 1e-6f) << i;
        EXPECT_LE(racer.partDamages[i], shares[i].second * 0.1f + 1e-6f) << i;
    }
}

TEST_F(RacerPlayerTest, AMarkedCarExplodesAtTheFifthHit) {
    RacerPlayer& racer = Prepared(TriedCar());
    racer.willExplode = true;
    for (int hit = 1; hit <= 4; ++hit) {
        racer.Damage(true, 0.1f);
        EXPECT_FALSE(racer.exploded) << hit;
    }
    // Four hits only counted up. The explosion also ends the marked state, so the mark is cleared
    // and the counter is back at 0.
    racer.Damage(true, 0.1f);
    EXPECT_TRUE(racer.exploded);
    EXPECT_FALSE(racer.willExplode);
    EXPECT_EQ(racer.explodeCounter, 0);
}

TEST_F(RacerPlayerTest, AMarkedCarExplodesAfterFiveSecondsWithoutHits) {
    RacerPlayer& racer = Prepared(TriedCar());
    racer.willExplode = true;
    // A frame's update, as the racing car calls it.
    const auto frames = [&racer](int count) {
        for (int i = 0; i < count; ++i) {
            // An engine frame runs before each update, so UpdateCondition sees time pass.
            RunFrames(1);
            racer.UpdateCondition();
        }
    };
    // At sixty frames a second five seconds are 300 frames: 299 fall just short, and 302 pass the
    // limit with room for rounding in the summed frame times.
    frames(299);
    EXPECT_FALSE(racer.exploded);
    frames(3);
    EXPECT_TRUE(racer.exploded);
}

TEST_F(RacerPlayerTest, SkiddingWearsTheTyresOnlyOnceTheyAreDamaged) {
    RacerPlayer& racer = Prepared(TriedCar());
    constexpr auto tyres = static_cast<std::size_t>(BodyPart::Tires);
    // Skidding must change nothing at 0.245 but must add wear at 0.25, so the threshold lies above
    // the first value and no higher than the second.
    racer.partDamages[tyres] = 0.245f;
    racer.DamageWheels(100.0f);
    EXPECT_FLOAT_EQ(racer.partDamages[tyres], 0.245f);
    racer.partDamages[tyres] = 0.25f;
    engine::Random::Shared().InitState(3);
    racer.DamageWheels(100.0f);
    EXPECT_GT(racer.partDamages[tyres], 0.25f);
    // A call adds at most 0.00005 times its argument, so 100 adds no more than 0.005.
    EXPECT_LE(racer.partDamages[tyres], 0.25f + 100.0f * 0.00005f);
}

TEST_F(RacerPlayerTest, APartBelowTheGoalHeadsForMostOfItsStartWithinItsCap) {
    Module::Cars::Car& car = OwnedCar(ClassicCarId, 100);
    car.Data().parts[0].value = 30;
    RacerPlayer& racer = RacerPlayer::Current();
    racer.car = &car;
    // SetConditions draws from the random source, so the bounds are tried over forty seeds.
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        engine::Random::Shared().InitState(seed);
        racer.SetConditions(Atmosphere::Sunny);
        const float goal = racer.requiredCondition;
        ASSERT_GT(goal, 0.3f);
        // For a start of 0.3 the lower end is 0.8 of it, 0.24, which the floor lifts to 0.25. The
        // upper end is 0.88 of it, 0.264, unless 0.8 of the goal is less, as happens with a goal
        // below 0.33.
        EXPECT_GE(racer.requiredConditions[0], std::max(0.25f, 0.3f * 0.8f - 1e-6f)) << seed;
        EXPECT_LE(racer.requiredConditions[0], std::min(0.3f * 0.88f, 0.8f * goal) + 1e-6f) << seed;
    }
}

TEST_F(RacerPlayerTest, OnAWetTrackTheTyresAndTheBodyWearWhenTheBodyIsWeakest) {
    Module::Cars::Car& car = OwnedCar(ClassicCarId, 100);
    car.Data().parts[static_cast<std::size_t>(BodyPart::Body)].value = 90;
    RacerPlayer& racer = RacerPlayer::Current();
    racer.car = &car;
    // The fixture's mode is already the installed service, so setting the field is enough for
    // SetConditions to see it.
    mode.forceRepair = true;
    racer.SetConditions(Atmosphere::Rainy);
    // The goal is the forced repair's 0.35: required parts head just below it, the others stay near their start.
    for (const BodyPart part : {BodyPart::Tires, BodyPart::Body}) {
        const float target = racer.requiredConditions[static_cast<std::size_t>(part)];
        // From 93 to 98 percent of 0.35 is 0.3255 to 0.343.
        EXPECT_GE(target, 0.35f * 0.93f - 1e-6f);
        EXPECT_LE(target, 0.35f * 0.98f + 1e-6f);
    }
    for (const BodyPart part : {BodyPart::Engine, BodyPart::Drivetrain}) {
        EXPECT_GT(racer.requiredConditions[static_cast<std::size_t>(part)], 0.35f);
    }
}

TEST_F(RacerPlayerTest, TheCatalogueSeesThePlayersCarThroughTheRacer) {
    Module::Core::RacerCarService service;
    testing_support::ScopedService<CarRaceServices> installed{service};
    // The racer has no car yet, so the answer is null. The assignment below shows up without
    // telling the service, which therefore looks at the racer when asked instead of keeping its
    // own copy.
    EXPECT_EQ(CarRaceServices::Current().PlayerCar(), nullptr);
    RacerPlayer::Current().car = &TriedCar();
    EXPECT_EQ(CarRaceServices::Current().PlayerCar(), &TriedCar());
}

} // namespace
