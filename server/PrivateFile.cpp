/*
 * Reads and replaces files that must stay closed to group and others. Read refuses a file whose
 * mode is too open, and Write sets the mode itself, so what Write leaves behind passes Read's
 * check. System call failures become exceptions with the path and the errno text.
 */
#include "server/PrivateFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace backend {

namespace {

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& file) {
    throw std::runtime_error(what + " " + file.string() + ": " + std::strerror(errno));
}

} // namespace

std::string PrivateFile::Read(const std::filesystem::path& file) {
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        Fail("cannot open", file);
    }
    struct stat status {};
    // Asks the open descriptor, not the path, so the file checked is the file read.
    if (fstat(fd, &status) != 0) {
        close(fd);
        Fail("cannot read", file);
    }
    // Any group or other bit refuses: 0640 & 077 is 040, while 0600 gives 0.
    if ((status.st_mode & 077) != 0) {
        close(fd);
        throw std::runtime_error(file.string() + " may be read by others: chmod 600 it");
    }
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0) {
            close(fd);
            Fail("cannot read", file);
        }
        if (got == 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    close(fd);
    return text;
}

void PrivateFile::Write(const std::filesystem::path& file, const std::string& text) {
    const std::filesystem::path temporary = file.string() + ".tmp";
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        Fail("cannot write", temporary);
    }
    // The mode given to open counts only for a new file, so a leftover temporary gets it here
    // before any text goes in. The fsync comes before the rename, so the final name does not point
    // at unsynced text.
    const bool written = fchmod(fd, 0600) == 0 &&
                         write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && fsync(fd) == 0;
    if (close(fd) != 0 || !written || rename(temporary.c_str(), file.c_str()) != 0) {
        unlink(temporary.c_str());
        Fail("cannot write", file);
    }
}

} // namespace backend
