#include "SoundOutput.h"

#include "cars/controller/CarController.h"
#include "cars/presentation/CarSoundSeam.h"
#include "cars/race/GamePhase.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerSettingsData.h"
#include "modes/GameMode.h"
#include "tools/GameRace.h"
#include "tools/race/GameRaceFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace sound_test {
namespace {

using backend_test::Recording;
using Module::Cars::GameRace;
using Module::Core::Phase;

// The count beeps a tone and the go the octave above it (scripts/hud_sounds.py).
constexpr double CountHertz = 784.0;
constexpr double GoHertz = 2.0 * CountHertz;
// The count's step at a race start, longer with the manual-rev start; the first beep comes a step after the count
// opens.
constexpr double Step = 0.7;
constexpr double ManualRevStep = 1.0;

// A headless race's start heard through OpenAL Soft writing to a file.
class HudSoundOutputTest : public tools_test::FreshGame<>, protected SoundOutput {
protected:
    void SetUp() override {
        Configure();
        FreshGame::SetUp();
    }
    void TearDown() override {
        Release();
        FreshGame::TearDown();
    }

    // The strongest frequency of the tone that starts at the onset, between the two bounds.
    static double ToneAt(const Recording& heard, double onset, double from, double to) {
        const auto first = static_cast<std::size_t>((onset + 0.02) * heard.frequency);
        const auto last = static_cast<std::size_t>((onset + 0.12) * heard.frequency);
        if (last >= heard.left.size()) {
            return 0.0;
        }
        const std::vector<float> tone(heard.left.begin() + static_cast<long>(first),
                                      heard.left.begin() + static_cast<long>(last));
        return StrongestBetween(tone, heard.frequency, from, to);
    }
};

TEST_F(HudSoundOutputTest, TheCountBeepsAtEachStepAndTheGoSoundsAnOctaveHigherAsTheRaceStarts) {
    PlayerDB::Settings().sfx = true;
    // Only the HUD is heard: no soundtrack, and the cars fall silent.
    PlayerDB::Settings().music = false;
    Module::Cars::GameRaceSetup setup;
    GameRace race;
    std::string error;
    ASSERT_TRUE(race.Start(setup, error)) << error;
    while (race.GamePhase() != Phase::COUNT_DOWN && race.Time() < 60.0f) {
        race.Step();
    }
    ASSERT_EQ(race.GamePhase(), Phase::COUNT_DOWN);
    const auto silenceCars = [&race] {
        for (int index = 0; index < race.CarCount(); ++index) {
            if (Module::Cars::CarController* car = race.DrivingCar(index)) {
                car->sound->SetActive(false);
            }
        }
    };
    const double step = race.Mode().ManualRevStartEnabled() ? ManualRevStep : Step;
    OpenDevice();
    const double counting = Now();
    std::optional<double> started;
    Pace(4 * step + 0.8, [&] {
        race.Step();
        silenceCars();
        if (!started && race.GamePhase() == Phase::START) {
            started = Now();
        }
    });
    const Recording heard = CloseDevice();
    ASSERT_TRUE(started.has_value()) << "the count starts the race";
    EXPECT_NEAR(*started - counting, 4 * step, 0.1) << "three beeps a step apart after a step's wait";

    // Each sound is judged from its onset, the first looked for once the step's wait began; the next once the one
    // before has died away (the beep lasts 0.25 s).
    std::vector<double> onsets;
    for (double after = counting + step / 2; onsets.size() < 4;) {
        const double onset = heard.Onset(0.02f, after);
        if (onset < 0.0) {
            break;
        }
        onsets.push_back(onset);
        after = onset + 0.4;
    }
    ASSERT_EQ(onsets.size(), 4u) << "three beeps and the go";
    for (std::size_t beep = 0; beep < 3; ++beep) {
        EXPECT_NEAR(onsets[beep] - counting, step * static_cast<double>(beep + 1), 0.1) << "beep " << beep;
        EXPECT_NEAR(ToneAt(heard, onsets[beep], 500.0, 2400.0), CountHertz, CountHertz * 0.03) << "beep " << beep;
        EXPECT_LT(heard.Rms(onsets[beep] + 0.35, onsets[beep] + 0.6), 0.002f) << "silence after beep " << beep;
    }
    EXPECT_NEAR(onsets[3], *started, 0.1) << "the go as the race starts";
    EXPECT_NEAR(ToneAt(heard, onsets[3], 500.0, 2400.0), GoHertz, GoHertz * 0.03);
    EXPECT_GT(heard.Rms(onsets[3] + 0.02, onsets[3] + 0.2), 0.01f) << "the go is loud";
}

} // namespace
} // namespace sound_test
