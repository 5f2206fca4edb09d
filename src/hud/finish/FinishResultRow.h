#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

class UIOstrelLabel;
class UIOstrelSprite;

namespace Module::Core {
class Racer;
}

namespace Module::UI {

// One row of the results table: rank, name (shown as given), time or a wait, the rank's background, and the
// rallycross joker marks with the penalty. The row object is named after the racer's rank, for the grid's order.
// Template data: {"type": "FinishResultRow", child paths "jokerPassed", "jokerFail", "rank", "username", "score",
// "jokerTime", "avatar", "posBg"}.
class FinishResultRow : public engine::Component {
public:
    static constexpr const char* TypeName = "FinishResultRow";

    engine::Ref<engine::SceneObject> jokerPassed;
    engine::Ref<engine::SceneObject> jokerFail;
    engine::Ref<UIOstrelLabel> rank;
    engine::Ref<UIOstrelLabel> username;
    engine::Ref<UIOstrelLabel> score;
    engine::Ref<UIOstrelLabel> jokerTime;
    engine::Ref<UIOstrelSprite> avatar;
    engine::Ref<UIOstrelSprite> posBg;
    Core::Racer* racer = nullptr;

    // The penalty as the row shows it: "-{0}s" with the seconds in the float's shortest form.
    static std::string PenaltyText(float seconds);

    void Set(Core::Racer* shown);
    void UpdateVals();
    bool IsActive() const { return racer != nullptr; }

    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;

private:
    void ShowJoker();

    std::string jokerPassedPath = "JokerPassed";
    std::string jokerFailPath = "JokerFail";
    std::string rankPath = "Rank";
    std::string usernamePath = "Username";
    std::string scorePath = "Score";
    std::string jokerTimePath = "JokerTime";
    std::string avatarPath = "Avatar";
    std::string posBgPath = "PosBg";
};

} // namespace Module::UI
