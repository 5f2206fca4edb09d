#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace server_tests {

// A PostgreSQL server of the test process's own: initdb and pg_ctl from `pg_config --bindir` in a temporary folder,
// on 127.0.0.1 and a free port, trusting local connections, run as an unprivileged user (initdb refuses root).
// Started on first use and stopped when the process ends.
class LocalPostgres {
public:
    // The server, or null with the reason none could start.
    static LocalPostgres* Get(std::string& why);

    ~LocalPostgres();
    LocalPostgres(const LocalPostgres&) = delete;
    LocalPostgres& operator=(const LocalPostgres&) = delete;

    // An address of the "postgres" database, as trelune-backend takes it.
    std::string Url() const;
    // Drops everything the last test made.
    void Clear() const;

private:
    LocalPostgres() = default;
    bool Start(std::string& why);
    int Run(const std::string& command) const;

    std::filesystem::path folder;
    std::string bin;
    std::string asUser; // the command prefix that runs as the unprivileged user
    int port = 0;
    bool started = false;
};

} // namespace server_tests
