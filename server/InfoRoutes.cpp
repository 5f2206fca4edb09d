/*
 * Registers the routes that tell the game about the backend: the enciphered metadata, the current
 * time and a few fixed pages. The metadata is put together for each call from the store and the
 * caller's operations, while the pages are read once, when AddInfoRoutes runs, and then served
 * from memory.
 */
#include "engine/core/Json.h"
#include "server/BackendServer.h"
#include "server/Refusal.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace backend {

namespace {

// The fields of the defaults and multipliers, in the order the game declares them.
constexpr const char* DefaultFields[] = {"default_g",      "default_cr",     "default_c", "default_g_g",
                                         "default_g_cr",   "default_g_c",    "ad_gold",   "ad_credit",
                                         "ad_cash",        "fuel_min",       "fuel_max",  "fuel_interval1",
                                         "fuel_interval2", "fuel_interval3", "fuel_g"};
// Like the defaults, each name is both a key in the store's metadata and the key in the answer, so
// a name added here needs a stored value.
constexpr const char* MultiplierFields[] = {"vs_od", "vs_od_g", "c_od", "c_od_g", "ev_od", "ev_od_g"};

std::string ReadPage(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // The input stream is tested after the copy, so a file that could not be opened is reported
    // instead of served as an empty page.
    if (!in) {
        throw std::runtime_error("cannot read the page " + file.string());
    }
    return text.str();
}

engine::Json Fields(const std::map<std::string, std::int64_t>& values, const auto& names) {
    engine::Json fields = engine::Json::object();
    for (const char* name : names) {
        // at() throws when the store lacks a value, which fails the whole call rather than sending
        // incomplete metadata.
        fields[name] = values.at(name);
    }
    return fields;
}

Answer Metadata(BackendService& service, Call& call) {
    const auto values = service.Store().Metadata();
    const std::int64_t latest = values.at("latest_verint");
    engine::Json operations = engine::Json::array();
    for (const UserOperation& row : service.Store().OperationsFor(call.caller)) {
        operations.push_back({{"id", row.uid},
                              {"sid", row.sid},
                              {"gid", row.gid},
                              {"mail", row.mail},
                              {"op", row.op},
                              {"ver", row.ver}});
    }
    // "up" tells the client to update. With latest_verint 120, a client sending 119 gets true and
    // one sending 120 false; a missing verint counts as 0 and gets true. A latest_verint of 0
    // turns the notice off.
    const engine::Json meta = {{"up", latest > 0 && call.fields.Number("verint", 0) < latest},
                               {"d", Fields(values, DefaultFields)},
                               {"m", Fields(values, MultiplierFields)},
                               {"m_us", operations}};
    const auto sealed = service.Encrypt(meta.dump());
    if (!sealed) {
        throw std::runtime_error("the metadata could not be enciphered");
    }
    return {200, *sealed};
}

void AddPage(BackendServer& server, const char* path, const char* file, const char* type) {
    const std::string text = ReadPage(server.ContentFolder() / file);
    // The handler holds its own copy of the text, so a changed file shows only after a restart.
    // The type is kept as a bare pointer and must outlive the server, as the string literals below
    // do.
    server.Add("GET", path, BackendServer::Access::Public, [text, type](Call&) { return Answer{200, text, type}; });
}

} // namespace

void AddInfoRoutes(BackendServer& server) {
    // The metadata handler keeps a reference to this service, which must live as long as the
    // routes.
    BackendService& service = server.Service();
    server.Add("GET", "/Prod/meta_data_v10.php", BackendServer::Access::Token,
               [&service](Call& call) { return Metadata(service, call); });
    server.Add("GET", "/Prod/get_utc_time.php", BackendServer::Access::Public, [](Call& call) {
        return Answer{200, std::to_string(call.now)};
    });
    AddPage(server, "/changes.txt", "changes.txt", "text/plain; charset=utf-8");
    AddPage(server, "/connection_check.html", "connection_check.html", "text/html");
    AddPage(server, "/success.html", "success.html", "text/html");
}

} // namespace backend
