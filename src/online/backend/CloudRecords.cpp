/*
 * Fills the backend's records from parsed JSON and picks one player's queued operations out of the
 * metadata answer. Each from_json passes its record to CloudJson::Read, which visits the keys
 * listed in the record's Fields, so a new field needs adding there and not here.
 */
#include "online/backend/CloudRecords.h"

#include "online/backend/CloudJson.h"

#include <algorithm>

void from_json(const engine::Json& json, CloudSyncRemoteData& record) {
    CloudJson::Read(json, record);
}
void from_json(const engine::Json& json, CloudDeletedProfile& record) {
    CloudJson::Read(json, record);
}
void from_json(const engine::Json& json, CloudDefaultMetaData& record) {
    CloudJson::Read(json, record);
}
void from_json(const engine::Json& json, CloudModMultipliers& record) {
    CloudJson::Read(json, record);
}
void from_json(const engine::Json& json, CloudModifyUser& record) {
    CloudJson::Read(json, record);
}
void from_json(const engine::Json& json, CloudServerMetaData& record) {
    CloudJson::Read(json, record);
}

bool CloudServerMetaData::TryGetModificationsForUser(const std::string& serviceId, const std::string& gmsId,
                                                     std::int64_t remoteId,
                                                     std::vector<std::pair<std::int32_t, std::int32_t>>& operations,
                                                     std::string& email) const {
    // Both outputs are emptied first, so a call that matches no row leaves nothing from an earlier
    // one.
    operations.clear();
    email.clear();
    bool matched = false;
    for (const CloudModifyUser& row : m_us) {
        // Blank ids and a zero id match nobody; without these guards a player with no service id
        // would match every row whose sid is blank.
        const bool forPlayer = (!row.sid.empty() && row.sid == serviceId) || (!row.gid.empty() && row.gid == gmsId) ||
                               (row.id != 0 && row.id == remoteId);
        if (!forPlayer) {
            continue;
        }
        matched = true;
        if (!row.mail.empty()) {
            email = row.mail;
        }
        const bool known = std::any_of(operations.begin(), operations.end(),
                                       [&](const auto& operation) { return operation.first == row.op; });
        // Rows (op 3, ver 1), (op 5, ver 2), (op 3, ver 4) give {3,1}, {5,2}: the later op 3 is
        // dropped, though its mail still counts.
        if (!known) {
            operations.emplace_back(row.op, row.ver);
        }
    }
    return matched;
}
