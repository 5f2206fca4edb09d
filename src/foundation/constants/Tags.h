#pragma once

namespace engine {
class GameObject;
}

namespace Module::Core {

// The tags that mark cars: "Player" on the player-driven car's collider object, "AI" on a computer-driven car's.
class Tags {
public:
    static constexpr const char* Player = "Player";
    static constexpr const char* AI = "AI";

    static bool IsPlayer(const engine::GameObject* object);
    static bool IsAI(const engine::GameObject* object);
    static bool IsCar(const engine::GameObject* object);
};

} // namespace Module::Core
