#pragma once

namespace engine {

// Where the engine's own work sits within a frame stage. Callbacks of a stage run by ascending slot, and within
// one slot in subscription order. Game code subscribes at Default unless it needs one of these places.
struct FrameOrder {
    static constexpr int InputPoll = -8000;     // EarlyUpdate: the input back end is read
    static constexpr int SceneLoads = -7000;    // EarlyUpdate: loads started with LoadSceneAsync complete
    static constexpr int PendingStarts = -6000; // EarlyUpdate and Update: start hooks of new components
    static constexpr int PhysicsSync = -5000;   // every stage: moved transforms reach the physics queries
    static constexpr int UiEvents = -4000;      // reserved for the widget kit's touch and click events
    static constexpr int PlayerLoop = -3000;    // the player loop's lists
    static constexpr int Default = 0;           // game callbacks, the physics step, tweens
    static constexpr int Tasks = 3000;          // task continuations waiting on the stage
    static constexpr int Effects = 5000;        // LateUpdate: particle systems move, after the game's late work
    static constexpr int Destruction = 8000;    // EndOfFrame: objects destroyed during the frame go
};

} // namespace engine
