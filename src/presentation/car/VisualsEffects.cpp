// The car visuals' effects: making them at the race set-up, the exhaust pops, turbo flames and impact sparkles.
#include "presentation/car/Visuals.h"

#include "cars/catalogue/CarSettings.h"
#include "cars/controller/CarController.h"
#include "cars/modules/TurboModule.h"
#include "cars/wheels/Wheel.h"
#include "cars/wheels/Wheels.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/Content.h"
#include "engine/tween/Tweens.h"
#include "foundation/utils/HierarchyUtil.h"
#include "presentation/car/BodyParticle.h"
#include "presentation/car/TireParticle.h"
#include "presentation/sound/MuffierPluckSound.h"
#include "race/track/TrackSettings.h"

#include <algorithm>
#include <map>

namespace Module::Cars {

namespace {

using OstrelLib::Utils::HierarchyUtil;

// A contact this close to the car's own height (car-local y) throws sparks; roof and underbody contacts do not.
constexpr float SparkleBand = 0.3f;
// Counted from the latest handled collision, since each new one restarts the wait.
constexpr float SparkleDuration = 1.0f;
constexpr float FlameFade = 0.2f;
// The rear wheels' slots in the wheel list.
constexpr int FirstRearSlot = 2;

// A template by asset name; null for none, without a warning for an empty name.
engine::Prefab* TemplateNamed(const std::string& name) {
    // An unknown name is caught before the load, so a missing template just means no effect.
    return name.empty() || !engine::Content::FindAsset(name) ? nullptr : engine::Prefab::Load(name);
}

engine::ParticleSystem* MakeParticle(const engine::Prefab& prefab, engine::Transform* pivot) {
    return &HierarchyUtil::Create<engine::ParticleSystem>(prefab, pivot);
}

} // namespace

void Visuals::MakeEffects(CarController& owner) {
    // Rivals get no exhaust pops; their references stay empty and the loops over them skip them.
    if (owner.IsPlayer()) {
        MakeExhausts(owner);
    }
    MakeBodyDust(owner);
    MakeTireParticles(owner);
    // An empty list counts as not ok, since all_of alone would be true for it. Update then skips
    // the spray step.
    tireParticlesOk =
        !tireParticles.empty() && std::ranges::all_of(tireParticles, [](const auto& p) { return bool(p); });
}

void Visuals::MakeExhausts(CarController& owner) {
    const engine::Prefab* exhaust = TemplateNamed(CarSettings::Instance().exhaustTemplate);
    if (!exhaust) {
        return;
    }
    engine::Transform* pivots[] = {owner.ExhaustPivot.Get(), owner.Exhaust2Pivot.Get()};
    for (int i = 0; i < 2; ++i) {
        // Each pivot is optional. A car with one exhaust leaves the other slot empty, and the
        // index still matches the pivot.
        if (pivots[i]) {
            exhausts[i] = MakeParticle(*exhaust, pivots[i]);
        }
    }
}

void Visuals::MakeBodyDust(CarController& owner) {
    const Core::TrackSettings* track = Core::TrackSettings::Instance();
    // The dust needs a pivot on the car and a template that the track has switched on.
    if (!owner.DustPivot || !track || !track->bodyDustEnabled || !track->bodyDustPrefab) {
        return;
    }
    auto& dust = HierarchyUtil::Create<BodyParticle>(*track->bodyDustPrefab, owner.DustPivot.Get());
    dust.Set(owner);
    bodyParticles.emplace_back(&dust);
}

// One spray per rear wheel for each distinct template of the track's surfaces; a surface naming a template already
// made adds itself to those sprays' grounds.
void Visuals::MakeTireParticles(CarController& owner) {
    const Core::TrackSettings* track = Core::TrackSettings::Instance();
    const Wheels* wheels = owner.wheels.Get();
    if (!track || track->roadSettings.empty() || !wheels) {
        return;
    }
    engine::Transform* pivots[] = {wheels->rl ? &wheels->rl->Self() : nullptr,
                                   wheels->rr ? &wheels->rr->Self() : nullptr};
    // Keyed by template, so that surfaces sharing one also share the sprays. With surfaces A and B
    // on one template and C on another, two rear wheels get four sprays, not six.
    std::map<const engine::Prefab*, std::vector<TireParticle*>> made;
    for (const Core::RoadSettings& road : track->roadSettings) {
        // A surface can keep its spray for the player alone, which saves particles on the rivals.
        if (!road.tireParticlesEnabled || (!owner.IsPlayer() && !road.tireParticlesEnabledForAI)) {
            continue;
        }
        const engine::Prefab* prefab = road.TireParticlePrefab();
        if (!prefab) {
            continue;
        }
        std::vector<TireParticle*>& sprays = made[prefab];
        // Both wheels already have this template, so the surface only widens where the sprays
        // play.
        if (sprays.size() == std::size(pivots)) {
            for (TireParticle* spray : sprays) {
                spray->validGrounds.insert(road.tag);
            }
            continue;
        }
        for (int j = 0; j < static_cast<int>(std::size(pivots)); ++j) {
            if (!pivots[j]) {
                continue;
            }
            auto& spray = HierarchyUtil::Create<TireParticle>(*prefab, pivots[j]);
            // The pivot index becomes the wheel slot: 0 gives 2, the rear left, and 1 gives 3, the
            // rear right.
            spray.Set(owner, j + FirstRearSlot, road.tag);
            tireParticles.emplace_back(&spray);
            sprays.push_back(&spray);
        }
    }
}

// Run once a frame: it asks ExhaustPops whether to fire, starts the exhausts if so and otherwise
// lets them run out through KillExhaust.
void Visuals::UpdateExhaust() {
    if (!Inited() || !Enabled()) {
        StopExhaustsAndFlames();
        return;
    }
    const ExhaustPops::Frame frame{car->State() == RaceState::Started,
                                   car->IsMovingReverseDir(),
                                   shifting,
                                   car->IsTurboRunning(),
                                   gasPedalPressing,
                                   Audio::MuffierPluckSound::IsPlaying};
    if (pops.Fires(frame, engine::Random::Presentation())) {
        for (const auto& exhaust : exhausts) {
            // A pop already playing is not restarted.
            if (exhaust && !exhaust->IsPlaying()) {
                exhaust->Play();
            }
        }
    } else if (!particleKilling) {
        KillExhaust(false);
    }
}

void Visuals::StopExhaustsAndFlames() {
    for (const auto* set : {&exhausts, &flames}) {
        for (const auto& particle : *set) {
            if (particle) {
                particle->Stop();
            }
        }
    }
}

// Stops the exhausts after one full duration of the first one present, so a pop is not cut short.
// Does nothing while nothing plays or turboTimeout is false.
void Visuals::KillExhaust(bool ignoreTimeScale) {
    engine::ParticleSystem* first = exhausts[0] ? exhausts[0].Get() : exhausts[1].Get();
    const bool playing = (exhausts[0] && exhausts[0]->IsPlaying()) || (exhausts[1] && exhausts[1]->IsPlaying());
    if (!first || !turboTimeout || !playing) {
        return;
    }
    // Set before the call is scheduled and cleared when it fires, which lets UpdateExhaust
    // schedule the next one.
    particleKilling = true;
    // The car's destruction stops the call through the first exhaust's life.
    engine::Tweens::DelayedCall(
        first->Main().duration,
        [this] {
            for (const auto& exhaust : exhausts) {
                if (exhaust) {
                    exhaust->Stop();
                }
            }
            particleKilling = false;
        },
        ignoreTimeScale)
        .SetTarget(*first);
}

// Made at the first boost, not at the race set-up, so a car that never boosts has no flame
// systems.
void Visuals::MakeFlames(CarController& owner) {
    const engine::Prefab* flame = owner.TurboModuleExists() ? TemplateNamed(owner.turbo->particleTemplate) : nullptr;
    if (!flame) {
        return;
    }
    engine::Transform* pivots[] = {owner.ExhaustPivot.Get(), owner.Exhaust2Pivot.Get()};
    for (int i = 0; i < 2; ++i) {
        if (pivots[i] && !flames[i]) {
            engine::ParticleSystem* made = MakeParticle(*flame, pivots[i]);
            made->ColorOverLifetime().enabled = true;
            // Both ends get the same colour, so the module's tint holds over a particle's whole
            // life.
            made->ColorOverLifetime().from = owner.turbo->GetParticleColor();
            made->ColorOverLifetime().to = owner.turbo->GetParticleColor();
            // Remembered because the fade at the end of a boost leaves the start colour black; the
            // next boost puts this one back. Both flames come from one template, so one value is
            // enough.
            orgTurboColor = made->Main().startColor;
            flames[i] = made;
        }
    }
}

void Visuals::ChangeTurboState(bool state) {
    if (!Inited() || !car) {
        return;
    }
    if (state) {
        if (!turboParticlesOk) {
            MakeFlames(*car);
            // Set even when no flame could be made, so the template is looked up only once.
            turboParticlesOk = true;
        }
        for (const auto& flame : flames) {
            if (flame) {
                // A fade still running from the last boost would stop the new flame.
                engine::Tweens::Kill(*flame);
                // Restored even on a flame still playing, since the killed fade may have left it
                // half dark.
                flame->Main().startColor = orgTurboColor;
                if (!flame->IsPlaying()) {
                    flame->Play();
                }
            }
        }
        return;
    }
    for (const auto& flame : flames) {
        if (engine::ParticleSystem* system = flame.Get()) {
            // Fades the start colour to black and only then stops the system, so the flame dies
            // down instead of breaking off. The tween is bound to the system, which lets a new
            // boost kill it.
            engine::Tweens::To([system] { return system->Main().startColor; },
                               [system](engine::Color color) { system->Main().startColor = color; },
                               engine::Color(0.0f, 0.0f, 0.0f, 1.0f), FlameFade)
                .OnComplete([system] { system->Stop(); })
                .SetTarget(*system);
        }
    }
    // Passes true so that the stop does not wait on the game's time scale, unlike the call made
    // each frame.
    KillExhaust(true);
}

void Visuals::CollisionEnter(std::span<const engine::ContactPoint> contacts) {
    if (!Inited() || !Enabled() || !car) {
        return;
    }
    // One sparkle object is made at the first collision and reused. It has no parent, so it stays
    // at the point of impact instead of moving with the car.
    if (!sparksInstance) {
        const engine::Prefab* sparkle = TemplateNamed(CarSettings::Instance().sparkleTemplate);
        if (!sparkle) {
            return;
        }
        sparksInstance = &HierarchyUtil::Create(*sparkle, nullptr);
        sparkleDuration = SparkleDuration;
    }
    engine::SceneObject* sparks = sparksInstance.Get();
    // Drops the hide still pending from the last collision, which would otherwise cut the new
    // sparks short.
    engine::Tweens::Kill(*sparks);
    const engine::Transform& self = car->GetTransform();
    for (const engine::ContactPoint& contact : contacts) {
        // Measured in the car's own space, so the test holds when the car is tilted or rolled: a
        // contact at local y 0.2 throws sparks, one at 0.5 does not.
        const float height = self.InverseTransformPoint(contact.point).y;
        if (height > -SparkleBand && height < SparkleBand) {
            sparks->SetActive(true);
            sparks->GetTransform().SetPosition(contact.point);
            // The first contact in the band wins, as there is only one sparkle object to place.
            break;
        }
    }
    // Hides the sparks after the duration, whatever the game's time scale. Binding the call to the
    // object is what lets the Kill above find it.
    engine::Tweens::DelayedCall(
        sparkleDuration, [sparks] { sparks->SetActive(false); }, true)
        .SetTarget(*sparks);
}

} // namespace Module::Cars
