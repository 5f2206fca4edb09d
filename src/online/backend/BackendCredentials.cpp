/*
 * Supplies the tokens for backend requests, and obtains the device and account credentials behind
 * them. Install hooks Token into RequestUtil; Token hands out the held token or has NewToken ask
 * for one, which goes through DeviceForm and EnsureDevice to the stored device file or, without
 * one, to the backend. SignIn sets the account the next token is asked for. NewAccount uses the
 * same device credentials but only returns the account, so the caller has to pass it to SignIn.
 */
#include "online/backend/BackendCredentials.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"
#include "engine/tasks/Awaiters.h"
#include "foundation/net/RequestUtil.h"
#include "online/backend/OstrelCloud.h"

namespace Module::Online {

namespace {

using OstrelLib::Utils::RequestUtil;

// The account signed in and its token, shared by all callers and held in memory only; the device's
// credentials are read from their file instead.
struct Held {
    std::optional<std::string> token;
    std::string gsId;
    std::string accountSecret;
    // A token request is running; other callers wait for its token.
    bool asking = false;
};
Held held;
[[maybe_unused]] const bool heldResetRegistered = engine::StaticState::AddReset([] { held = Held{}; });

// The text of a JSON answer's member; empty when the answer holds none.
std::string Member(const std::string& answer, const char* name) {
    // An answer that does not parse gives the same empty text as a missing member, so callers need
    // a single emptiness check.
    const std::optional<engine::Json> json = engine::ParseJson(answer);
    return json ? engine::JsonValue(*json, name, std::string()) : std::string();
}

} // namespace

void BackendCredentials::Install() {
    RequestUtil::InstallAuthorizer([](const std::string& path, bool renew) -> engine::Task<std::optional<std::string>> {
        // No value tells RequestUtil that the path takes no token; a failed token request gives
        // the same result.
        if (!NeedsToken(path)) {
            co_return std::nullopt;
        }
        co_return co_await Token(renew);
    });
}

bool BackendCredentials::NeedsToken(const std::string& path) {
    // A prefix test: "/Prod/x" matches, while "/Prod" without the closing slash does not. TimePath
    // is left out even when it lies under one of the folders.
    const auto under = [&](std::string_view folder) { return path.compare(0, folder.size(), folder) == 0; };
    return (under("/Prod/") || under("/dev/")) && path != TimePath;
}

void BackendCredentials::SignIn(std::string gsId, std::string accountSecret) {
    held.gsId = std::move(gsId);
    held.accountSecret = std::move(accountSecret);
    // The old token belongs to the previous account. Dropping it makes the next call of Token ask
    // for one with the new credentials.
    held.token.reset();
}

void BackendCredentials::SignOut() {
    // With an empty gsId, NewToken leaves the account fields out and asks for a token with the
    // device's credentials alone.
    SignIn("", "");
}

std::optional<BackendCredentials::Device> BackendCredentials::LoadDevice() {
    const auto file = engine::DataFolder::Shared().PathOf(DeviceFile);
    const std::optional<engine::Bytes> bytes = file ? engine::AtomicFile::Read(*file) : std::nullopt;
    // A missing file is the normal first start and passes without a warning, unlike a file with an
    // empty or absent member below.
    if (!bytes) {
        return std::nullopt;
    }
    const std::string text(bytes->begin(), bytes->end());
    Device device{Member(text, "device"), Member(text, "secret")};
    if (device.id.empty() || device.secret.empty()) {
        engine::Log::Warning("{} does not hold the device's credentials; the backend is asked for new ones",
                             DeviceFile);
        return std::nullopt;
    }
    return device;
}

bool BackendCredentials::StoreDevice(const Device& device) {
    const auto file = engine::DataFolder::Shared().PathOf(DeviceFile);
    const std::string text = engine::Json{{"device", device.id}, {"secret", device.secret}}.dump();
    // The temporary file of an atomic write is made readable by the user alone, and the rename keeps that.
    const engine::WriteResult written =
        engine::AtomicFile::Write(*file, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    if (!written.Succeeded()) {
        engine::Log::Error("The device's backend credentials could not be kept: {}", written.message);
    }
    return written.Succeeded();
}

engine::Task<std::optional<BackendCredentials::Device>> BackendCredentials::EnsureDevice() {
    // Stored credentials are reused without asking the backend, so a device normally registers
    // once.
    if (std::optional<Device> stored = LoadDevice()) {
        co_return stored;
    }
    const auto answer =
        co_await RequestUtil::PostDataWithResponse(OstrelCloud::Url(DevicePath), engine::HttpForm{}, AuthTimeout);
    if (answer.IsError()) {
        co_return std::nullopt;
    }
    Device device{Member(answer.text.value_or(""), "device"), Member(answer.text.value_or(""), "secret")};
    // Credentials that could not be written are not used either: they would be lost at the next
    // start, and the next call asks the backend again.
    if (device.id.empty() || device.secret.empty() || !StoreDevice(device)) {
        co_return std::nullopt;
    }
    co_return device;
}

engine::Task<std::optional<engine::HttpForm>> BackendCredentials::DeviceForm() {
    // Both NewAccount and NewToken begin here, so either of them may first have to register the
    // device, which adds a request before their own.
    const std::optional<Device> device = co_await EnsureDevice();
    if (!device) {
        co_return std::nullopt;
    }
    engine::HttpForm form;
    form.AddField("device", device->id);
    form.AddField("secret", device->secret);
    co_return form;
}

engine::Task<std::optional<BackendCredentials::NewAccountAnswer>> BackendCredentials::NewAccount() {
    std::optional<engine::HttpForm> form = co_await DeviceForm();
    if (!form) {
        co_return std::nullopt;
    }
    const auto answer =
        co_await RequestUtil::PostDataWithResponse(OstrelCloud::Url(AccountPath), std::move(*form), AuthTimeout);
    if (answer.IsError()) {
        engine::Log::Warning("The backend made no account (error {}, status {})", static_cast<int>(answer.error),
                             answer.responseCode);
        co_return std::nullopt;
    }
    NewAccountAnswer account{Member(answer.text.value_or(""), "gs_id"), Member(answer.text.value_or(""), "secret")};
    // Both parts are required, as an id without its secret could not be used to sign in.
    if (account.gsId.empty() || account.secret.empty()) {
        engine::Log::Warning("The backend's answer to a new account holds no account");
        co_return std::nullopt;
    }
    co_return account;
}

engine::Task<std::optional<std::string>> BackendCredentials::NewToken() {
    std::optional<engine::HttpForm> form = co_await DeviceForm();
    if (!form) {
        co_return std::nullopt;
    }
    // The account is added only when one is signed in, and it is read after the wait for the
    // device, so a sign-in during that wait is already taken into account.
    if (!held.gsId.empty()) {
        form->AddField("gs_id", held.gsId);
        form->AddField("account_secret", held.accountSecret);
    }
    const auto answer =
        co_await RequestUtil::PostDataWithResponse(OstrelCloud::Url(TokenPath), std::move(*form), AuthTimeout);
    if (answer.IsError()) {
        engine::Log::Warning("The backend gave no token (error {})", static_cast<int>(answer.error));
        co_return std::nullopt;
    }
    const std::string token = Member(answer.text.value_or(""), "token");
    co_return token.empty() ? std::nullopt : std::optional(token);
}

engine::Task<std::optional<std::string>> BackendCredentials::Token(bool renew) {
    // One request serves all concurrent callers. Those arriving meanwhile wait and take what is
    // held afterwards, whatever their renew says; after a failed request that is no value.
    if (held.asking) {
        co_await engine::WaitUntil([] { return !held.asking; });
        co_return held.token;
    }
    // Renewing skips the held token, for a caller that needs a fresh one.
    if (held.token && !renew) {
        co_return held.token;
    }
    held.asking = true;
    // Copied before the wait, since SignIn or SignOut may change the held account while the
    // request runs; the comparison below detects that.
    const std::string scope = held.gsId;
    std::optional<std::string> token;
    try {
        token = co_await NewToken();
    } catch (...) {
        // Without this, an exception would leave the flag set, and every later caller would wait
        // without end.
        held.asking = false;
        throw;
    }
    held.asking = false;
    // A sign-in meanwhile made this token the wrong one: the next request asks again.
    if (scope == held.gsId) {
        held.token = token;
    }
    co_return token;
}

} // namespace Module::Online
