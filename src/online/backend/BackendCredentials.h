#pragma once

#include "engine/net/HttpForm.h"
#include "engine/tasks/Task.h"

#include <optional>
#include <string>

namespace Module::Online {

// The player's credentials with the backend. The device's secret, which the backend hands out once per install,
// is kept in the data folder's "backend_device.json" (readable by the user alone, written atomically), never in
// the save, which travels to the backend and into reports. The bearer token lives in memory only, scoped to the
// game-services account once one is signed in. Neither is ever logged. Main thread only.
class BackendCredentials {
public:
    static constexpr const char* DeviceFile = "backend_device.json";
    static constexpr const char* DevicePath = "/auth/device";
    static constexpr const char* TokenPath = "/auth/token";
    static constexpr const char* AccountPath = "/auth/account";
    static constexpr int AuthTimeout = 20;
    static constexpr const char* TimePath = "/Prod/get_utc_time.php";

    // Installs the token supply of the backend's requests.
    static void Install();
    // The account the game-services sign-in gives; tokens are scoped to it from now on.
    static void SignIn(std::string gsId, std::string accountSecret);
    static void SignOut();
    // A new game-services account of the backend's own, made with this install's device credentials: its id and
    // secret, or none when the backend cannot be reached or refuses.
    struct NewAccountAnswer {
        std::string gsId;
        std::string secret;
    };
    static engine::Task<std::optional<NewAccountAnswer>> NewAccount();
    // A token for the backend's requests: the one held, or a new one when `renew` or none is held; none when the
    // backend cannot be reached or refuses the credentials.
    static engine::Task<std::optional<std::string>> Token(bool renew);
    // The player's endpoints (under "/Prod/" and "/dev/") need a token; the credentials, the time and the public
    // pages do not.
    static bool NeedsToken(const std::string& path);

private:
    struct Device {
        std::string id;
        std::string secret;
    };
    static std::optional<Device> LoadDevice();
    static bool StoreDevice(const Device& device);
    // The device's credentials, asked of the backend on the first run.
    static engine::Task<std::optional<Device>> EnsureDevice();
    static engine::Task<std::optional<std::string>> NewToken();
    // A form naming the device by its credentials; none when they could not be had.
    static engine::Task<std::optional<engine::HttpForm>> DeviceForm();
};

} // namespace Module::Online
