/*
 * Builds store offers and times them against the game clock. An offer holds its product's id
 * rather than a pointer, so each validity check or product lookup asks the current store service
 * again. Expiry and validity are separate questions: IsValid does not look at the clock.
 */
#include "data/records/TimedOffer.h"

#include "data/records/CarBundleProduct.h"
#include "data/records/CarProduct.h"
#include "data/records/RecordIo.h"
#include "data/services/StoreServices.h"
#include "foundation/time/UTCTime.h"

#include <algorithm>

TimedOffer TimedOffer::Create(Sku& product) {
    constexpr std::int32_t defaultTimeLimit = 86400;
    if (product.timeLimit == 0) {
        // Written back to the product, so its later offers run a day as well. Created at 1000,
        // such an offer expires at 87400.
        product.timeLimit = defaultTimeLimit;
    }
    TimedOffer offer{product.id, 0, UTCTime::Time() + product.timeLimit, true};
    if (const auto* car = dynamic_cast<const CarProduct*>(&product)) {
        offer.dataId = car->carId;
    } else if (const auto* bundle = dynamic_cast<const CarBundleProduct*>(&product)) {
        offer.dataId = static_cast<std::int32_t>(bundle->GetCarGroup());
    }
    return offer;
}

bool TimedOffer::IsExpired() const {
    return UTCTime::Time() >= expires;
}

bool TimedOffer::IsVeryExpired() const {
    constexpr int veryExpiredSeconds = 7200;
    return UTCTime::IsPassTime(expires, veryExpiredSeconds);
}

std::int64_t TimedOffer::GetTimeLeft() const {
    // Goes negative once the offer has ended.
    return expires - UTCTime::Time();
}

bool TimedOffer::IsValid() const {
    // Turns away Empty(), with its blank id and end of -1, before the catalogue is asked.
    if (id.empty() || expires <= 0) {
        return false;
    }
    const Sku* product = GetSku();
    return product != nullptr && product->CanOffer();
}

void TimedOffer::AddExtraTime(std::int64_t seconds) {
    // Never shortens an offer: with 500 s left, 300 changes nothing, while 900 moves the end to
    // 900 s from now.
    expires = std::max(expires, UTCTime::Time() + seconds);
}

void TimedOffer::PrepareOfferToShow(std::int64_t extraTime) {
    if (extraTime > 0) {
        AddExtraTime(extraTime);
    }
    highlight = true;
}

Sku* TimedOffer::GetSku() const {
    return StoreServices::Current().GetSku(id);
}

Sku* TimedOffer::GetSku(SkuType kind) const {
    return StoreServices::Current().GetSku(id, kind);
}

void to_json(engine::Json& json, const TimedOffer& record) {
    RecordIo::Write(json, record);
}

void from_json(const engine::Json& json, TimedOffer& record) {
    RecordIo::Read(json, record);
}
