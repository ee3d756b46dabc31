/*
 * Exercises size-limited file reading and a lock that gives a folder to one holder at a time,
 * using real files, links, a FIFO, a device and /proc entries. A read returns its text, a problem
 * code and a message together, so the tests can check both the kind of failure and its wording.
 * Cases that might block, need fewer rights or need a second process run in a worker thread,
 * through an unprivileged helper or in a forked child.
 */
#include "engine/core/Files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <future>

#include "support/EngineFixture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class FilesTest : public testing::Test {
protected:
    fs::path Write(const std::string& name, const std::string& text) {
        const fs::path file = dir.Path() / name;
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // file before the path is returned.
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    testsupport::TempDir dir;
};

TEST_F(FilesTest, ReadsRegularFilesAndLinksToThemWhole) {
    // The length is given because the text holds a NUL, at which a plain C string would end.
    const std::string text("two\nlines\0with a NUL", 20);
    const fs::path file = Write("data.json", text);
    fs::create_symlink(file, dir.Path() / "link.json");
    for (const fs::path& path : {file, dir.Path() / "link.json"}) {
        FileRead read = ReadRegularFile(path, 1024);
        ASSERT_TRUE(read) << read.Error;
        EXPECT_EQ(read.Text, text);
    }
    // An empty file fits a limit of 0, since it does not exceed it.
    EXPECT_EQ(ReadRegularFile(Write("empty", ""), 0).Text, "");
    // A file whose size the OS does not report still reads whole.
    FileRead status = ReadRegularFile("/proc/self/status", 1 << 20);
    ASSERT_TRUE(status) << status.Error;
    EXPECT_NE(status.Text.find("Pid:"), std::string::npos);
}

TEST_F(FilesTest, TheSizeLimitIsKeptAndNamed) {
    const fs::path file = Write("big.txt", "12345");
    // The limit is inclusive: five bytes pass with 5 and fail with 4, and a failed read hands back
    // no partial text.
    EXPECT_TRUE(ReadRegularFile(file, 5));
    FileRead read = ReadRegularFile(file, 4);
    EXPECT_EQ(read.Problem, FileProblem::TooLarge);
    EXPECT_EQ(read.Error, file.string() + " is larger than the limit of 4 bytes");
    EXPECT_EQ(read.Text, "");
    // A file that reports no size is held to the limit while it is read.
    EXPECT_EQ(ReadRegularFile("/proc/self/status", 8).Problem, FileProblem::TooLarge);
    EXPECT_EQ(SizeText(64u << 20), "64 MiB");
    // A larger unit is used only when it divides the size evenly; 1536 is one and a half KiB, so
    // it stays in bytes.
    EXPECT_EQ(SizeText(1536), "1536 bytes");
    EXPECT_EQ(SizeText(2048), "2 KiB");
}

TEST_F(FilesTest, WhatIsNotARegularFileIsRefusedWithoutReadingIt) {
    const fs::path fifo = dir.Path() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // This device never reaches an end, and the link to it must be judged by its target.
    fs::create_symlink("/dev/zero", dir.Path() / "zero");
    fs::create_directory(dir.Path() / "folder");
    struct Case {
        fs::path path;
        FileProblem problem;
        std::string error;
    };
    const Case cases[] = {
        {fifo, FileProblem::NotRegular, fifo.string() + " is a FIFO, not a regular file"},
        {dir.Path() / "zero", FileProblem::NotRegular,
         (dir.Path() / "zero").string() + " is a character device, not a regular file"},
        {dir.Path() / "folder", FileProblem::NotRegular,
         (dir.Path() / "folder").string() + " is a folder, not a file"},
        {dir.Path() / "missing", FileProblem::Missing,
         "cannot read " + (dir.Path() / "missing").string() + ": No such file or directory"},
        {dir.Path() / "missing" / "below", FileProblem::Missing,
         "cannot read " + (dir.Path() / "missing" / "below").string() + ": No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        // A reader that waits for the FIFO's writer would never come back: give it one.
        auto reading = std::async(std::launch::async, [&] { return ReadRegularFile(c.path, 1 << 20); });
        // If the reader is stuck opening the FIFO, opening the other end releases it and closing
        // that end gives it end of file, so get() below can return. O_NONBLOCK keeps this open
        // from waiting in turn.
        if (reading.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << "the read hangs";
            ::close(::open(c.path.c_str(), O_WRONLY | O_NONBLOCK));
        }
        FileRead read = reading.get();
        EXPECT_EQ(read.Problem, c.problem);
        EXPECT_EQ(read.Error, c.error);
    }
}

TEST_F(FilesTest, APermissionErrorSaysSo) {
    const fs::path file = Write("secret.json", "{}");
    fs::permissions(file, fs::perms::none);
    // The folder is opened to everybody so that the refusal comes from the file's own permissions.
    fs::permissions(dir.Path(), fs::perms::all);
    // The superuser bypasses permission bits, so the read has to run without those rights. Its
    // result comes back as one string, where a leading 1 means the problem was Denied.
    const std::string said = testsupport::RunUnprivileged([&] {
        FileRead read = ReadRegularFile(file, 1024);
        return std::to_string(read.Problem == FileProblem::Denied) + " " + read.Error;
    });
    EXPECT_EQ(said, "1 cannot read " + file.string() + ": Permission denied");
}

TEST_F(FilesTest, AFolderIsLockedByOneHolderAtATime) {
    const fs::path folder = dir.Path() / "user";
    FolderLock first, second;
    EXPECT_EQ(first.Take(folder), FolderLock::Result::Taken);  // the folder is made
    // Two objects in the same process already exclude each other, so a lock owned by the process
    // as a whole would not do.
    EXPECT_EQ(second.Take(folder), FolderLock::Result::Held);
    EXPECT_EQ(second.Error(), folder.string() + " is in use by another process");
    first.Release();
    EXPECT_EQ(second.Take(folder), FolderLock::Result::Taken);
    second.Release();

    // A holder killed outright lets go all the same.
    int ready[2];
    // The child reports through the pipe once it has tried the lock; the blocking read in the
    // parent keeps it from testing too early.
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        FolderLock mine;
        const char said = mine.Take(folder) == FolderLock::Result::Taken ? 'y' : 'n';
        (void)!::write(ready[1], &said, 1);
        // The child must stay here holding the lock until it is killed, and must not run on into
        // the rest of the test.
        for (;;)
            ::pause();
    }
    char said = 0;
    ASSERT_EQ(::read(ready[0], &said, 1), 1);
    EXPECT_EQ(said, 'y');
    EXPECT_EQ(first.Take(folder), FolderLock::Result::Held);
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    // This has to come after waitpid, when the child is surely gone; right after the kill the lock
    // could still be held.
    EXPECT_EQ(first.Take(folder), FolderLock::Result::Taken);
    ::close(ready[0]);
    ::close(ready[1]);

    // A folder that cannot be made says why.
    FolderLock nowhere;
    EXPECT_EQ(nowhere.Take("/proc/quenlow"), FolderLock::Result::Failed);
    EXPECT_NE(nowhere.Error().find("cannot make the lock file /proc/quenlow/.lock: "), std::string::npos)
        << nowhere.Error();
}

}  // namespace
}  // namespace engine
