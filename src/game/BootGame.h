#pragma once

#include <cstdint>
#include <stdexcept>

// How the game boots: the executable, the benchmarks and the tests all boot through BootGame, so each runs the
// same game.
struct BootOptions {
    // Seeds the stream of the game's draws outside a race (menus, rival identities, reveal waits), so one seed
    // repeats a whole run.
    std::uint32_t seed = 20261226;
};

// The game could not boot; the message says why. The engine is shut down again when it is thrown.
class BootError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Boots the engine, registers every library's components and has each subsystem install the services it provides.
// Throws BootError when a component type is registered twice: which class a scene gets would depend on the order
// the libraries registered in.
void BootGame(const BootOptions& options = {});
// Shuts the engine down and resets the game's statics (service slots, static events, remembered times), so a
// second boot in the same process starts clean.
void ShutdownGame();
