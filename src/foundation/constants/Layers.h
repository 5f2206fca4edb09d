#pragma once

namespace engine {
class SceneObject;
}

namespace Module::Core {

// The game's scene layers, looked up by name once on first use (the numbers are project data in content/project.json).
class Layers {
public:
    static int UI();
    static int IgnoreCarCollision();
    static int Car();
    static int Player();
    static int AI();
    static int ghost();
    static int Podium();
    static int Barrier();
    static int Road();
    static int Obstacle();
    // The player's and the computer drivers' cars, for finding cars near a point.
    static int CarLayers();

    static bool IsBarrier(const engine::SceneObject* object);
    static bool IsGhost(const engine::SceneObject* object);
};

} // namespace Module::Core
