#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Random.h"
#include "engine/math/Vector3.h"
#include "engine/render/Particle.h"

#include <span>
#include <vector>

namespace engine {

class Transform;

enum class ParticleSystemSimulationSpace { Local, World, Custom };
enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };
enum class ParticleSystemShapeType { Cone, Sphere, Point };

// Emits and moves particles; a ParticleSystemRenderer on the same object draws them (it is added with the system).
// The simulation runs headless once a frame after the late update, on scaled time (unscaled when asked), from its
// own seeded random stream, so the same scene gives the same particles. Game code steers it through its modules,
// which are plain settings read at every step.
// Data: {"duration", "loop", "startDelay", "startLifetime", "startSpeed", "startSize", "startColor": [r, g, b, a],
// "startColorMax": [r, g, b, a] (a start colour range), "gravityModifier", "simulationSpace": "Local" | "World",
// "maxParticles", "playOnAwake", "randomSeed", "rateOverTime", "bursts": [{"time", "count"}], "shape": "Cone" |
// "Sphere" | "Point", "angle", "radius", "forceOverLifetime": [x, y, z], "velocityOverLifetime": [x, y, z],
// "colorOverLifetime": [from, to], "textureSheet": [columns, rows] (each particle shows one tile, picked at birth)}.
class ParticleSystem : public Component {
public:
    struct MainModule {
        float duration = 5.0f;
        bool loop = true;
        float startDelay = 0.0f;
        float startLifetime = 5.0f;
        float startSpeed = 5.0f;
        float startSize = 1.0f;
        Color startColor = Color::White();
        // With a range, each particle starts at a random colour between startColor and startColorMax.
        bool startColorRange = false;
        Color startColorMax = Color::White();
        float startRotation = 0.0f;
        float gravityModifier = 0.0f;
        ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
        // The space of Custom simulation.
        Ref<Transform> customSimulationSpace;
        float simulationSpeed = 1.0f;
        bool useUnscaledTime = false;
        int maxParticles = 1000;
        bool playOnAwake = true;
    };
    struct Burst {
        float time = 0.0f;
        int count = 1;
    };
    struct EmissionModule {
        bool enabled = true;
        // Particles a second while playing.
        float rateOverTime = 10.0f;
        std::vector<Burst> bursts;
    };
    // Where particles are born and which way they go: within a cone of the angle about the object's forward, out
    // of a sphere of the radius, or from the object's position along its forward.
    struct ShapeModule {
        bool enabled = true;
        ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
        float angle = 25.0f;
        float radius = 1.0f;
    };
    // A constant acceleration (force) or added velocity, in the simulation space unless `inWorldSpace`.
    struct ForceOverLifetimeModule {
        bool enabled = false;
        Vector3 force;
        bool inWorldSpace = false;
    };
    struct VelocityOverLifetimeModule {
        bool enabled = false;
        Vector3 velocity;
        bool inWorldSpace = false;
    };
    // The start colour times a blend from `from` to `to` over the particle's life.
    struct ColorOverLifetimeModule {
        bool enabled = false;
        Color from = Color::White();
        Color to = Color::White();
    };
    // The start size times the curve over the particle's life (0..1).
    struct SizeOverLifetimeModule {
        bool enabled = false;
        AnimationCurve size;
    };

    // The texture as a sheet of tiles, each particle showing one picked at random when it is born.
    struct TextureSheetModule {
        bool enabled = false;
        int columns = 1;
        int rows = 1;
    };

    MainModule& Main() { return main; }
    const MainModule& Main() const { return main; }
    EmissionModule& Emission() { return emission; }
    ShapeModule& Shape() { return shape; }
    ForceOverLifetimeModule& ForceOverLifetime() { return force; }
    VelocityOverLifetimeModule& VelocityOverLifetime() { return velocity; }
    ColorOverLifetimeModule& ColorOverLifetime() { return colorOverLifetime; }
    SizeOverLifetimeModule& SizeOverLifetime() { return sizeOverLifetime; }
    TextureSheetModule& TextureSheet() { return textureSheet; }
    const TextureSheetModule& TextureSheet() const { return textureSheet; }

    // Starts (or resumes) emitting from the start of the duration, after the start delay.
    void Play();
    void Stop(ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    // Freezes emission and particles where they are until Play.
    void Pause();
    void Clear() { particles.clear(); }
    // Emits at once, playing or not (up to the maximum count).
    void Emit(int count);

    bool IsPlaying() const { return state == State::Playing; }
    bool IsPaused() const { return state == State::Paused; }
    bool IsStopped() const { return state == State::Stopped; }
    bool IsEmitting() const { return state == State::Playing && emitting; }
    // Playing, or particles still alive.
    bool IsAlive() const { return IsPlaying() || !particles.empty(); }
    // Seconds into the current cycle of the duration.
    float Time() const { return time; }

    int ParticleCount() const { return static_cast<int>(particles.size()); }
    const std::vector<Particle>& Particles() const { return particles; }
    // Copies up to the buffer's size of the live particles into it; answers how many.
    int GetParticles(std::span<Particle> buffer) const;
    // Replaces the live particles with the first count of the buffer.
    void SetParticles(std::span<const Particle> buffer);
    // Where the particle is in the world (positions are kept in the simulation space).
    Vector3 WorldPosition(const Particle& particle) const;
    // Colour and size with the lifetime modules applied.
    Color CurrentColor(const Particle& particle) const;
    float CurrentSize(const Particle& particle) const;

    // Moves the system on by the seconds (the frame loop does it for every system once a frame).
    void Simulate(float seconds);
    // Every enabled system on an active object, one step of the frame's time.
    static void SimulateAll();

    void Deserialize(const Json& data) override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    enum class State { Stopped, Playing, Paused };

    void EmitOne();
    // The transform whose space the particles live in; null for world space.
    const Transform* SimulationTransform() const;
    Vector3 ToSimulationSpace(const Vector3& vector, bool inWorldSpace) const;
    void Advance(float seconds);
    // Bursts and the rate's share of the seconds from the cycle time `from` on.
    void EmitOverTime(float from, float seconds);

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    ForceOverLifetimeModule force;
    VelocityOverLifetimeModule velocity;
    ColorOverLifetimeModule colorOverLifetime;
    SizeOverLifetimeModule sizeOverLifetime;
    TextureSheetModule textureSheet;

    std::vector<Particle> particles;
    State state = State::Stopped;
    bool emitting = false;
    float time = 0.0f;
    float delayLeft = 0.0f;
    float emitDebt = 0.0f;
    std::uint32_t randomSeed = 0;
    Random random{1};
};

} // namespace engine
