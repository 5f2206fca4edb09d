/*
 * Resolves the project's layer names to numbers once and serves the static getters from that
 * table. The first getter call runs Resolve, which looks up each name and builds the combined car
 * mask; later calls only read the stored numbers. The object tests go through IsOnLayer, which
 * compares an object's layer with one of these numbers. Every stored value is a layer index except
 * carLayers, which is a bit mask, so the two kinds can't be interchanged.
 */
#include "foundation/constants/Layers.h"

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace Module::Core {

namespace {

struct LayerNumbers {
    int ui;
    int ignoreCarCollision;
    int car;
    int player;
    int ai;
    int ghost;
    int podium;
    int barrier;
    int road;
    int obstacle;
    int carLayers;
};

// Runs while the table is built, so a missing name is logged once rather than at each getter call.
int Lookup(const char* name) {
    const int layer = engine::LayerMask::NameToLayer(name);
    if (layer < 0) {
        engine::Log::Error("No layer is named \"{}\"; name it in content/project.json", name);
    }
    return layer;
}

LayerNumbers Resolve() {
    LayerNumbers numbers{};
    numbers.ui = Lookup("UI");
    numbers.ignoreCarCollision = Lookup("Ignore Raycast");
    numbers.car = Lookup("Car");
    numbers.player = Lookup("Player");
    numbers.ai = Lookup("AI");
    numbers.ghost = Lookup("Ghost");
    numbers.podium = Lookup("PodiumCollider");
    numbers.barrier = Lookup("Barrier");
    numbers.road = Lookup("RoadCollider");
    numbers.obstacle = Lookup("Obstacle");
    // Built from two fields filled above, so it has to come after their lookups.
    numbers.carLayers = engine::LayerMask::Bit(numbers.ai) | engine::LayerMask::Bit(numbers.player);
    return numbers;
}

// The local static is built on the first call, which C++ makes thread safe; a later change to the
// layer names isn't picked up.
const LayerNumbers& Numbers() {
    static const LayerNumbers numbers = Resolve();
    return numbers;
}

// An object that fails IsAlive answers false before its layer is read.
bool IsOnLayer(const engine::SceneObject* object, int layer) {
    return engine::IsAlive(object) && object->Layer() == layer;
}

} // namespace

int Layers::UI() {
    return Numbers().ui;
}
int Layers::IgnoreCarCollision() {
    return Numbers().ignoreCarCollision;
}
int Layers::Car() {
    return Numbers().car;
}
int Layers::Player() {
    return Numbers().player;
}
int Layers::AI() {
    return Numbers().ai;
}
int Layers::ghost() {
    return Numbers().ghost;
}
int Layers::Podium() {
    return Numbers().podium;
}
int Layers::Barrier() {
    return Numbers().barrier;
}
int Layers::Road() {
    return Numbers().road;
}
int Layers::Obstacle() {
    return Numbers().obstacle;
}
int Layers::CarLayers() {
    return Numbers().carLayers;
}

bool Layers::IsBarrier(const engine::SceneObject* object) {
    return IsOnLayer(object, Barrier());
}
bool Layers::IsGhost(const engine::SceneObject* object) {
    return IsOnLayer(object, ghost());
}

} // namespace Module::Core
