/*
 * Reads and writes the settings JSON through PrivateFile. Load insists on an object with a
 * passphrase, then lays the optional limits over the defaults. Write stores the passphrase alone,
 * so a file it made runs on the default limits until someone adds a "limits" object.
 */
#include "server/BackendConfig.h"

#include "engine/core/Json.h"
#include "server/PrivateFile.h"

#include <stdexcept>

namespace backend {

namespace {

// Each field's present value is passed as the fallback, so a key left out keeps its default:
// {"logSeconds": 60} changes that one and leaves requestsPerMinute at 120.
void ReadLimits(const engine::Json& data, BackendLimits& limits) {
    limits.requestsPerMinute = engine::JsonValue(data, "requestsPerMinute", limits.requestsPerMinute);
    limits.transfersPerMinute = engine::JsonValue(data, "transfersPerMinute", limits.transfersPerMinute);
    limits.manualReportSeconds = engine::JsonValue(data, "manualReportSeconds", limits.manualReportSeconds);
    limits.logSeconds = engine::JsonValue(data, "logSeconds", limits.logSeconds);
    limits.tokensPerMinute = engine::JsonValue(data, "tokensPerMinute", limits.tokensPerMinute);
    limits.accountsPerHour = engine::JsonValue(data, "accountsPerHour", limits.accountsPerHour);
}

} // namespace

BackendConfig BackendConfig::Load(const std::filesystem::path& file) {
    const auto data = engine::ParseJson(PrivateFile::Read(file));
    if (!data || !data->is_object()) {
        throw std::runtime_error(file.string() + " is not a JSON object");
    }
    BackendConfig config;
    // A missing passphrase reads as an empty string, so the one check below covers both cases.
    config.passphrase = engine::JsonValue(*data, "passphrase", std::string());
    if (config.passphrase.empty()) {
        throw std::runtime_error(file.string() + " has no \"passphrase\": set the payload cipher's passphrase");
    }
    if (const auto limits = data->find("limits"); limits != data->end()) {
        ReadLimits(*limits, config.limits);
    }
    return config;
}

void BackendConfig::Write(const std::filesystem::path& file, const std::string& passphrase) {
    PrivateFile::Write(file, engine::Json{{"passphrase", passphrase}}.dump(2) + "\n");
}

} // namespace backend
