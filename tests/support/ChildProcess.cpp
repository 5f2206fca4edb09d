/*
 * Starts a program with posix_spawn, collects its output through two pipes and reports how it
 * ended. RunChild gives the child the write ends and closes its own copies, so that Drain sees the
 * end of both streams once nobody holds them open. If Drain reaches the deadline first, the child
 * is killed; in both cases waitpid then collects its status.
 */
#include "support/ChildProcess.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testing_support {

namespace {

// Leaves out each inherited entry named in `changes`, then adds those that have a value. With A=0,
// B=2 and C=3 inherited, changing A to 1 and B to none gives C=3 and A=1.
std::vector<std::string> ChildEnvironment(const std::map<std::string, std::optional<std::string>>& changes) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        if (!changes.contains(text.substr(0, text.find('=')))) {
            entries.push_back(text);
        }
    }
    for (const auto& [name, value] : changes) {
        if (value) {
            entries.push_back(name + "=" + *value);
        }
    }
    return entries;
}

// Builds the null-terminated array that posix_spawn expects. The pointers lead into the strings of
// `texts`, which must stay alive and unchanged while the array is in use.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// Reads both pipes until they close or the deadline passes; false on the deadline.
bool Drain(int outFd, int errFd, std::chrono::steady_clock::time_point deadline, ChildResult& result) {
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    int open = 2;
    while (open > 0) {
        // Worked out anew in each round, so a child that keeps writing small pieces cannot stretch
        // the limit.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || poll(fds, 2, static_cast<int>(left.count())) <= 0) {
            // Closes what is still open, so the caller has no read end left to close whichever way
            // Drain returns.
            for (const pollfd& fd : fds) {
                if (fd.fd >= 0) {
                    close(fd.fd);
                }
            }
            return false;
        }
        for (int i = 0; i < 2; ++i) {
            // Any event leads to a read, not just POLLIN: a closed write end may be reported as a
            // hang-up alone, and the read then returns 0.
            if (fds[i].fd < 0 || fds[i].revents == 0) {
                continue;
            }
            char buffer[4096];
            const ssize_t count = read(fds[i].fd, buffer, sizeof buffer);
            if (count > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(count));
            } else {
                close(fds[i].fd);
                // poll skips negative descriptors, so the other pipe can be waited for alone.
                fds[i].fd = -1;
                --open;
            }
        }
    }
    return true;
}

} // namespace

ChildResult RunChild(const std::string& program, const std::vector<std::string>& arguments,
                     const std::map<std::string, std::optional<std::string>>& environment, double timeoutSeconds) {
    ChildResult result;
    int out[2];
    int err[2];
    if (pipe(out) != 0 || pipe(err) != 0) {
        result.err = "no pipes for the child";
        return result;
    }
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> envp = ChildEnvironment(environment);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    const auto started = std::chrono::steady_clock::now();
    pid_t pid = -1;
    // Both pointer arrays are temporaries that live until the end of this statement, which covers
    // the call; the strings behind them belong to argv and envp.
    const int spawned =
        posix_spawn(&pid, program.c_str(), &actions, nullptr, Pointers(argv).data(), Pointers(envp).data());
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held a write end, its reads would never see the end of the stream, even
    // after the child had gone.
    close(out[1]);
    close(err[1]);
    // posix_spawn returns the error number itself, so the text is made from `spawned` and not from
    // errno.
    if (spawned != 0) {
        close(out[0]);
        close(err[0]);
        result.err = "the child could not start: " + std::string(std::strerror(spawned));
        return result;
    }
    const auto deadline = started + std::chrono::duration<double>(timeoutSeconds);
    result.timedOut =
        !Drain(out[0], err[0], std::chrono::time_point_cast<std::chrono::steady_clock::duration>(deadline), result);
    if (result.timedOut) {
        kill(pid, SIGKILL);
    }
    int status = 0;
    // Also needed after the kill, or the ended child would stay in the process table.
    waitpid(pid, &status, 0);
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
    }
    return result;
}

} // namespace testing_support
