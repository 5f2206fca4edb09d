#pragma once

#include <string>

namespace Module::UI {

// The publisher's privacy policy and terms of use in the player's language, and the question asked before the game
// hands an address to the browser.
class Links {
public:
    static constexpr const char* PrivacyPath = "/privacy?l=";
    static constexpr const char* TermsPath = "/terms?l=";

    // The publisher's base address (a setting) with the path and the current language code.
    static std::string PrivacyUrl();
    static std::string TermsUrl();
    // The game's page in the store (a secure address, never a store app's own scheme); empty when not set.
    static std::string StorePageUrl();
    // A confirmation dialog whose confirm button opens the address in the browser.
    static void AskOpenURL(const std::string& url);
    // Opens the address in the browser (only http, https and mailto addresses are opened).
    static void OpenURL(const std::string& url);
};

} // namespace Module::UI
