#pragma once

#include "engine/tasks/Task.h"
#include "foundation/resources/Resource.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace Module::Localization {

class LanguageData;

// The developer tool that fetches the shared spreadsheet of all texts as comma-separated values into the data
// folder, where the manager's import reads it. The export address is developer configuration (the asset
// "LocalizationUpdate"); only https addresses are used and the download is capped. The game never runs it.
class LocalizationUpdate : public OstrelLib::ResourceSingleton::Resource<LocalizationUpdate> {
public:
    static constexpr const char* assetName = "LocalizationUpdate";
    static constexpr const char* FileName = "Localization.csv";
    static constexpr float TimeoutSeconds = 4;
    static constexpr std::size_t DefaultMaximumBytes = 8 * 1024 * 1024;

    enum class Outcome { Saved, Failed, TimedOut };

    // The spreadsheet service's export address of the sheet in comma-separated form ("...?format=csv").
    std::string exportUrl;
    // A larger answer is refused, so a wrong address cannot fill the disk.
    std::size_t maximumBytes = DefaultMaximumBytes;

    // The sheet's file in the data folder.
    static std::filesystem::path path();
    // Downloads the sheet into `path`. A failed or empty download is logged and leaves the file as it was; a
    // download that takes longer than TimeoutSeconds is cancelled.
    static engine::Task<Outcome> Download();
    // Writes rebuilt tables back to their files in content/, the asset editor's save step. All or none: every table
    // is written beside its file first and only then put in its place, so a failed write (logged) changes no file.
    static bool SaveTables(const std::vector<LanguageData*>& tables);

    bool Deserialize(const engine::Json& json) override;
};

} // namespace Module::Localization
