#pragma once

namespace Module::Online {

// Hears the insufficient-funds offers menu it opened.
class IOfferListener {
public:
    virtual ~IOfferListener() = default;
    virtual void OnOfferShown() = 0;
    virtual void OnOfferClosed(bool purchased) = 0;
};

} // namespace Module::Online
