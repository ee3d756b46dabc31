// The push service's desktop inbox: message files dropped into a folder, read with care.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Preferences.h"
#include "platform/Messaging.h"
#include "support/EngineFixture.h"

namespace {

using platform::Messaging;
namespace fs = std::filesystem;

// Gives each test an empty inbox in a temporary folder and a listener that collects delivered
// messages. ReadInbox takes the files and returns how many messages it accepted; the listener
// hears them in a later frame.
class MessagingInboxTest : public testsupport::EngineTest {
protected:
    MessagingInboxTest() {
        // Preferences are opened in the temporary folder before the messaging code is touched, so
        // stored values stay inside the test.
        engine::Preferences::Instance().Open(dir.Path() / "preferences.json");
        Messaging::Reset();
        fs::create_directory(inbox);
        listener = Messaging::AddMessageReceived(
            [this](const platform::MessageReceivedEventArgs& e) { heard.push_back(e.Message); });
    }
    ~MessagingInboxTest() override { Messaging::Reset(); }

    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the inbox is read.
    void Drop(const std::string& name, const std::string& text) const { std::ofstream(inbox / name) << text; }
    // Counts the warnings that mention the file, so a test can demand exactly one.
    int Warnings(const std::string& file) const {
        int n = 0;
        for (const engine::LogEntry& e : log.Entries())
            n += e.level == engine::LogLevel::Warning && e.message.find(file) != std::string::npos;
        return n;
    }

    // Must stay above inbox, whose initialiser uses it: members are initialised in order of
    // declaration.
    testsupport::TempDir dir;
    fs::path inbox = dir.Path() / Messaging::InboxFolder;
    engine::ListenerId listener = 0;
    std::vector<platform::PushMessage> heard;
};

TEST_F(MessagingInboxTest, MessagesAreDeliveredInNameOrderAndEveryFileReadIsRemoved) {
    // Written in the opposite order to their names, so delivery by time of creation would fail the
    // test.
    Drop("2.json", R"({"from": "/topics/news", "title": "Hi", "body": "Dig!", "data": {"k": "v"}})");
    Drop("1.json", R"({"from": "1234567890"})");
    Drop("notes.txt", "not a message");
    EXPECT_EQ(Messaging::ReadInbox(inbox), 2);
    Frames(1);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].From, "1234567890");
    EXPECT_EQ(heard[1].From, "/topics/news");
    EXPECT_EQ(heard[1].Body, "Dig!");
    EXPECT_EQ(heard[1].Data.at("k"), "v");
    EXPECT_FALSE(fs::exists(inbox / "1.json"));
    EXPECT_FALSE(fs::exists(inbox / "2.json"));
    EXPECT_TRUE(fs::exists(inbox / "notes.txt")) << "only message files are the inbox's";
    EXPECT_EQ(Messaging::ReadInbox(inbox), 0);
}

TEST_F(MessagingInboxTest, AFileThatHoldsNoMessageIsNamedInTheLogAndRemoved) {
    // One file for each way to be refused: cut off, not an object, no sender, a line break in the
    // sender that would begin a new line in the log, a body that is not text, and a data value
    // that is not text. In the last the body alone fills MaxMessageBytes, so the surrounding JSON
    // takes it over the limit.
    const std::vector<std::pair<std::string, std::string>> bad = {
        {"broken.json", R"({"from": "x")"},
        {"list.json", R"(["from", "x"])"},
        {"nobody.json", R"({"title": "Hi"})"},
        {"twolines.json", R"({"from": "a\nReceived a new message from: forged"})"},
        {"numbers.json", R"({"from": "a", "body": 7})"},
        {"data.json", R"({"from": "a", "data": {"n": 1}})"},
        {"huge.json", R"({"from": "a", "body": ")" + std::string(Messaging::MaxMessageBytes, 'x') + "\"}"},
    };
    for (const auto& [name, text] : bad)
        Drop(name, text);
    EXPECT_EQ(Messaging::ReadInbox(inbox), 0);
    Frames(1);
    EXPECT_TRUE(heard.empty());
    for (const auto& [name, text] : bad) {
        EXPECT_EQ(Warnings(name), 1) << name;
        EXPECT_FALSE(fs::exists(inbox / name)) << name;
    }
}

TEST_F(MessagingInboxTest, OnlyFilesOfTheFolderItselfAreRead) {
    // A link to a file elsewhere goes, the file it points at stays unread.
    const fs::path outside = dir.Path() / "secret.json";
    std::ofstream(outside) << R"({"from": "outside"})";
    fs::create_symlink(outside, inbox / "link.json");
    // The name ends like a message file's, but it is a folder: it is reported and left with its
    // contents.
    fs::create_directory(inbox / "folder.json");
    std::ofstream(inbox / "folder.json" / "inner.json") << R"({"from": "inner"})";

    EXPECT_EQ(Messaging::ReadInbox(inbox), 0);
    // The folder is still there at the second reading, which is what puts the single warning
    // expected below to the test.
    EXPECT_EQ(Messaging::ReadInbox(inbox), 0);
    Frames(1);
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(fs::is_symlink(inbox / "link.json"));
    EXPECT_TRUE(fs::exists(outside));
    EXPECT_EQ(Warnings("link.json"), 1);
    EXPECT_EQ(Warnings("folder.json"), 1) << "named once, not at every reading";
    EXPECT_TRUE(fs::exists(inbox / "folder.json" / "inner.json"));

    // An inbox that is itself a link is not read.
    fs::create_directory(dir.Path() / "elsewhere");
    std::ofstream(dir.Path() / "elsewhere" / "m.json") << R"({"from": "elsewhere"})";
    fs::create_directory_symlink(dir.Path() / "elsewhere", dir.Path() / "linked");
    // The linked folder holds a valid message, so 0 means that the link itself was refused.
    EXPECT_EQ(Messaging::ReadInbox(dir.Path() / "linked"), 0);
    EXPECT_TRUE(fs::exists(dir.Path() / "elsewhere" / "m.json"));
}

}  // namespace
