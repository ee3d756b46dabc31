/*
 * Reads whole regular files under a size limit and holds folders by means of a lock file.
 * ReadRegularFile turns each outcome into a FileRead: OsFailure words a failed system call,
 * Refused words a file that was turned away. ReadFileText drops the reason and keeps the text.
 * FolderLock owns one descriptor at a time, and closing it gives up the lock.
 */
#include "engine/core/Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace engine {

namespace {

FileRead Refused(const std::filesystem::path& file, FileProblem problem, std::string error) {
    FileRead result;
    result.Problem = problem;
    result.Error = file.string() + error;
    return result;
}

// Takes errno as an argument, so the value is saved before the caller's Descriptor closes on the
// way out. ENOTDIR counts as Missing, since a parent in the path is not a folder; codes outside
// the two groups stay Failed.
FileRead OsFailure(const std::filesystem::path& file, int error) {
    FileProblem problem = FileProblem::Failed;
    if (error == ENOENT || error == ENOTDIR) problem = FileProblem::Missing;
    if (error == EACCES || error == EPERM) problem = FileProblem::Denied;
    FileRead result;
    result.Problem = problem;
    result.Error = "cannot read " + file.string() + ": " + std::strerror(error);
    return result;
}

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return " is a folder, not a file";
    if (S_ISFIFO(mode)) return " is a FIFO, not a regular file";
    if (S_ISCHR(mode)) return " is a character device, not a regular file";
    if (S_ISBLK(mode)) return " is a block device, not a regular file";
    if (S_ISSOCK(mode)) return " is a socket, not a regular file";
    return " is not a regular file";
}

class Descriptor {
public:
    explicit Descriptor(int fd_) : fd(fd_) {}
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int fd;
};

}  // namespace

FileRead ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    Descriptor in(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (in.fd < 0) return OsFailure(file, errno);
    struct stat info {};
    if (::fstat(in.fd, &info) != 0) return OsFailure(file, errno);
    if (!S_ISREG(info.st_mode)) return Refused(file, FileProblem::NotRegular, KindOf(info.st_mode));
    const std::string tooLarge = " is larger than the limit of " + SizeText(maxBytes);
    if (info.st_size > 0 && static_cast<std::uintmax_t>(info.st_size) > maxBytes)
        return Refused(file, FileProblem::TooLarge, tooLarge);

    FileRead result;
    // The size is a hint only: the file may grow while it is read, and some report none.
    result.Text.resize(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t used = 0;
    for (;;) {
        // used is at most maxBytes here, so the new size is larger than used. The cap leaves one
        // byte beyond the limit, enough to notice a file that is too large. With st_size 0 the
        // buffer goes 1, 2, 4 bytes and so on.
        if (used == result.Text.size()) result.Text.resize(std::min(result.Text.size() * 2, maxBytes + 1));
        ssize_t n = ::read(in.fd, result.Text.data() + used, result.Text.size() - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            return OsFailure(file, errno);
        }
        if (n == 0) break;
        used += static_cast<std::size_t>(n);
        if (used > maxBytes) return Refused(file, FileProblem::TooLarge, tooLarge);
    }
    result.Text.resize(used);
    return result;
}

// An empty file gives an empty string, not nullopt.
std::optional<std::string> ReadFileText(const std::filesystem::path& path) {
    FileRead read = ReadRegularFile(path, DefaultMaxBytes);
    if (!read) return std::nullopt;
    return std::move(read.Text);
}

FolderLock::~FolderLock() {
    Release();
}

FolderLock::Result FolderLock::Take(const std::filesystem::path& folder) {
    // Let go first: flock ties the lock to the open file, so a second open of the same lock file
    // would run into this object's own lock and report Held.
    Release();
    error.clear();
    std::error_code ec;
    // ec keeps this from throwing; if the folder is still missing, the open below fails and gives
    // the reason.
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path file = folder / FileName;
    fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        error = "cannot make the lock file " + file.string() + ": " + std::strerror(errno);
        return Result::Failed;
    }
    int locked;
    while ((locked = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (locked == 0) return Result::Taken;
    const bool held = errno == EWOULDBLOCK;
    error = held ? folder.string() + " is in use by another process"
                 : "cannot lock " + file.string() + ": " + std::strerror(errno);
    // Comes after errno was read into held and error, because close may change it.
    Release();
    return held ? Result::Held : Result::Failed;
}

void FolderLock::Release() {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

std::string SizeText(std::size_t bytes) {
    constexpr std::size_t KiB = 1024, MiB = KiB * 1024;
    // Only exact multiples get the larger unit: 1536 stays "1536 bytes".
    if (bytes >= MiB && bytes % MiB == 0) return std::to_string(bytes / MiB) + " MiB";
    if (bytes >= KiB && bytes % KiB == 0) return std::to_string(bytes / KiB) + " KiB";
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

}  // namespace engine
