#include "data/records/VehicleData.h"

VehicleData::VehicleData(std::int32_t id, std::uint8_t livery)
    : id(id), parts(PartCount, BodyPartData{100, 0}), currentLivery(livery), liveries{livery}, isNew(true) {}
