/*
 * Shows the racers an event has knocked out, one entry object for each. On start the list gathers
 * the entries under it, asks the current event mode for its eliminated participants and pairs the
 * two by index. An entry finds its own name label and avatar sprite on creation, and Set fills
 * them from the participant.
 */
#include "hud/finish/EliminatedRacer.h"

#include "data/records/EventParticipant.h"
#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "modes/GameMode.h"
#include "modes/IEventGameMode.h"
#include "ui/widgets/TemplatePart.h"
#include "ui/widgets/UIOstrelLabel.h"
#include "ui/widgets/UIOstrelSprite.h"

namespace Module::UI {

void EliminatedRacer::Deserialize(const engine::Json& data) {
    namePath = engine::JsonValue(data, "Name", namePath);
    avatarPath = engine::JsonValue(data, "avatar", avatarPath);
}

void EliminatedRacer::OnCreate() {
    const engine::SceneObject& self = GetSceneObject();
    Name = FindTemplatePart<UIOstrelLabel>(self, namePath);
    avatar = FindTemplatePart<UIOstrelSprite>(self, avatarPath);
    // Names come from outside the game: shown as they are.
    if (UIOstrelLabel* label = Name.Get()) {
        label->SetSupportEncoding(false);
    }
}

void EliminatedRacer::Set(const EventParticipant& participant) {
    // The object is switched on first, in case the template has it inactive; a missing label or
    // sprite is skipped.
    GetSceneObject().SetActive(true);
    if (UIOstrelLabel* label = Name.Get()) {
        label->SetTextRaw(participant.username);
    }
    if (UIOstrelSprite* picture = avatar.Get()) {
        picture->SetSpriteName(participant.avatar);
    }
}

void EliminatedRacers::OnStart() {
    for (EliminatedRacer* entry : GetSceneObject().FindAllInChildren<EliminatedRacer>(true)) {
        racers.emplace_back(entry);
    }
    auto* eventMode = dynamic_cast<Core::IEventGameMode*>(Core::GameMode::Current());
    // Leaving here, or below when there are no participants, keeps the entries as the template has
    // them.
    if (racers.empty() || eventMode == nullptr) {
        return;
    }
    const std::vector<EventParticipant> participants = eventMode->GetEliminatedParticipants();
    if (participants.empty()) {
        return;
    }
    for (std::size_t i = 0; i < racers.size(); ++i) {
        EliminatedRacer* entry = racers[i].Get();
        if (entry == nullptr) {
            continue;
        }
        // With 5 entries and 3 participants, entries 0 to 2 are filled and 3 and 4 are hidden;
        // participants past the last entry are not shown.
        if (i < participants.size()) {
            entry->Set(participants[i]);
        } else {
            entry->GetSceneObject().SetActive(false);
        }
    }
}

} // namespace Module::UI
