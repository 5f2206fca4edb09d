/*
 * Picks the better of two results and swaps sprites without losing control of their scale.
 */
#include "ui/localization/Utils.h"

#include "engine/core/Transform.h"
#include "ui/widgets/UIOstrelSprite.h"

#include <algorithm>
#include <utility>

int Utils::GetMaxScore(ScoreType scoreType, int sc1, int sc2) {
    // With sc2 absent sc1 wins, even if it is 0 too. For Rank, 0 and 5 give 5, while 3 and 5 give
    // 3.
    if (sc1 == sc2 || sc2 == 0) {
        return sc1;
    }
    if (sc1 == 0) {
        return sc2;
    }
    return scoreType == ScoreType::Drift ? std::max(sc1, sc2) : std::min(sc1, sc2);
}

void Utils::SetAndSnap(UIOstrelSprite& sprite, std::string spriteName) {
    engine::Transform& transform = sprite.GetTransform();
    // Read before the snap and put back after it, so the snap cannot alter the object's scale.
    const engine::Vector3 scale = transform.LocalScale();
    sprite.SetSpriteName(std::move(spriteName));
    sprite.MakePixelPerfect();
    transform.SetLocalScale(scale);
}

void Utils::SetAndSnap(UIOstrelSprite& sprite, std::string spriteName, float size) {
    sprite.SetSpriteName(std::move(spriteName));
    sprite.MakePixelPerfect();
    sprite.GetTransform().SetLocalScale({size, size, size});
}
