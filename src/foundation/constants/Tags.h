#pragma once

namespace engine {
class SceneObject;
}

namespace Module::Core {

// The tags that mark cars: "Player" on the player-driven car's collider object, "AI" on a computer-driven car's.
class Tags {
public:
    static constexpr const char* Player = "Player";
    static constexpr const char* AI = "AI";

    static bool IsPlayer(const engine::SceneObject* object);
    static bool IsAI(const engine::SceneObject* object);
    static bool IsCar(const engine::SceneObject* object);
};

} // namespace Module::Core
