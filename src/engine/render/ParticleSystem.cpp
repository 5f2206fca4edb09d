/*
 * Runs particles on the CPU, from birth to death, for the systems that are enabled. SimulateAll
 * steps each one through Simulate, which first ages and moves the live particles, then uses up the
 * start delay, then emits for what is left of the step. Positions and velocities are stored in the
 * simulation space, so values from the object's frame or the world are converted on the way in and
 * positions again on the way out. `state` says whether time passes and `emitting` whether new
 * particles come, so a system can play on with emission over.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Json.h"
#include "engine/core/JsonEnum.h"
#include "engine/core/SceneObject.h"
#include "engine/math/MathFunctions.h"
#include "engine/render/JsonVectors.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Both lists follow the order of their enums. Custom has no name here, as it also needs a
// transform, which game code sets through Main().
constexpr std::array<const char*, 2> SpaceNames = {"Local", "World"};
constexpr std::array<const char*, 3> ShapeNames = {"Cone", "Sphere", "Point"};
constexpr Vector3 Gravity{0.0f, -9.81f, 0.0f};

std::vector<ParticleSystem*>& EnabledSystems() {
    // Built at the first call, so it doesn't depend on the order in which globals are initialised.
    static std::vector<ParticleSystem*> systems;
    return systems;
}

// The same seed for the same object name, so a scene built the same way shows the same particles.
std::uint32_t SeedFromName(const std::string& name) {
    // Unsigned arithmetic wraps on overflow, and the cast to unsigned char gives characters above
    // 127 the same value whether plain char is signed or not.
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    return hash == 0 ? 1 : hash;
}

} // namespace

void ParticleSystem::OnCreate() {
    // A randomSeed of 0 means "take it from the name". The seed is read only here, so loading
    // another one later doesn't restart the stream.
    random.InitState(randomSeed != 0 ? randomSeed : SeedFromName(GetSceneObject().Name()));
}

void ParticleSystem::OnEnable() {
    EnabledSystems().push_back(this);
    // Disabling leaves the state as it was, so a system that was playing or paused carries on from
    // there, while a finished one starts over.
    if (main.playOnAwake && IsStopped()) {
        Play();
    }
}

void ParticleSystem::OnDisable() {
    std::erase(EnabledSystems(), this);
}

void ParticleSystem::Play() {
    // Resuming keeps the cycle time, the remaining delay and the emission debt.
    if (state == State::Paused) {
        state = State::Playing;
        return;
    }
    // A system whose emission has ended but whose particles still live passes this check and
    // starts a new cycle; the old particles stay.
    if (state == State::Playing && emitting) {
        return;
    }
    state = State::Playing;
    emitting = true;
    time = 0.0f;
    emitDebt = 0.0f;
    delayLeft = std::max(main.startDelay, 0.0f);
}

void ParticleSystem::Stop(ParticleSystemStopBehavior behavior) {
    emitting = false;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) {
        particles.clear();
    }
    // With particles left, the state stays as it is, so a playing system still moves them;
    // Simulate turns it to Stopped once the last one dies.
    if (particles.empty()) {
        state = State::Stopped;
    }
}

void ParticleSystem::Pause() {
    if (state == State::Playing) {
        state = State::Paused;
    }
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) {
        EmitOne();
    }
}

int ParticleSystem::GetParticles(std::span<Particle> buffer) const {
    const std::size_t count = std::min(buffer.size(), particles.size());
    std::copy_n(particles.begin(), count, buffer.begin());
    return static_cast<int>(count);
}

void ParticleSystem::SetParticles(std::span<const Particle> buffer) {
    // The maximum count isn't applied here; above it, EmitOne adds nothing until enough particles
    // have died.
    particles.assign(buffer.begin(), buffer.end());
}

const Transform* ParticleSystem::SimulationTransform() const {
    switch (main.simulationSpace) {
    case ParticleSystemSimulationSpace::Local:
        return &GetTransform();
    case ParticleSystemSimulationSpace::Custom:
        // A missing custom space falls back to the object's own.
        return main.customSimulationSpace ? main.customSimulationSpace.Get() : &GetTransform();
    case ParticleSystemSimulationSpace::World:
        break;
    }
    return nullptr;
}

Vector3 ParticleSystem::ToSimulationSpace(const Vector3& vector, bool inWorldSpace) const {
    // A vector not given in world space is taken in the object's own frame, so every case goes
    // through world space. These are velocities and accelerations, hence the direction transforms
    // instead of the point ones.
    const Vector3 world = inWorldSpace ? vector : GetTransform().TransformDirection(vector);
    const Transform* space = SimulationTransform();
    return space ? space->InverseTransformDirection(world) : world;
}

Vector3 ParticleSystem::WorldPosition(const Particle& particle) const {
    const Transform* space = SimulationTransform();
    return space ? space->TransformPoint(particle.position) : particle.position;
}

Color ParticleSystem::CurrentColor(const Particle& particle) const {
    if (!colorOverLifetime.enabled) {
        return particle.startColor;
    }
    // The tint multiplies the start colour: a start alpha of 0.5 with a tint alpha going from 1 to
    // 0 gives 0.25 at half the lifetime.
    const Color tint = Color::Lerp(colorOverLifetime.from, colorOverLifetime.to, particle.NormalizedAge());
    return {particle.startColor.r * tint.r, particle.startColor.g * tint.g, particle.startColor.b * tint.b,
            particle.startColor.a * tint.a};
}

float ParticleSystem::CurrentSize(const Particle& particle) const {
    return sizeOverLifetime.enabled ? particle.startSize * sizeOverLifetime.size.Evaluate(particle.NormalizedAge())
                                    : particle.startSize;
}

void ParticleSystem::EmitOne() {
    // A particle over the limit is dropped, not put off until there is room.
    if (static_cast<int>(particles.size()) >= main.maxParticles) {
        return;
    }
    Vector3 origin;
    // Kept as they are for the Point shape or a disabled one: born at the object's position,
    // heading along its forward.
    Vector3 direction = Vector3::Forward();
    if (shape.enabled && shape.shapeType == ParticleSystemShapeType::Cone) {
        // One disc point sets both the birthplace and the lean, so the centre goes straight ahead
        // and the rim leans by the full angle. At 45 degrees the spread is 1, and the point (1, 0)
        // gives the direction (1, 0, 1) normalized. The clamp stops short of 90, where the tangent
        // has no finite value.
        const Vector2 disc = random.InsideUnitCircle();
        const float spread = std::tan(math::Clamp(shape.angle, 0.0f, 89.0f) * math::Deg2Rad);
        origin = Vector3{disc.x, disc.y, 0.0f} * shape.radius;
        direction = Vector3{disc.x * spread, disc.y * spread, 1.0f}.Normalized();
    } else if (shape.enabled && shape.shapeType == ParticleSystemShapeType::Sphere) {
        // The same direction places the particle and sends it off, so it moves straight out from
        // the centre.
        direction = random.OnUnitSphere();
        origin = direction * (shape.radius * random.Value());
    }
    Particle particle;
    particle.startLifetime = particle.remainingLifetime = std::max(main.startLifetime, 0.0f);
    particle.startSize = main.startSize;
    // Only a colour range draws a random number here. Switching it on therefore shifts the numbers
    // that later draws get from the same seed.
    particle.startColor =
        main.startColorRange ? Color::Lerp(main.startColor, main.startColorMax, random.Value()) : main.startColor;
    particle.rotation = main.startRotation;
    if (textureSheet.enabled) {
        particle.tile = random.Range(0, textureSheet.columns * textureSheet.rows);
    }
    // Born in the object's frame, kept in the simulation space.
    const Vector3 worldOrigin = GetTransform().TransformPoint(origin);
    const Transform* space = SimulationTransform();
    particle.position = space ? space->InverseTransformPoint(worldOrigin) : worldOrigin;
    particle.velocity = ToSimulationSpace(direction * main.startSpeed, false);
    particles.push_back(particle);
}

void ParticleSystem::Advance(float seconds) {
    // Ages first, so a particle whose time runs out in this step is removed without being moved.
    std::erase_if(particles, [&](Particle& particle) {
        particle.remainingLifetime -= seconds;
        return particle.remainingLifetime <= 0.0f;
    });
    // The same for all particles, so it is converted once per step. The transform is read anew
    // each step, so gravity keeps pointing down in the world while a local system turns.
    Vector3 acceleration = ToSimulationSpace(Gravity * main.gravityModifier, true);
    if (force.enabled) {
        acceleration += ToSimulationSpace(force.force, force.inWorldSpace);
    }
    const Vector3 added = velocity.enabled ? ToSimulationSpace(velocity.velocity, velocity.inWorldSpace) : Vector3{};
    for (Particle& particle : particles) {
        // Velocity changes before position: from rest, -9.81 over 0.1 seconds gives a velocity of
        // -0.981 and a move of -0.0981. The added velocity goes into the position only; stored in
        // the particle, it would pile up with each step.
        particle.velocity += acceleration * seconds;
        particle.position += (particle.velocity + added) * seconds;
    }
}

void ParticleSystem::EmitOverTime(float from, float seconds) {
    if (!emission.enabled) {
        return;
    }
    for (const Burst& burst : emission.bursts) {
        // The start counts and the end doesn't, so a burst on the border of two steps fires once.
        // One timed exactly at the duration falls outside the cycle.
        if (burst.time >= from && burst.time < from + seconds) {
            Emit(burst.count);
        }
    }
    // The fraction carries over, or low rates at short steps would never emit. At 10 a second, a
    // step of 0.25 owes 2.5: 2 are born and 0.5 waits, so the next such step gives 3.
    emitDebt += std::max(emission.rateOverTime, 0.0f) * seconds;
    const auto count = static_cast<int>(std::floor(emitDebt));
    emitDebt -= static_cast<float>(count);
    Emit(count);
}

void ParticleSystem::Simulate(float seconds) {
    // Written as a negated comparison so that NaN is turned away too.
    if (state != State::Playing || !(seconds > 0.0f)) {
        return;
    }
    seconds *= std::max(main.simulationSpeed, 0.0f);
    // Runs before emission, so particles born in this step stay at their birthplace until the next
    // one. It gets the whole step, as the start delay holds back only emission.
    Advance(seconds);
    float emitFor = seconds;
    if (delayLeft > 0.0f) {
        // A step longer than the delay emits for the rest: 0.3 of delay in a step of 0.5 leaves
        // 0.2.
        const float waited = std::min(delayLeft, emitFor);
        delayLeft -= waited;
        emitFor -= waited;
    }
    // A cycle that ends within the step starts the next one (looping) or ends emission.
    while (emitting && emitFor > 0.0f) {
        // The lower bound keeps a zero duration from giving steps of zero, with which this loop
        // would never end.
        const float duration = std::max(main.duration, 0.0001f);
        // Cuts the step at the end of the cycle: with a duration of 5 and time at 4.9, a step of
        // 0.3 emits for 0.1, wraps to 0 and emits for 0.2, firing bursts at the start again.
        const float step = std::min(emitFor, duration - time);
        EmitOverTime(time, step);
        time += step;
        emitFor -= step;
        if (time >= duration) {
            time = 0.0f;
            emitting = main.loop;
            if (!main.loop) {
                // Leaves Time() at the end of the cycle instead of back at its start.
                time = duration;
            }
        }
    }
    if (!emitting && particles.empty()) {
        state = State::Stopped;
    }
}

void ParticleSystem::SimulateAll() {
    // Goes over a copy, so a change to the registry during the pass can't invalidate the
    // iteration.
    for (ParticleSystem* system : std::vector<ParticleSystem*>(EnabledSystems())) {
        if (system->IsActiveAndEnabled()) {
            system->Simulate(system->main.useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
        }
    }
}

void ParticleSystem::Deserialize(const Json& data) {
    // Each present value serves as the fallback, so a key left out keeps its setting.
    main.duration = JsonValue(data, "duration", main.duration);
    main.loop = JsonValue(data, "loop", main.loop);
    main.startDelay = JsonValue(data, "startDelay", main.startDelay);
    main.startLifetime = JsonValue(data, "startLifetime", main.startLifetime);
    main.startSpeed = JsonValue(data, "startSpeed", main.startSpeed);
    main.startSize = JsonValue(data, "startSize", main.startSize);
    main.startColor = ReadColor(data, "startColor", main.startColor);
    // The range is switched on only by a colour that can be read; otherwise startColor stands
    // alone.
    if (const std::optional<Color> max =
            data.contains("startColorMax") ? JsonToColor(data["startColorMax"]) : std::nullopt) {
        main.startColorRange = true;
        main.startColorMax = *max;
    }
    main.gravityModifier = JsonValue(data, "gravityModifier", main.gravityModifier);
    main.simulationSpace = ReadEnum(data, "simulationSpace", SpaceNames, main.simulationSpace);
    main.maxParticles = std::max(JsonValue(data, "maxParticles", main.maxParticles), 0);
    main.playOnAwake = JsonValue(data, "playOnAwake", main.playOnAwake);
    randomSeed = JsonValue(data, "randomSeed", randomSeed);
    emission.rateOverTime = JsonValue(data, "rateOverTime", emission.rateOverTime);
    if (data.is_object() && data.contains("bursts") && data["bursts"].is_array()) {
        // A given list replaces the bursts already there, so an empty array removes them.
        emission.bursts.clear();
        for (const Json& burst : data["bursts"]) {
            emission.bursts.push_back({JsonValue(burst, "time", 0.0f), std::max(JsonValue(burst, "count", 1), 0)});
        }
    }
    shape.shapeType = ReadEnum(data, "shape", ShapeNames, shape.shapeType);
    shape.angle = JsonValue(data, "angle", shape.angle);
    shape.radius = JsonValue(data, "radius", shape.radius);
    // These two modules have no switch in the data: the key being there enables them.
    if (data.contains("forceOverLifetime")) {
        force.enabled = true;
        force.force = ReadVector3(data, "forceOverLifetime", force.force);
    }
    if (data.contains("velocityOverLifetime")) {
        velocity.enabled = true;
        velocity.velocity = ReadVector3(data, "velocityOverLifetime", velocity.velocity);
    }
    if (const std::optional<std::vector<Color>> fade = ReadColorList(data, "colorOverLifetime");
        fade && fade->size() == 2) {
        colorOverLifetime = {true, (*fade)[0], (*fade)[1]};
    }
    if (data.contains("textureSheet") && data["textureSheet"].is_array() && data["textureSheet"].size() == 2 &&
        data["textureSheet"][0].is_number_integer() && data["textureSheet"][1].is_number_integer()) {
        // A side of no tiles reads as the whole texture.
        constexpr int MaxTiles = 64;
        // Each side is held to 1..64, so [0, 100] becomes 1 column by 64 rows.
        textureSheet = {true, std::clamp(data["textureSheet"][0].get<int>(), 1, MaxTiles),
                        std::clamp(data["textureSheet"][1].get<int>(), 1, MaxTiles)};
    }
}

} // namespace engine
