#pragma once
// The program's one way to read a file from outside: the preferences, data files, scripts.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

enum class FileProblem {
    None,
    Missing,     // no such file (or a folder on the way is missing)
    Denied,      // the OS refused access
    NotRegular,  // a folder, a FIFO, a device or a socket
    TooLarge,    // over the caller's limit
    Failed,      // any other failure of the OS while opening or reading
};

struct FileRead {
    std::string Text;  // the whole file, when Problem is None
    FileProblem Problem = FileProblem::None;
    // Names the file and says why it was not read: the OS's reason, what the file is, or the limit.
    std::string Error;
    explicit operator bool() const { return Problem == FileProblem::None; }
};

// The bytes of a regular file of at most maxBytes. Anything else is refused before a byte is read,
// so no path can hang the caller (a FIFO) or fill the memory (/dev/zero, a huge file).
FileRead ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes);

// The same with a limit of DefaultMaxBytes, for loaders that only say "cannot be read".
inline constexpr std::size_t DefaultMaxBytes = std::size_t{64} << 20;
std::optional<std::string> ReadFileText(const std::filesystem::path& path);

// An exclusive hold on a folder for as long as the object lives: a lock (flock) on a lock file in
// it, so that two processes do not use one folder at once. The OS lets go of it when the process
// ends, however it ends.
class FolderLock {
public:
    static constexpr const char* FileName = ".lock";
    enum class Result { Taken, Held, Failed };

    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Makes the folder when missing and takes the lock. Held: another process has it; Failed: the
    // lock file cannot be made or locked (Error says why).
    Result Take(const std::filesystem::path& folder);
    void Release();
    const std::string& Error() const { return error; }

private:
    int fd = -1;
    std::string error;
};

// "64 MiB", "512 KiB" or "1000 bytes".
std::string SizeText(std::size_t bytes);

}  // namespace engine
