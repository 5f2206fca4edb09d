/*
 * Downloads the text sheet into the data folder and writes rebuilt language tables back to their
 * asset files. Download() checks the configured address, sends a size-limited request under a
 * timeout and replaces the sheet's file only with a complete, non-empty answer. SaveTables() works
 * in two passes over one list of path pairs: Stage() writes the new texts beside their targets and
 * fills the list, then PutInPlace() renames them. The manager's import calls the two in that
 * order, reading the sheet in between.
 */
#include "ui/localization/LocalizationUpdate.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/net/Http.h"
#include "engine/resources/Content.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"
#include "engine/tasks/Awaiters.h"
#include "engine/tasks/CancellationToken.h"
#include "ui/localization/LanguageData.h"

namespace Module::Localization {

namespace {

constexpr std::string_view SecureScheme = "https://";

// How a transfer ended, named as the log reports it; empty when it succeeded.
std::string FailureName(const engine::HttpResponse& response) {
    switch (response.error) {
    case engine::HttpTransportError::None:
        // A transfer without a transport error can still carry an HTTP failure: if Ok() is false
        // for status 404, the name is "ProtocolError (404)".
        return response.Ok() ? std::string() : "ProtocolError (" + std::to_string(response.statusCode) + ")";
    case engine::HttpTransportError::Timeout:
    case engine::HttpTransportError::Ssl:
    case engine::HttpTransportError::Connection:
    case engine::HttpTransportError::Cancelled:
        return "ConnectionError (" + response.errorText + ")";
    case engine::HttpTransportError::TooLarge:
    case engine::HttpTransportError::Other:
        break;
    }
    return "DataProcessingError (" + response.errorText + ")";
}

bool WriteText(const std::filesystem::path& file, const std::string& text) {
    const engine::WriteResult written =
        engine::AtomicFile::Write(file, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    if (!written.Succeeded()) {
        engine::Log::Error("Localization: {} could not be written: {}", file.string(), written.message);
    }
    return written.Succeeded();
}

// A table's new text waits beside its file under this suffix until every table is written.
constexpr const char* StagedSuffix = ".import";

using StagedFiles = std::vector<std::pair<std::filesystem::path, std::filesystem::path>>;

void RemoveStaged(const StagedFiles& staged) {
    for (const auto& [beside, target] : staged) {
        // The error code overload keeps remove() from throwing. A staged file that is already
        // gone, for example because it was renamed into place, does not count as an error.
        std::error_code ignored;
        std::filesystem::remove(beside, ignored);
    }
}

// Writes each table's new text beside its file; false (logged) at the first that cannot be written.
bool Stage(const std::vector<LanguageData*>& tables, StagedFiles& staged) {
    for (const LanguageData* table : tables) {
        // The import passes null for a sheet column without a table asset; there is nothing to
        // write for it.
        if (table == nullptr) {
            continue;
        }
        const auto file = engine::Content::FindAsset(table->Language());
        if (!file) {
            engine::Log::Error("Localization: the file of the {} table is not found under content/", table->Language());
            return false;
        }
        std::filesystem::path beside = *file;
        // += appends to the file name without a separator, so "name.ext" becomes "name.ext.import"
        // in the same folder, which keeps the later rename within one file system.
        beside += StagedSuffix;
        // With the replace handler, bytes that are not valid UTF-8 become the replacement
        // character; the default handler would throw in the middle of staging.
        if (!WriteText(beside, table->Serialize().dump(2, ' ', false, engine::Json::error_handler_t::replace) + "\n")) {
            return false;
        }
        // Recorded only once written, so the list given to PutInPlace() holds no file whose write
        // failed.
        staged.emplace_back(std::move(beside), *file);
    }
    return true;
}

// Renames every staged file over its table; false (logged) when one cannot be (a rename within a folder, so only a
// file system gone wrong refuses it), the files not yet replaced then keeping their tables.
bool PutInPlace(const StagedFiles& staged) {
    for (const auto& [beside, target] : staged) {
        std::error_code error;
        std::filesystem::rename(beside, target, error);
        if (error) {
            engine::Log::Error("Localization: {} could not replace {}: {}", beside.string(), target.string(),
                               error.message());
            // The whole list can be passed: files renamed earlier in the loop no longer exist
            // under their staged name, so only the remaining ones are deleted.
            RemoveStaged(staged);
            return false;
        }
    }
    return true;
}

} // namespace

std::filesystem::path LocalizationUpdate::path() {
    return engine::DataFolder::Shared().Path() / FileName;
}

engine::Task<LocalizationUpdate::Outcome> LocalizationUpdate::Download() {
    co_await engine::NextFrame();
    const LocalizationUpdate& settings = Instance();
    if (!settings.exportUrl.starts_with(SecureScheme)) {
        engine::Log::Error("Localization: the export address \"{}\" is not an https address; nothing downloaded",
                           settings.exportUrl);
        co_return Outcome::Failed;
    }
    // Lives in the coroutine's frame, so it stays valid while Send() is awaited with its token.
    engine::CancellationTokenSource timeout;
    timeout.CancelAfter(TimeoutSeconds);
    engine::HttpRequest request;
    request.url = settings.exportUrl;
    request.httpsOnly = true;
    request.maxBodyBytes = settings.maximumBytes;
    engine::Log::Info("Localization indiriliyor ... {}", request.url);
    const engine::HttpResponse response = co_await engine::Http::Send(std::move(request), timeout.Token());
    // Asked before the response is looked at: a cancelled transfer would otherwise be named a
    // ConnectionError and returned as Failed, and ImportFromSheet() goes on to read the sheet
    // after Failed but not after TimedOut.
    if (timeout.IsCancellationRequested()) {
        engine::Log::Error("Localization: the download took longer than {} s and was cancelled", TimeoutSeconds);
        co_return Outcome::TimedOut;
    }
    if (const std::string failure = FailureName(response); !failure.empty()) {
        engine::Log::Error("Dosya indirilemedi, hata : {}", failure);
        co_return Outcome::Failed;
    }
    const std::string text = response.Text();
    // Checked before writing, so an empty answer does not replace a sheet downloaded earlier.
    if (text.empty()) {
        engine::Log::Error("Dosya bos");
        co_return Outcome::Failed;
    }
    if (!WriteText(path(), text)) {
        co_return Outcome::Failed;
    }
    engine::Log::Info("Localization indirildi");
    co_return Outcome::Saved;
}

bool LocalizationUpdate::SaveTables(const std::vector<LanguageData*>& tables) {
    StagedFiles staged;
    // No target has been touched when staging fails, so deleting the staged files is enough to
    // undo it.
    if (!Stage(tables, staged)) {
        RemoveStaged(staged);
        return false;
    }
    return PutInPlace(staged);
}

bool LocalizationUpdate::Deserialize(const engine::Json& json) {
    // The current values serve as the defaults, so the 8 MiB limit holds unless the asset sets
    // another.
    exportUrl = engine::JsonValue(json, "exportUrl", exportUrl);
    maximumBytes = engine::JsonValue(json, "maximumBytes", maximumBytes);
    return true;
}

} // namespace Module::Localization
