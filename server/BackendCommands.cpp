/*
 * Runs the backend's command line: setting up the state folder, serving, and making single changes
 * to the database. Run looks the command up in a table and calls its function, which derives its
 * paths from --state and opens the store for itself when it needs one. Functions report failure by
 * throwing, and Run turns that into a message and an exit code.
 */
#include "server/BackendCommands.h"

#include "engine/core/Json.h"

#include "server/BackendServer.h"
#include "server/LocalCertificates.h"
#include "server/OpenDatabase.h"
#include "server/PrivateFile.h"

#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <pthread.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

#ifndef TRELUNE_BACKEND_DIR
// Used when the build defines no folder; being relative, it is resolved from the working
// directory.
#define TRELUNE_BACKEND_DIR "server"
#endif

namespace backend {

namespace {

std::filesystem::path StateFolder(const CommandLine& line) {
    return line.Required("state");
}
std::filesystem::path ConfigFile(const CommandLine& line) {
    return StateFolder(line) / "backend.json";
}
std::filesystem::path TlsFolder(const CommandLine& line) {
    return StateFolder(line) / "tls";
}
// The name serves as both option and subfolder: "migrations" is read from --migrations, or else
// taken from the "migrations" folder under TRELUNE_BACKEND_DIR.
std::filesystem::path ProgramFolder(const CommandLine& line, const char* name) {
    return line.Option(name, (std::filesystem::path(TRELUNE_BACKEND_DIR) / name).string());
}

std::int64_t Now() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

BackendStore OpenStore(const CommandLine& line) {
    return BackendStore(OpenDatabase(line.Option("db"), StateFolder(line)), ProgramFolder(line, "migrations"));
}

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Tests the file stream, not the text stream: inserting an empty file marks only the text
    // stream as failed, so an empty file gives an empty string and a file that cannot be opened
    // throws.
    if (!in) {
        throw std::runtime_error("cannot read " + file.string());
    }
    return text.str();
}

// Turns a false result into an exception, which Run prints before exiting with 1.
void Report(bool done, const std::string& what) {
    if (!done) {
        throw std::runtime_error(what);
    }
}

int InitTls(const CommandLine& line) {
    // Calls Create without asking whether files exist, unlike Prepare.
    LocalCertificates::Create(TlsFolder(line));
    std::cout << "TLS files written to " << TlsFolder(line).string() << "; trust "
              << (TlsFolder(line) / LocalCertificates::CaCertificate).string() << "\n";
    return 0;
}

// The passphrase comes on standard input, never on the command line where other users could read it.
int SetPassphrase(const CommandLine& line) {
    std::string passphrase;
    // Takes the first line only, without its newline.
    std::getline(std::cin, passphrase);
    Report(!passphrase.empty(), "set-passphrase reads the passphrase from standard input; it was empty");
    std::filesystem::create_directories(StateFolder(line));
    BackendConfig::Write(ConfigFile(line), passphrase);
    return 0;
}

// Makes what a first start needs and keeps what exists: the TLS files, and the settings with the passphrase the
// game ships in its own settings ("secret").
int Prepare(const CommandLine& line) {
    if (!LocalCertificates::Exist(TlsFolder(line))) {
        LocalCertificates::Create(TlsFolder(line));
    }
    if (!std::filesystem::exists(ConfigFile(line))) {
        // --game-settings is needed only when the settings file is missing. Settings that do not
        // parse and settings without a "secret" both end in the same error.
        const auto settings = engine::ParseJson(ReadText(line.Required("game-settings")));
        const std::string passphrase = settings ? engine::JsonValue(*settings, "secret", std::string()) : std::string();
        Report(!passphrase.empty(), "the game's settings hold no \"secret\"");
        BackendConfig::Write(ConfigFile(line), passphrase);
    }
    // The result is dropped; loading here lets a settings file that fails to load stop this
    // command instead of a later serve.
    BackendConfig::Load(ConfigFile(line));
    return 0;
}

// Stops the server on SIGINT or SIGTERM, from a thread of its own rather than inside a signal handler.
std::thread StopOnSignal(BackendServer& server, sigset_t signals) {
    // Copies the signal set but refers to the server, so the thread must be joined before the
    // server is destroyed. The set has to be blocked in the process already, as sigwait requires.
    return std::thread([&server, signals] {
        int received = 0;
        sigwait(&signals, &received);
        server.Stop();
    });
}

int Serve(const CommandLine& line) {
    // The server uses the service and the service uses the store, so they are declared in that
    // order and destroyed in reverse.
    const BackendConfig config = BackendConfig::Load(ConfigFile(line));
    BackendStore store = OpenStore(line);
    BackendService service(store, config, Now);
    BackendServer server(service, TlsFolder(line), ProgramFolder(line, "content"));
    server.AddAllRoutes();
    const std::string host = line.Option("host", "127.0.0.1");
    // The port that Bind returns, not the requested one, goes to the port file and the log line.
    const int port = server.Bind(host, static_cast<int>(line.Number("port", 0)));
    if (const auto portFile = line.Option("port-file")) {
        PrivateFile::Write(*portFile, std::to_string(port) + "\n");
    }
    std::cout << "trelune-backend: listening on https://" << host << ":" << port << std::endl;

    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Blocked before the stopper and the server's run begin, because new threads inherit the mask.
    // A thread with SIGTERM unblocked could take the signal and end the process without an orderly
    // stop.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::thread stopper = StopOnSignal(server, signals);
    server.Run();
    // Run can also return without a signal, leaving the stopper in sigwait; this wakes it so that
    // join can finish.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    std::cout << "trelune-backend: stopped" << std::endl;
    return 0;
}

int PostMessage(const CommandLine& line) {
    ServerMessage message;
    message.sid = line.Option("sid", "");
    message.uid = line.Number("uid", 0);
    message.type = line.Number("type");
    message.dataId = line.Number("data-id");
    message.summary = line.Required("summary");
    message.msg = line.Option("msg", "");
    // Without --date the message is dated now.
    message.receiveDate = line.Number("date", Now());
    message.ignoreRead = line.Flag("ignore-read");
    OpenStore(line).PostMessage(message);
    return 0;
}

int AnswerCase(const CommandLine& line) {
    Report(OpenStore(line).AnswerCase(line.Number("case"), line.Required("text"), Now()), "no such case");
    return 0;
}

int Block(const CommandLine& line) {
    // Without --from the block starts now.
    Report(OpenStore(line).SetBlocked(line.Number("uid"), line.Number("from", Now())), "no such user id");
    return 0;
}

int Unblock(const CommandLine& line) {
    // A start of 0 lifts the block, matching CheckBan, which reports only starts of 1 or more.
    Report(OpenStore(line).SetBlocked(line.Number("uid"), 0), "no such user id");
    return 0;
}

int SetSync(const CommandLine& line) {
    // The flag is inverted: plain set-sync turns the forced sync on and --off clears it.
    Report(OpenStore(line).SetForceSync(line.Number("uid"), !line.Flag("off")), "no such user id");
    return 0;
}

int QueueOperation(const CommandLine& line) {
    // The values are positional, so their order must follow the fields of UserOperation.
    UserOperation operation{line.Number("uid", 0),   line.Option("sid", ""), line.Option("gid", ""),
                            line.Option("mail", ""), line.Number("op"),      line.Number("ver")};
    // A uid of 0 counts as not given, and a mail address alone is not enough. The test runs before
    // the database is opened.
    Report(operation.uid != 0 || !operation.sid.empty() || !operation.gid.empty(),
           "queue-op needs --uid, --sid or --gid: whom the operation is for");
    OpenStore(line).QueueOperation(operation);
    return 0;
}

int SetMeta(const CommandLine& line) {
    OpenStore(line).SetMetadata(line.Required("name"), line.Number("value"));
    return 0;
}

int Migrate(const CommandLine& line) {
    // There is no separate migration step here: opening the store with its migrations folder does
    // the work, and the version is read afterwards.
    std::cout << "schema version " << OpenStore(line).SchemaVersion() << "\n";
    return 0;
}

constexpr const char* Usage =
    "usage: trelune-backend <command> --state DIR [--db postgres://...] [options]\n"
    "  init-tls                     make a local CA and a certificate for 127.0.0.1 and localhost\n"
    "  set-passphrase               store the payload cipher's passphrase read from standard input\n"
    "  prepare --game-settings F    make the TLS files and settings when missing (passphrase from the game's)\n"
    "  serve [--host H] [--port P] [--port-file F]\n"
    "  migrate                      bring the database to the newest schema\n"
    "  post-message [--sid S | --uid N] --type T --data-id D --summary S [--msg M] [--ignore-read]\n"
    "  answer-case --case N --text T\n"
    "  block --uid N [--from UNIXTIME] | unblock --uid N\n"
    "  set-sync --uid N [--off]\n"
    "  queue-op [--uid N] [--sid S] [--gid G] [--mail M] --op N --ver V\n"
    "  set-meta --name NAME --value N\n";

} // namespace

int BackendCommands::Run(const CommandLine& line) {
    // A new command needs an entry here and a line in Usage.
    static const std::map<std::string, std::function<int(const CommandLine&)>> commands = {
        {"init-tls", InitTls}, {"prepare", Prepare},          {"set-passphrase", SetPassphrase}, {"serve", Serve},
        {"migrate", Migrate},  {"post-message", PostMessage}, {"answer-case", AnswerCase},       {"block", Block},
        {"unblock", Unblock},  {"set-sync", SetSync},         {"queue-op", QueueOperation},      {"set-meta", SetMeta}};
    const auto found = commands.find(line.Command());
    if (found == commands.end()) {
        std::cerr << Usage;
        // An unknown command exits with 2, which tells it apart from a command that failed with 1.
        return 2;
    }
    try {
        return found->second(line);
    } catch (const std::exception& error) {
        std::cerr << "trelune-backend " << line.Command() << ": " << error.what() << "\n";
        return 1;
    }
}

} // namespace backend
