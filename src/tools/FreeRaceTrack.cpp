/*
 * Settles which track a free race uses: a given name is checked against the race type, and an
 * empty name takes the first track offering it. Both ways compare by the id in the race type's
 * settings asset, so that asset is loaded first.
 */
#include "tools/FreeRaceTrack.h"

#include "race/flow/Chapter.h"
#include "race/flow/ChapterDB.h"
#include "race/types/GameType.h"

#include <algorithm>

namespace Module::Cars {

namespace {

bool Offers(const Chapters::Chapter& chapter, int gameTypeId) {
    return std::find(chapter.playableModes.begin(), chapter.playableModes.end(), gameTypeId) !=
           chapter.playableModes.end();
}

// The track list's name of the first track that offers the game type; empty when none does.
std::string FirstTrackOffering(int gameTypeId) {
    const std::vector<const Chapters::Chapter*>* offering = Chapters::ChapterDB::GetChaptersByGameType(gameTypeId);
    if (offering == nullptr || offering->empty()) {
        return {};
    }
    // The list by game type holds chapters without their track names, so the name is found by
    // comparing chapter pointers.
    for (const auto& [name, chapter] : Chapters::ChapterDB::Instance().chapters) {
        if (chapter.get() == offering->front()) {
            return name;
        }
    }
    return {};
}

} // namespace

bool FreeRaceTrack(RaceTypeKind type, const std::string& named, std::string& track, std::string& error) {
    const Core::GameType* asset = LoadRaceType(type);
    if (asset == nullptr) {
        error = "the race type's settings asset is missing";
        return false;
    }
    if (named.empty()) {
        // A failure here leaves the track empty, while the named path writes it only after both
        // checks pass.
        track = FirstTrackOffering(asset->id);
        if (track.empty()) {
            error = "no track offers the race type " + std::to_string(asset->id);
        }
        return !track.empty();
    }
    const std::unique_ptr<Chapters::Chapter> chapter = Chapters::Chapter::Load(named);
    if (!chapter) {
        error = "the track '" + named + "' has no track data";
        return false;
    }
    if (!Offers(*chapter, asset->id)) {
        error = "the track '" + named + "' does not offer that race type";
        return false;
    }
    track = named;
    return true;
}

} // namespace Module::Cars
