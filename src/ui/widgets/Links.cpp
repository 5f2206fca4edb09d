/*
 * Builds the addresses the game sends the player to and passes them to the browser, either
 * directly or after a confirmation dialog. The builders read LinkSettings and return an empty
 * string when the base they need is not set. That empty string travels on to OpenURL, where it
 * ends as a logged warning.
 */
#include "ui/widgets/Links.h"

#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "ui/localization/Manager.h"
#include "ui/overlays/ConfirmationDialog.h"
#include "ui/widgets/LinkSettings.h"

namespace Module::UI {

namespace {

std::string PublisherPage(const char* path) {
    const std::string& base = LinkSettings::Instance().publisherUrl;
    if (base.empty()) {
        return {};
    }
    // The base has no trailing slash and the path starts with one, so plain joining is enough:
    // "/privacy?l=" with a language of "en" ends in "/privacy?l=en".
    return base + path + Localization::Manager::Language();
}

} // namespace

std::string Links::PrivacyUrl() {
    return PublisherPage(PrivacyPath);
}

std::string Links::TermsUrl() {
    return PublisherPage(TermsPath);
}

std::string Links::StorePageUrl() {
    const std::string& page = LinkSettings::Instance().storePage;
    return page.empty() ? std::string() : page + LinkSettings::PackageId();
}

void Links::OpenURL(const std::string& url) {
    if (url.empty()) {
        engine::Log::Warning("No address to open: the publisher's address is not set");
        return;
    }
    engine::Application::OpenURL(url);
}

void Links::AskOpenURL(const std::string& url) {
    static const int openTag = 0;
    Callback<> open;
    // The address is copied into the callback because the click comes after this call has
    // returned. The static tag gives the callback a key whose address stays valid just as long.
    open.Add(&openTag, [url] { OpenURL(url); });
    ConfirmationDialog::Create("Dialog.Title.Info", "Dialog.Msg.OpenUrl")
        .SetPositiveButton("Button.CONFIRM", open)
        .SetNegativeButton("Button.CANCEL")
        .Display();
}

} // namespace Module::UI
