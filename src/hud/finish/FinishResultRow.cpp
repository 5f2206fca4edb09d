/*
 * Binds one table row to one racer and draws that racer's state. Set stores the racer, writes the
 * name and avatar and calls UpdateVals, which can be called repeatedly to redraw rank, joker
 * marks, time and colours. The racer is a plain pointer the row does not own, so it has to outlive
 * the calls to UpdateVals.
 */
#include "hud/finish/FinishResultRow.h"

#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "hud/finish/FinishParts.h"
#include "modes/GameMode.h"
#include "race/racers/Racer.h"
#include "ui/widgets/TemplatePart.h"
#include "ui/widgets/UIOstrelLabel.h"
#include "ui/widgets/UIOstrelSprite.h"

#include <charconv>
#include <string>

namespace Module::UI {

namespace {

// The first three colour the background behind the rank, the last two the rank's own text.
constexpr engine::Color Eliminated{1.0f, 0.0f, 0.0f, 1.0f};
constexpr engine::Color Ranked{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color Waiting{0.5f, 0.5f, 0.5f, 1.0f};
constexpr engine::Color Dark{0.0f, 0.0f, 0.0f, 1.0f};
constexpr engine::Color Light{1.0f, 1.0f, 1.0f, 1.0f};

void Colour(UIOstrelLabel* label, const engine::Color& colour) {
    if (label != nullptr) {
        label->SetColor(colour);
    }
}

} // namespace

std::string FinishResultRow::PenaltyText(float seconds) {
    char digits[32];
    // This writes the shortest text that reads back as the same float, which fits within 32
    // characters, and adds no terminator, hence the end pointer. So 5.0 gives "-5s" and 2.5 gives
    // "-2.5s".
    const auto written = std::to_chars(digits, digits + sizeof digits, seconds);
    return "-" + std::string(digits, written.ptr) + "s";
}

void FinishResultRow::Deserialize(const engine::Json& data) {
    jokerPassedPath = engine::JsonValue(data, "jokerPassed", jokerPassedPath);
    jokerFailPath = engine::JsonValue(data, "jokerFail", jokerFailPath);
    rankPath = engine::JsonValue(data, "rank", rankPath);
    usernamePath = engine::JsonValue(data, "username", usernamePath);
    scorePath = engine::JsonValue(data, "score", scorePath);
    jokerTimePath = engine::JsonValue(data, "jokerTime", jokerTimePath);
    avatarPath = engine::JsonValue(data, "avatar", avatarPath);
    posBgPath = engine::JsonValue(data, "posBg", posBgPath);
}

void FinishResultRow::OnCreate() {
    const engine::SceneObject& self = GetSceneObject();
    jokerPassed = PartObject(self, jokerPassedPath);
    jokerFail = PartObject(self, jokerFailPath);
    rank = FindTemplatePart<UIOstrelLabel>(self, rankPath);
    username = FindTemplatePart<UIOstrelLabel>(self, usernamePath);
    score = FindTemplatePart<UIOstrelLabel>(self, scorePath);
    jokerTime = FindTemplatePart<UIOstrelLabel>(self, jokerTimePath);
    avatar = FindTemplatePart<UIOstrelSprite>(self, avatarPath);
    posBg = FindTemplatePart<UIOstrelSprite>(self, posBgPath);
    // Names come from outside the game: shown as they are.
    if (UIOstrelLabel* name = username.Get()) {
        name->SetSupportEncoding(false);
    }
}

void FinishResultRow::Set(Core::Racer* shown) {
    // Stored even when null, which makes IsActive false and UpdateVals do nothing; what the row
    // showed before stays.
    racer = shown;
    if (racer == nullptr) {
        return;
    }
    GetSceneObject().SetName(std::to_string(racer->rank));
    if (UIOstrelLabel* label = rank.Get()) {
        label->SetText(racer->rank);
    }
    if (UIOstrelLabel* name = username.Get()) {
        name->SetTextRaw(racer->username);
    }
    if (UIOstrelSprite* picture = avatar.Get()) {
        picture->SetSpriteName(racer->avatar);
    }
    UpdateVals();
}

void FinishResultRow::ShowJoker() {
    const Core::GameMode* mode = Core::GameMode::Current();
    const bool rallycross = mode != nullptr && mode->IsRallycrossGameType();
    // Any state but Complete counts as failed. In rallycross, a penaltyTime of 5 then gives the
    // fail mark and "-5s", while a complete racer gets the pass mark and an empty text. The racer
    // must not be null here; UpdateVals checks it before the call.
    const bool complete = racer->jokerState == Core::Racer::JokerState::Complete;
    SetShown(jokerPassed.Get(), rallycross && complete);
    SetShown(jokerFail.Get(), rallycross && !complete);
    UIOstrelLabel* penalty = jokerTime.Get();
    if (!rallycross) {
        SetShown(penalty, false);
    } else if (penalty != nullptr) {
        penalty->SetTextRaw(complete ? std::string() : PenaltyText(racer->penaltyTime));
    }
}

void FinishResultRow::UpdateVals() {
    if (racer == nullptr) {
        return;
    }
    if (UIOstrelLabel* label = rank.Get()) {
        // Rewritten on each refresh, like the object name below, as the rank may have changed
        // since Set.
        label->SetText(racer->rank);
    }
    GetSceneObject().SetName(std::to_string(racer->rank));
    ShowJoker();
    UIOstrelSprite* background = posBg.Get();
    // Until FinishState turns true the row shows the waiting text on grey, and the return keeps
    // the time and the elimination colour from being applied.
    if (!racer->FinishState()) {
        if (UIOstrelLabel* label = score.Get()) {
            label->SetText("Ingame.WaitingFinish");
        }
        if (background != nullptr) {
            background->SetColor(Waiting);
        }
        Colour(rank.Get(), Light);
        return;
    }
    if (UIOstrelLabel* label = score.Get()) {
        label->ToLapTime(racer->CurrentTime());
    }
    if (background != nullptr) {
        background->SetColor(racer->IsEliminated ? Eliminated : Ranked);
    }
    // The text is chosen against the background: light on the red of an eliminated racer, dark on
    // the white of a ranked one.
    Colour(rank.Get(), racer->IsEliminated ? Light : Dark);
}

} // namespace Module::UI
