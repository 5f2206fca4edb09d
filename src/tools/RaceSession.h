#pragma once

#include "cars/race/Difficulty.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Module::Core {
class CarRacer;
struct SpawnPlace;
} // namespace Module::Core

namespace Module::Cars {

class CarController;
struct TrackView;

// What a simulated race runs: the scene, how many cars (the player's, driven by the autopilot, and rivals), which
// catalogue cars, laps, the rivals' difficulty and level, and the random seed.
struct RaceSetup {
    std::string scene = "TestCircuit";
    int cars = 6;
    // The catalogue car of each place, the player's first; places beyond the list, and -1, drive the car template.
    std::vector<std::int32_t> carIds;
    // A point-to-point stage is raced once, whatever this says.
    int laps = 3;
    // A rallycross race: the cars' trackers know the joker branch.
    bool rallycross = false;
    Core::Difficulty difficulty = Core::Difficulty::Medium;
    // The rivals' car upgrade level; above 0 they carry a turbo.
    int rivalLevel = 1;
    std::uint32_t seed = 1;
    // The tag of the scene-object group whose spawn points ("Spawnpoint_0", "Spawnpoint_1", ...) are the grid;
    // without one the grid is laid behind the start line.
    std::string group;
    // The laid grid: metres between places behind the start line, and their offset to either side.
    float gridSpacing = 7.0f;
    float gridSide = 2.5f;
    // Simulated seconds after which an unfinished race stops.
    float timeLimit = 600.0f;
};

// One car's race as a simulated race reports it.
struct RaceCarState {
    // Progress along the racing line over all laps, metres.
    float progress = 0.0f;
    int laps = 0;
    bool finished = false;
    // Simulated seconds from the start to the finish; 0 while racing.
    float finishTime = 0.0f;
    // The longest spell, simulated seconds, in which the car's progress did not grow by a metre, counted from the
    // first growth (the grid stands behind the place where the progress starts).
    float longestStall = 0.0f;
    // How often the car was put back on the road.
    int recoveries = 0;
    engine::Vector3 position;
    engine::Quaternion rotation;
    engine::Vector3 velocity;

    friend bool operator==(const RaceCarState&, const RaceCarState&) = default;
};

// A race simulated headless on the engine's fixed step, with the race core's part played here: the racers, the
// start grid, the game phase and clock, lap counting on the progress distance and the finish. The engine must be
// booted with the cars and race components registered; the session owns the racers and takes the cars down with it.
class RaceSession {
public:
    RaceSession();
    ~RaceSession();
    RaceSession(const RaceSession&) = delete;
    RaceSession& operator=(const RaceSession&) = delete;

    // Loads the scene, seeds the random source and puts the cars on the grid, started; false with the reason when
    // the scene has no racing line or grid, a car is not in the catalogue or the car template is missing.
    bool Start(const RaceSetup& setup, std::string& error);
    // One frame of the engine, then the laps and the finish.
    void Step();
    // Steps until every car has finished or the time limit has passed; true when every car finished.
    bool RunToEnd();
    bool Finished() const;
    // Simulated seconds since the start.
    float Time() const { return elapsed; }
    int Frames() const { return frames; }
    int CarCount() const { return static_cast<int>(cars.size()); }
    CarController& Car(int index) const;
    RaceCarState State(int index) const;

private:
    class Services;
    struct Progress {
        float best = 0.0f;
        // When the progress last grew; negative until it first does.
        float since = -1.0f;
        float longestStall = 0.0f;
        float finishTime = 0.0f;
        int recoveries = 0;
    };

    bool PlaceCars(const RaceSetup& setup, std::string& error);
    bool Grid(const RaceSetup& setup, std::vector<Core::SpawnPlace>& grid, std::string& error) const;
    void CountLaps(int index);
    void Clear();

    std::unique_ptr<Services> services;
    // The view of a track scene without settings, while the session races on it.
    std::shared_ptr<const TrackView> ownTrackView;
    std::unique_ptr<Core::CarRacer> player;
    std::vector<std::unique_ptr<Core::CarRacer>> rivals;
    std::vector<engine::Ref<CarController>> cars;
    std::vector<Progress> progress;
    float elapsed = 0.0f;
    int frames = 0;
    int laps = 0;
    float timeLimit = 0.0f;
};

} // namespace Module::Cars
