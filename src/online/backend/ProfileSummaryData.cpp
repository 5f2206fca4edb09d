/*
 * Reads a ProfileSummaryData from JSON through CloudJson::Read.
 */
#include "online/backend/ProfileSummaryData.h"

#include "online/backend/CloudJson.h"

void from_json(const engine::Json& json, ProfileSummaryData& record) {
    CloudJson::Read(json, record);
}
