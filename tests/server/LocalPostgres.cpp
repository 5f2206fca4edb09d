#include "LocalPostgres.h"

#include "server/PostgresDatabase.h"

#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>

namespace server_tests {

namespace {

std::string Output(const std::string& command) {
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 256> buffer{};
        while (fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
            text += buffer.data();
        }
        pclose(pipe);
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

int FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    close(fd);
    return port;
}

} // namespace

LocalPostgres* LocalPostgres::Get(std::string& why) {
    static std::unique_ptr<LocalPostgres> server;
    static std::string failure;
    static bool tried = false;
    if (!tried) {
        tried = true;
        server.reset(new LocalPostgres());
        if (!server->Start(failure)) {
            server.reset();
        }
    }
    why = failure;
    return server.get();
}

int LocalPostgres::Run(const std::string& command) const {
    return std::system((asUser + command + " >>" + (folder / "setup.log").string() + " 2>&1").c_str());
}

bool LocalPostgres::Start(std::string& why) {
    bin = Output("pg_config --bindir 2>/dev/null");
    if (bin.empty() || !std::filesystem::exists(bin + "/initdb")) {
        why = "no PostgreSQL here (pg_config --bindir names no initdb): install postgresql to run these tests";
        return false;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "trelune-pg-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        why = "cannot make a temporary folder";
        return false;
    }
    folder = pattern;
    if (geteuid() == 0) {
        const passwd* nobody = getpwnam("nobody");
        if (nobody == nullptr || chown(folder.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) {
            why = "running as root, and there is no user \"nobody\" to run PostgreSQL as";
            return false;
        }
        asUser = "runuser -u nobody -- ";
    }
    port = FreePort();
    const std::string data = (folder / "data").string();
    if (Run(bin + "/initdb -D " + data + " -A trust -U trelune --no-sync") != 0) {
        why = "initdb failed: see " + (folder / "setup.log").string();
        return false;
    }
    const std::string options = "-p " + std::to_string(port) + " -k " + folder.string() +
                                " -c listen_addresses=127.0.0.1 -c fsync=off -c full_page_writes=off";
    if (Run(bin + "/pg_ctl -D " + data + " -w -t 30 -l " + (folder / "server.log").string() + " -o '" + options +
            "' start") != 0) {
        why = "PostgreSQL did not start: see " + (folder / "server.log").string();
        return false;
    }
    started = true;
    return true;
}

LocalPostgres::~LocalPostgres() {
    if (started) {
        Run(bin + "/pg_ctl -D " + (folder / "data").string() + " -m immediate stop");
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

std::string LocalPostgres::Url() const {
    return "postgresql://trelune@127.0.0.1:" + std::to_string(port) + "/postgres";
}

void LocalPostgres::Clear() const {
    backend::PostgresDatabase db(Url());
    db.ExecuteScript("DROP SCHEMA public CASCADE; CREATE SCHEMA public;");
}

} // namespace server_tests
