#pragma once

#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "foundation/resources/Resource.h"
#include "hud/replay/SnapshotSequence.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Module::Chapters {
class ChapterVariant;
}

namespace Module::Tutorial {

// One narrator message of the film: its text key, the seconds it shows and the seconds waited before it.
struct TutorialMessage {
    std::string msg;
    float hold = 0.0f;
    float delay = 0.0f;
};

void to_json(engine::Json& data, const TutorialMessage& message);
void from_json(const engine::Json& data, TutorialMessage& message);

// The first race's settings, the asset "TutorialSettings": its templates, track variant and cars, the two cars'
// recordings and the tutorial's texts (localization keys). Content data: the field names as keys, the templates and
// recordings by asset name, "chapter" by variant id.
class Settings : public OstrelLib::ResourceSingleton::Resource<Settings> {
public:
    static constexpr const char* assetName = "TutorialSettings";

    engine::Ref<engine::Prefab> cinematic;
    engine::Ref<engine::Prefab> menu;
    // The tutorial race's track variant id; -1 for none.
    std::int32_t chapter = -1;
    std::int32_t playerCar = -1;
    std::int32_t rivalCar = -1;
    // Null when the recording is missing or refused; the film then plays without it.
    engine::Ref<Replay::SnapshotSequence> playerSnaphots;
    engine::Ref<Replay::SnapshotSequence> rivalSnapshots;
    std::vector<TutorialMessage> welcomeMessages;
    std::string setCtrlScheme;
    std::string steerArrows;
    std::string steerWheel;
    std::string steerTilt;
    std::string throttleAuto;
    std::string throttleManual;
    std::string gasMsg;
    std::string steeringMsg;
    std::string steeringWheelMsg;
    std::string brakesMsg;
    std::string brakeMsg;
    std::string settingsMsg = "Use Pause menu to change the control settings";
    std::string turboReadyMsg;
    std::string turboButtonMsg = "Turbo Button";

    // The chapter's variant; null when no variant has the id.
    const Chapters::ChapterVariant* Chapter() const;

    bool Deserialize(const engine::Json& data) override;
};

} // namespace Module::Tutorial
