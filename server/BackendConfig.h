#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace backend {

// How much one caller may ask; a bucket that runs dry answers 429.
struct BackendLimits {
    double requestsPerMinute = 120;   // a device's requests with its token
    double transfersPerMinute = 20;   // an account's syncs, uploads and downloads
    double manualReportSeconds = 360; // one report a player writes, a service id
    double logSeconds = 600;          // one error log, a service id
    double tokensPerMinute = 30;      // tokens issued, an address
    double accountsPerHour = 20;      // devices and accounts made, an address
};

// The server's settings file, "backend.json" in its state folder: readable by its owner alone, since it holds the
// payload cipher's passphrase, which is never logged.
struct BackendConfig {
    std::string passphrase;
    BackendLimits limits;

    // Throws std::runtime_error with the reason when the file is missing, open to others, or lacks the passphrase.
    static BackendConfig Load(const std::filesystem::path& file);
    // Writes a settings file with the passphrase, readable by its owner alone.
    static void Write(const std::filesystem::path& file, const std::string& passphrase);
};

} // namespace backend
