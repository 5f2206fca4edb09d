/*
 * Starts one Xvfb server for the process and points DISPLAY at it. Ensure finds the program in
 * PATH, spawns it with the write end of a pipe, and waits for the display number to arrive at the
 * read end. The outcome is kept in statics, so later calls repeat the first result without another
 * start.
 */
#include "engine/backends/support/XvfbDisplay.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace backend_test {

namespace {

constexpr int StartTimeoutMs = 20000;

std::string FindInPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / program;
        if (!folder.empty() && access(candidate.c_str(), X_OK) == 0) {
            return candidate.string();
        }
    }
    return {};
}

// The display number the server writes to its display fd once it accepts connections; -1 on time-out or exit.
int ReadDisplayNumber(int fd) {
    std::string text;
    char buffer[32];
    while (text.find('\n') == std::string::npos) {
        pollfd waiting{fd, POLLIN, 0};
        // The time-out covers a single wait for data, and starts again if the number arrives in
        // pieces.
        if (poll(&waiting, 1, StartTimeoutMs) <= 0) {
            return -1;
        }
        const ssize_t count = read(fd, buffer, sizeof buffer);
        // A count of 0 means that the write end was closed, as happens when the server exits
        // early.
        if (count <= 0) {
            return -1;
        }
        text.append(buffer, static_cast<std::size_t>(count));
    }
    return std::atoi(text.c_str());
}

class Server {
public:
    ~Server() {
        // Without this check, a pid of -1 would make kill signal every process it may reach. The
        // wait afterwards reaps the child.
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }

    // Empty on success, else what went wrong.
    std::string Start(const std::string& program) {
        int fds[2];
        if (pipe(fds) != 0) {
            return "no pipe for Xvfb's display number";
        }
        // The child inherits the write end under the same number, because pipe does not mark it
        // close-on-exec.
        const std::string fd = std::to_string(fds[1]);
        std::vector<std::string> arguments = {program,        "-displayfd", fd,    "-screen", "0",
                                              "1920x1080x24", "-nolisten",  "tcp", "-noreset"};
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            // These pointers lead into the strings of arguments, so that vector must stay
            // unchanged until the spawn.
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent has to drop its own copy of the write end, or the read would never see end of
        // file when the server dies.
        close(fds[1]);
        if (spawned != 0) {
            close(fds[0]);
            // A failed spawn leaves the pid unspecified, so it is reset to keep the destructor
            // from signalling some other process.
            pid = -1;
            return "Xvfb could not be started: " + std::string(std::strerror(spawned));
        }
        const int display = ReadDisplayNumber(fds[0]);
        close(fds[0]);
        if (display < 0) {
            return "Xvfb started but reported no display within " + std::to_string(StartTimeoutMs / 1000) + " s";
        }
        name = ":" + std::to_string(display);
        return {};
    }

    const std::string& Name() const { return name; }

private:
    pid_t pid = -1;
    std::string name;
};

} // namespace

XvfbDisplay::Status XvfbDisplay::Ensure(std::string& reason) {
    static const std::string program = FindInPath("Xvfb");
    if (program.empty()) {
        reason = "Xvfb is not installed (scripts/setup installs it); the window tests need a virtual display";
        return Status::NotInstalled;
    }
    static Server server;
    // Starting is a static initialiser, so it happens once, and a failure is reported again to
    // each later caller.
    static const std::string failure = server.Start(program);
    if (!failure.empty()) {
        reason = failure;
        return Status::Failed;
    }
    setenv("DISPLAY", server.Name().c_str(), 1);
    // Mesa's software rasteriser: the same pixels on every machine, no GPU needed.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("GALLIUM_DRIVER", "llvmpipe", 1);
    return Status::Ready;
}

} // namespace backend_test
