#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

class UIOstrelLabel;
class UIOstrelSprite;
struct EventParticipant;

namespace Module::UI {

// One racer eliminated from the event: the name as given and the avatar. Template data: {"type":
// "EliminatedRacer", child paths "Name", "avatar"}.
class EliminatedRacer : public engine::Component {
public:
    static constexpr const char* TypeName = "EliminatedRacer";

    engine::Ref<UIOstrelLabel> Name;
    engine::Ref<UIOstrelSprite> avatar;

    void Set(const EventParticipant& participant);

    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;

private:
    std::string namePath = "Name";
    std::string avatarPath = "Avatar";
};

// The list of the racers eliminated from the event so far, filled before its first frame; entries beyond them
// are hidden. Template data: {"type": "EliminatedRacers"}; the entries are the EliminatedRacer objects under it.
class EliminatedRacers : public engine::Component {
public:
    static constexpr const char* TypeName = "EliminatedRacers";

    std::vector<engine::Ref<EliminatedRacer>> racers;

protected:
    void OnStart() override;
};

} // namespace Module::UI
