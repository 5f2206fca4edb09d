/*
 * Drives the tutorial's two cars through a versus race and saves each drive as JSON. The tutorial
 * settings supply the track and the cars; the race is stepped to its start phase, a recorder is
 * added to each car, and stepping goes on until the player's recording is long enough. Only then
 * are the files written, so a run that fails earlier leaves existing recordings untouched.
 */
#include "RecordingCommand.h"

#include "cars/controller/CarController.h"
#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/storage/AtomicFile.h"
#include "hud/replay/RaceRecorder.h"
#include "hud/replay/SnapshotSequence.h"
#include "hud/tutorial/Settings.h"
#include "race/flow/ChapterDB.h"
#include "race/flow/ChapterVariant.h"
#include "tools/GameRace.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

namespace {

using Module::Cars::GameRace;
using Module::Cars::GameRaceSetup;
using Module::Replay::RaceRecorder;

// The track file of the tutorial's variant; empty when the settings name none.
std::string TutorialTrack() {
    const Module::Chapters::ChapterVariant* variant = Module::Tutorial::Settings::Instance().Chapter();
    if (!variant) {
        return {};
    }
    // The settings hold a chapter pointer but the race wants a file name, so the database is
    // searched for the entry with that very object. No match gives an empty name, as no variant
    // does.
    for (const auto& [file, chapter] : Module::Chapters::ChapterDB::Instance().chapters) {
        if (chapter.get() == variant->main) {
            return file;
        }
    }
    return {};
}

// One snapshot a line, so a new recording differs from the old where the drive did.
std::string RecordingText(const RaceRecorder& recorder) {
    const engine::Json data = Module::Replay::SnapshotSequence::ToJson(recorder.snapshots, recorder.times);
    std::string text = "{\n  \"snapshots\": [\n";
    for (std::size_t i = 0; i < data["snapshots"].size(); ++i) {
        // dump() without an indent keeps a snapshot on one line. JSON allows no trailing comma, so
        // of three snapshots the first two end in a comma and the third does not.
        text += "    " + data["snapshots"][i].dump() + (i + 1 < data["snapshots"].size() ? ",\n" : "\n");
    }
    text += "  ],\n  \"times\": " + data["times"].dump() + "\n}\n";
    return text;
}

// The span only views the text's bytes, so the string has to outlive the write.
bool Write(const std::filesystem::path& file, const RaceRecorder& recorder) {
    const std::string text = RecordingText(recorder);
    const engine::WriteResult written =
        engine::AtomicFile::Write(file, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    if (!written.Succeeded()) {
        std::fprintf(stderr, "trelune --record-tutorial: %s: %s\n", file.string().c_str(), written.message.c_str());
        return false;
    }
    std::printf("%s: %zu snapshots over %.2f s\n", file.string().c_str(), recorder.snapshots.size(),
                recorder.times.empty() ? 0.0f : recorder.times.back());
    return true;
}

} // namespace

int RecordTutorialCars(const std::filesystem::path& folder, float seconds) {
    const Module::Tutorial::Settings& settings = Module::Tutorial::Settings::Instance();
    GameRaceSetup setup;
    setup.type = Module::Cars::RaceTypeKind::VS;
    setup.track = TutorialTrack();
    setup.carId = settings.playerCar;
    setup.rivalCarIds = {settings.rivalCar};
    if (setup.track.empty()) {
        std::fprintf(stderr, "trelune --record-tutorial: the tutorial settings name no track variant\n");
        return 1;
    }
    GameRace race;
    std::string error;
    if (!race.Start(setup, error)) {
        std::fprintf(stderr, "trelune --record-tutorial: %s\n", error.c_str());
        return 1;
    }
    // Recorders are added only after this loop, so the countdown before the start is not part of
    // the recording.
    while (race.GamePhase() != Module::Core::Phase::START && race.Time() < setup.timeLimit) {
        race.Step();
    }
    std::array<engine::Ref<RaceRecorder>, 2> recorders;
    // Car 0 is the player's and car 1 the rival's; the file names at the end rely on this order.
    for (int car = 0; car < 2; ++car) {
        Module::Cars::CarController* driving = race.DrivingCar(car);
        if (!driving) {
            std::fprintf(stderr, "trelune --record-tutorial: car %d is not on the track\n", car);
            return 1;
        }
        recorders[car] = &driving->GetSceneObject().AddComponent<RaceRecorder>();
    }
    // The player's recorder alone sets the length: with 40 seconds asked, stepping ends at the
    // first step where its time reaches 40, or sooner when it can no longer record. The reference
    // is tested each time round because it turns null once its car is gone.
    while (recorders[0] && recorders[0]->canRecord && recorders[0]->myTime < seconds && race.Time() < setup.timeLimit) {
        race.Step();
    }
    // The loop never looked at the rival's recorder, so both are checked before they are
    // dereferenced.
    if (!recorders[0] || !recorders[1]) {
        std::fprintf(stderr, "trelune --record-tutorial: a car left the race before its recording ended\n");
        return 1;
    }
    // The rival's file is tried only after the player's was written; if the second write fails,
    // the first file stays.
    return Write(folder / "TutorialPlayer.json", *recorders[0]) && Write(folder / "TutorialRival.json", *recorders[1])
               ? 0
               : 1;
}
