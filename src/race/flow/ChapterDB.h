#pragma once

#include "foundation/resources/Resource.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Module::Chapters {

class Chapter;
class ChapterVariant;

// The track database (content/settings/ChapterDB.json): every track variant, each named by its track and id, the
// versus rotation by variant id, and the tracks playable in each game type.
class ChapterDB : public OstrelLib::ResourceSingleton::Resource<ChapterDB> {
public:
    static constexpr const char* assetName = "ChapterDB";

    ChapterDB();
    ~ChapterDB() override;

    // The tracks the variants belong to by their file names, each loaded once.
    std::map<std::string, std::unique_ptr<Chapter>> chapters;
    std::vector<const ChapterVariant*> variants;
    // The versus rotation, in order.
    std::vector<const ChapterVariant*> vsChapters;
    // Game type id to the tracks playable in it, each once, in the order of their first variants.
    std::map<int, std::vector<const Chapter*>> chaptersByGameType;

    // The first variant with the id; null when none has it.
    static const ChapterVariant* GetChapterVariantById(int id);
    // The tracks playable in the game type; null when none is.
    static const std::vector<const Chapter*>* GetChaptersByGameType(int gameTypeInd);
    // The next variant of the versus rotation: the one after the player's saved index, or the first when that
    // index is outside the rotation; the new index is kept in the player's data (saved with the next save). Null,
    // logged, when the rotation is empty.
    static const ChapterVariant* GetNextVsChapter();

    bool Deserialize(const engine::Json& data) override;

protected:
    void OnInitialize() override;

private:
    // The variant of the named track with the id; the track is loaded on first use. Null, logged, when either is
    // missing.
    const ChapterVariant* FindVariant(const std::string& track, int id);
    const ChapterVariant* FindListedVariant(int id) const;
    void BuildChaptersByGameType();
};

} // namespace Module::Chapters
