/*
 * Finds a badge's picture and number label by the paths its template gives, then fills both for a
 * rank. OnCreate uses the paths that Deserialize reads, so the data must be loaded first.
 */
#include "ui/widgets/UIRank.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerProfileData.h"
#include "data/user/RankDB.h"
#include "engine/core/Json.h"
#include "ui/localization/Utils.h"
#include "ui/widgets/TemplatePart.h"
#include "ui/widgets/UIOstrelLabel.h"
#include "ui/widgets/UIOstrelSprite.h"

namespace Module::UI {

void UIRank::Deserialize(const engine::Json& data) {
    spritePath = engine::JsonValue(data, "sprite", spritePath);
    numberPath = engine::JsonValue(data, "no", numberPath);
}

void UIRank::OnCreate() {
    if (!sprite) {
        sprite = FindTemplatePart<UIOstrelSprite>(GetSceneObject(), spritePath);
    }
    if (!no) {
        no = FindTemplatePart<UIOstrelLabel>(GetSceneObject(), numberPath);
    }
}

void UIRank::Show() {
    Show(PlayerDB::User().rank);
}

void UIRank::Show(int rank) {
    std::string spriteName;
    if (!User::RankDB::Instance().TryGetRankSprite(rank, spriteName)) {
        // Zero scale hides the badge without deactivating its object; the picture and number keep
        // their earlier content.
        GetTransform().SetLocalScale(engine::Vector3::Zero());
        return;
    }
    if (sprite) {
        Utils::SetAndSnap(*sprite, spriteName);
    }
    if (no) {
        no->SetText(rank);
    }
    // A badge hidden by an unknown rank shows again for a known one.
    GetTransform().SetLocalScale(engine::Vector3::One());
    // The overload taking a sprite name restores only the scale, so an inactive object stays
    // inactive there.
    GetSceneObject().SetActive(true);
}

// Takes the picture's name as given, without asking the rank table, so it never hides the badge.
void UIRank::Show(const std::string& spriteName, int num) {
    if (sprite) {
        Utils::SetAndSnap(*sprite, spriteName);
    }
    if (no) {
        no->SetText(num);
    }
    GetTransform().SetLocalScale(engine::Vector3::One());
}

} // namespace Module::UI
