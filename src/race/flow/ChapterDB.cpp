/*
 * Turns the track database's JSON into lookups of track variants by id, by versus rotation and by
 * game type. Deserialize loads each named track as its variants come up, then resolves the
 * rotation; OnInitialize groups the tracks by game type afterwards. The track map owns the tracks
 * and, through them, the variants, while the lists hold bare pointers that last no longer than the
 * map's entries.
 */
#include "race/flow/ChapterDB.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerGameData.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "race/flow/Chapter.h"
#include "race/flow/ChapterVariant.h"

#include <algorithm>

namespace Module::Chapters {

ChapterDB::ChapterDB() = default;
ChapterDB::~ChapterDB() = default;

// The variant list is filled first because the rotation ids are looked up in it. Entries that
// resolve to nothing are dropped and the result is still true.
bool ChapterDB::Deserialize(const engine::Json& data) {
    chapters.clear();
    variants.clear();
    vsChapters.clear();
    if (const auto listed = data.find("variants"); listed != data.end() && listed->is_array()) {
        for (const engine::Json& entry : *listed) {
            const ChapterVariant* variant =
                FindVariant(engine::JsonValue(entry, "track", std::string()), engine::JsonValue(entry, "id", -1));
            if (variant) {
                variants.push_back(variant);
            }
        }
    }
    for (const int id : engine::JsonValue(data, "vsChapters", std::vector<int>{})) {
        if (const ChapterVariant* variant = FindListedVariant(id)) {
            vsChapters.push_back(variant);
        } else {
            engine::Log::Error("ChapterDB: the versus rotation names the variant {}, which the list has not", id);
        }
    }
    return true;
}

const ChapterVariant* ChapterDB::FindVariant(const std::string& track, int id) {
    // Indexing adds an empty slot for a new name, and the load fills it through the reference. A
    // failed load leaves it null, so the next entry naming that track tries again.
    std::unique_ptr<Chapter>& chapter = chapters[track];
    if (!chapter) {
        chapter = Chapter::Load(track);
    }
    if (!chapter) {
        return nullptr;
    }
    const ChapterVariant* variant = chapter->GetVariantById(id);
    if (!variant) {
        engine::Log::Error("ChapterDB: the track \"{}\" has no variant {}", track, id);
    }
    return variant;
}

const ChapterVariant* ChapterDB::FindListedVariant(int id) const {
    const auto found = std::find_if(variants.begin(), variants.end(),
                                    [id](const ChapterVariant* variant) { return variant->id == id; });
    return found != variants.end() ? *found : nullptr;
}

void ChapterDB::OnInitialize() {
    Resource::OnInitialize();
    BuildChaptersByGameType();
}

void ChapterDB::BuildChaptersByGameType() {
    chaptersByGameType.clear();
    for (const ChapterVariant* variant : variants) {
        const Chapter* chapter = variant->main;
        if (!chapter) {
            continue;
        }
        for (const int gameType : chapter->playableModes) {
            std::vector<const Chapter*>& listed = chaptersByGameType[gameType];
            // Two listed variants of one track, say sunny and rainy, both arrive here with the
            // same pointer; the search keeps the second from adding it twice.
            if (std::find(listed.begin(), listed.end(), chapter) == listed.end()) {
                listed.push_back(chapter);
            }
        }
    }
}

const ChapterVariant* ChapterDB::GetChapterVariantById(int id) {
    return Instance().FindListedVariant(id);
}

const std::vector<const Chapter*>* ChapterDB::GetChaptersByGameType(int gameTypeInd) {
    ChapterDB& db = Instance();
    if (db.chaptersByGameType.empty()) {
        db.BuildChaptersByGameType();
    }
    const auto found = db.chaptersByGameType.find(gameTypeInd);
    return found != db.chaptersByGameType.end() ? &found->second : nullptr;
}

const ChapterVariant* ChapterDB::GetNextVsChapter() {
    const std::vector<const ChapterVariant*>& rotation = Instance().vsChapters;
    if (rotation.empty()) {
        engine::Log::Error("ChapterDB: the versus rotation is empty; there is no next versus track");
        return nullptr;
    }
    // Held by reference, so the assignment below changes the player's data itself.
    std::int32_t& last = PlayerDB::Games().lastVsChapterIndex;
    // Past the end, or a saved index outside the rotation, starts it again from the first track.
    const std::int64_t next = static_cast<std::int64_t>(last) + 1;
    // With three tracks, a saved 1 gives 2, a saved 2 wraps to 0 and a saved -1 gives 0. The
    // 64-bit sum keeps the largest 32-bit index from overflowing.
    last = next >= 0 && next < static_cast<std::int64_t>(rotation.size()) ? static_cast<std::int32_t>(next) : 0;
    return rotation[static_cast<std::size_t>(last)];
}

} // namespace Module::Chapters
