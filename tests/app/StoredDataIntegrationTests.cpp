// The program and its user folder under hostile conditions: killed outright at any moment, a second
// copy on the same folder, a file-size limit. Each run is the real program, started by fork and
// exec so that the test can limit it, read what it logs while it runs and kill it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Files.h"
#include "game/SaveGame.h"
#include "support/EngineFixture.h"
#include "support/TestPaths.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// One run of the program, its stdout and stderr on one pipe.
class Program {
public:
    Program(const fs::path& userDir, const std::vector<std::string>& args,
            rlim_t fileSizeLimit = RLIM_INFINITY) {
        std::vector<std::string> env{"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy",
                                     "QUENLOW_USER_DIR=" + userDir.string()};
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (!entry.starts_with("SDL_VIDEODRIVER=") && !entry.starts_with("SDL_AUDIODRIVER=") &&
                !entry.starts_with("QUENLOW_USER_DIR="))
                env.push_back(entry);
        }
        std::vector<std::string> argv{testsupport::ProgramPath()};
        argv.insert(argv.end(), args.begin(), args.end());
        // Everything the child needs is made before the fork: after it only system calls run.
        std::vector<char*> argvPointers, envPointers;
        for (std::string& a : argv)
            argvPointers.push_back(a.data());
        argvPointers.push_back(nullptr);
        for (std::string& e : env)
            envPointers.push_back(e.data());
        envPointers.push_back(nullptr);
        const std::string folder = userDir.parent_path().string();

        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0) return;
        pid = ::fork();
        if (pid == 0) {
            ::dup2(out[1], 1);
            ::dup2(out[1], 2);
            if (::chdir(folder.c_str()) != 0) ::_exit(126);
            // An ignored signal stays ignored across exec: the program must set it up itself.
            ::signal(SIGXFSZ, SIG_DFL);
            rlimit limit{fileSizeLimit, fileSizeLimit};
            if (fileSizeLimit != RLIM_INFINITY && ::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
            ::execve(argvPointers[0], argvPointers.data(), envPointers.data());
            ::_exit(127);
        }
        ::close(out[1]);
        fd = out[0];
    }
    ~Program() {
        if (pid > 0 && !status) {
            ::kill(pid, SIGKILL);
            Wait();
        }
        if (fd >= 0) ::close(fd);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Reads what the program wrote, waiting up to timeout for something; false once it closed its end.
    bool Read(std::chrono::milliseconds timeout) {
        if (fd < 0) return false;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(timeout.count())) <= 0) return true;
        char buffer[4096];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) return false;
        output.append(buffer, static_cast<size_t>(n));
        return true;
    }
    // Until the program has written what, or closed its end; true when what was seen.
    bool ReadUntil(const std::string& what, Clock::time_point deadline) {
        while (output.find(what) == std::string::npos) {
            if (Clock::now() > deadline || !Read(std::chrono::milliseconds(50))) return false;
        }
        return true;
    }
    void Kill() { ::kill(pid, SIGKILL); }
    // The status waitpid gives, once the program has ended (killed after two minutes).
    int Wait() {
        if (!status) {
            const auto deadline = Clock::now() + std::chrono::minutes(2);
            while (Read(std::chrono::milliseconds(100))) {
                if (Clock::now() > deadline) Kill();
            }
            int s = 0;
            ::waitpid(pid, &s, 0);
            status = s;
        }
        return *status;
    }
    int ExitCode() {
        const int s = Wait();
        return WIFEXITED(s) ? WEXITSTATUS(s) : -1;
    }
    bool Killed() { return WIFSIGNALED(Wait()) && WTERMSIG(Wait()) == SIGKILL; }

    std::string output;

private:
    pid_t pid = -1;
    int fd = -1;
    std::optional<int> status;
};

std::vector<std::string> Entries(const fs::path& folder, const std::string& prefix) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string();
        if (name.starts_with(prefix)) names.push_back(name);
    }
    return names;
}

int RunCount() {
    // A few hundred in CI; QUENLOW_KILL_RUNS=1000 for a longer look.
    const char* runs = std::getenv("QUENLOW_KILL_RUNS");
    return runs && std::atoi(runs) > 0 ? std::atoi(runs) : 300;
}

// What one user folder went through.
struct Lane {
    int runs = 0, completed = 0, killedAtRandom = 0, killedAfterQuit = 0, killedInSave = 0;
    int coins = 0;
    std::vector<std::string> failures;
};

// The saved coins and play time in the folder's preferences file, or a failure.
struct Saved {
    bool exists = false;
    int coins = 0;
    float playTime = 0;
    std::string problem;
};

Saved ReadSaved(const fs::path& file) {
    Saved saved;
    engine::FileRead read = engine::ReadRegularFile(file, 16 << 20);
    if (read.Problem == engine::FileProblem::Missing) return saved;
    saved.exists = true;
    if (!read) {
        saved.problem = read.Error;
        return saved;
    }
    const nlohmann::json json = nlohmann::json::parse(read.Text, nullptr, false);
    if (!json.is_object()) {
        saved.problem = "the preferences file does not parse: " + read.Text.substr(0, 200);
        return saved;
    }
    for (const auto& [key, value] : json.items()) {
        if (key.starts_with("savegame.damaged")) saved.problem = "the saved game was kept aside as damaged";
    }
    if (!json.contains("savegame")) return saved;
    const auto store = json["savegame"].is_string()
                           ? game::SaveGame::Store::Parse(json["savegame"].get<std::string>())
                           : std::nullopt;
    if (!store) {
        saved.problem = "the saved game does not parse";
        return saved;
    }
    const std::string* coins = store->Find("PlayerCoins");
    const std::string* playTime = store->Find("PlayTime");
    saved.coins = coins ? std::atoi(coins->c_str()) : 0;
    saved.playTime = playTime ? std::strtof(playTime->c_str(), nullptr) : 0;
    return saved;
}

// "Run at quit: 3 m, 20 coins": the coins of the run, the ones the save at quit adds.
std::optional<int> RunCoins(const std::string& output) {
    const size_t at = output.find("Run at quit: ");
    if (at == std::string::npos) return std::nullopt;
    const size_t comma = output.find(", ", at);
    if (comma == std::string::npos) return std::nullopt;
    return std::atoi(output.c_str() + comma + 2);
}

void PlayAndKill(const fs::path& root, int runs, unsigned seed, Lane& lane) {
    const fs::path user = root / "user";
    const fs::path file = user / "preferences.json";
    {
        std::ofstream script(root / "dig.txt");
        // Down two rows once the game takes input, then a strike at the block with a coin beside.
        script << "70 swipe down\n80 swipe down\n90 swipe down\n100 swipe right\n110 swipe right\n";
    }
    const std::vector<std::string> args{"--seed",
                                        "1",
                                        "--frames",
                                        "122",
                                        "--script",
                                        "dig.txt",
                                        "--screenshot",
                                        "shot.png",
                                        "--size",
                                        "270x480",
                                        "--consent=not-required"};
    // A large preference makes each save take a while, so that kills land in the middle of writing.
    fs::create_directories(user);
    std::ofstream(file) << R"({"padding": ")" << std::string(1 << 20, 'x') << "\"}\n";
    std::mt19937 random(seed);
    // How long a whole run takes, and its quit, learnt from the runs that end by themselves.
    double runSeconds = 1.0, quitSeconds = 0.2;
    Saved last;
    auto fail = [&](const std::string& what) {
        if (lane.failures.size() < 10)
            lane.failures.push_back("run " + std::to_string(lane.runs) + ": " + what);
    };
    for (int run = 0; run < runs && lane.failures.empty(); ++run) {
        ++lane.runs;
        const int how = std::uniform_int_distribution<int>(0, 9)(random);
        const auto start = Clock::now();
        Program program(user, args);
        bool quitSeen = false;
        if (how < 5) {
            // At any moment of the run: while it starts, loads, plays or quits.
            const auto delay = std::chrono::duration<double>(
                std::uniform_real_distribution<double>(0, runSeconds * 1.1)(random));
            while (Clock::now() - start < delay && program.Read(std::chrono::milliseconds(5))) {
            }
            program.Kill();
        } else if (how < 9) {
            // While it saves: the quit's log line comes just before the two saves.
            quitSeen = program.ReadUntil("Run at quit: ", start + std::chrono::seconds(60));
            std::this_thread::sleep_for(std::chrono::duration<double>(
                std::uniform_real_distribution<double>(0, quitSeconds)(random)));
            program.Kill();
        } else if (program.ReadUntil("Run at quit: ", start + std::chrono::seconds(60))) {
            // To its end by itself.
            const auto quit = Clock::now();
            program.Wait();
            quitSeconds = std::chrono::duration<double>(Clock::now() - quit).count();
        }
        program.Wait();
        if (program.Killed()) ++(how < 5 ? lane.killedAtRandom : lane.killedAfterQuit);
        quitSeen = quitSeen || program.output.find("Run at quit: ") != std::string::npos;
        if (!program.Killed()) {
            if (program.ExitCode() != 0) {
                fail("the program failed (" + std::to_string(program.Wait()) + "): " + program.output);
                break;
            }
            ++lane.completed;
            runSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        }

        const Saved now = ReadSaved(file);
        if (!now.problem.empty()) {
            fail(now.problem);
            break;
        }
        // Progress saved before is never lost; the save is the old text or the new one.
        if (now.coins < last.coins || now.playTime < last.playTime)
            fail("progress went back from " + std::to_string(last.coins) + " to " +
                 std::to_string(now.coins) + " coins");
        const std::optional<int> gained = quitSeen ? RunCoins(program.output) : std::nullopt;
        if (gained && now.coins != last.coins && now.coins != last.coins + *gained)
            fail(std::to_string(now.coins) + " coins saved: neither the old " + std::to_string(last.coins) +
                 " nor the new " + std::to_string(last.coins + *gained));
        if (!program.Killed() && gained && now.coins != last.coins + *gained)
            fail("a run that ended by itself saved " + std::to_string(now.coins) + " coins, not " +
                 std::to_string(last.coins + *gained));
        if (!Entries(user, "preferences.json.damaged").empty())
            fail("a preferences file was kept aside as damaged");
        const size_t temporaries = Entries(user, "preferences.json.tmp").size();
        if (temporaries > 1) fail(std::to_string(temporaries) + " temporary files pile up");
        if (temporaries == 1 && program.Killed()) ++lane.killedInSave;
        last = now;
    }
    // And the game still plays on from there.
    Program after(user, args);
    if (after.ExitCode() != 0) fail("the run after the kills failed: " + after.output);
    const Saved final = ReadSaved(file);
    if (final.coins < last.coins) fail("the last run lost coins");
    if (!Entries(user, "preferences.json.tmp").empty()) fail("a temporary file is left after a clean run");
    lane.coins = final.coins;
}

class StoredDataTest : public ::testing::Test {
protected:
    testsupport::TempDir dir;
};

// The game is killed with SIGKILL many times while it plays a digging script: at random moments,
// and right around its save at quit. After every kill the preferences file parses, and no progress
// that was saved before the kill is lost.
TEST_F(StoredDataTest, KilledAtAnyMomentTheGameKeepsItsSavedProgress) {
    constexpr int Lanes = 4;
    const int runs = RunCount();
    std::vector<Lane> lanes(Lanes);
    std::vector<std::thread> threads;
    const unsigned seed = std::random_device{}();
    for (int i = 0; i < Lanes; ++i) {
        fs::create_directories(dir.Path() / std::to_string(i));
        threads.emplace_back(PlayAndKill, dir.Path() / std::to_string(i), (runs + Lanes - 1 - i) / Lanes,
                             seed + static_cast<unsigned>(i), std::ref(lanes[i]));
    }
    for (std::thread& t : threads)
        t.join();
    Lane total;
    for (const Lane& lane : lanes) {
        for (const std::string& f : lane.failures)
            ADD_FAILURE() << f;
        total.runs += lane.runs;
        total.completed += lane.completed;
        total.killedAtRandom += lane.killedAtRandom;
        total.killedAfterQuit += lane.killedAfterQuit;
        total.killedInSave += lane.killedInSave;
        // Runs that completed saved what they dug.
        EXPECT_GT(lane.coins, 0);
    }
    std::printf(
        "kill test (seed %u): %d runs, %d ended by themselves, %d killed at random, %d killed around "
        "the save at quit, %d of them in the middle of writing it\n",
        seed, total.runs, total.completed, total.killedAtRandom, total.killedAfterQuit, total.killedInSave);
    EXPECT_EQ(total.runs, runs);
    EXPECT_GT(total.killedInSave, 0) << "no kill landed in a save";
}

TEST_F(StoredDataTest, ASecondGameOnTheSameUserFolderIsRefused) {
    const fs::path user = dir.Path() / "user";
    engine::FolderLock first;
    ASSERT_EQ(first.Take(user), engine::FolderLock::Result::Taken);
    Program second(user, {"--frames", "5"});
    EXPECT_EQ(second.ExitCode(), 1) << second.output;
    EXPECT_NE(second.output.find("quenlow: another quenlow is already playing with the user folder " +
                                 user.string() +
                                 "; close it, or give this one a folder of its own with --user-dir"),
              std::string::npos)
        << second.output;
    EXPECT_FALSE(fs::exists(user / "preferences.json"));

    first.Release();
    Program alone(user, {"--frames", "5"});
    EXPECT_EQ(alone.ExitCode(), 0) << alone.output;
    EXPECT_TRUE(fs::exists(user / "preferences.json"));
}

TEST_F(StoredDataTest, OverAFileSizeLimitTheSaveFailsAndSaysSoInsteadOfTheGameBeingKilled) {
    const fs::path user = dir.Path() / "user";
    Program limited(user, {"--frames", "5"}, 0);
    EXPECT_EQ(limited.ExitCode(), 0) << "status " << limited.Wait() << "\n" << limited.output;
    EXPECT_NE(limited.output.find("preferences not saved: cannot write " +
                                  (user / "preferences.json.tmp-").string()),
              std::string::npos)
        << limited.output;
    EXPECT_NE(limited.output.find(": File too large"), std::string::npos) << limited.output;
    // Nothing half-written is left: only the folder's lock.
    EXPECT_EQ(Entries(user, ""), std::vector<std::string>{".lock"});
}

}  // namespace
