#pragma once

#include "data/records/AdPlacement.h"

namespace Module::Core {

// Marked by the advert service while its advert is on screen, and told when the advert could not be shown.
class IAdShowListener {
public:
    virtual ~IAdShowListener() = default;

    virtual bool AdShowing() const = 0;
    virtual void SetAdShowing(bool showing) = 0;
    virtual void OnAdFailToShow(AdPlacement placement) = 0;
};

} // namespace Module::Core
