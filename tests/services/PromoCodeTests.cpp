/*
 * Checks how a redeemed code becomes a grant in the saved game, from the text of the server's
 * reply to the values read back from disk. The first tests hand a reply straight to CodeResult and
 * call Apply(). The later ones run PromoCodeLinkHandler against a local TLS server that records
 * the requested paths and answers with the fixture's reply. The saved game, preferences, HTTPS
 * client, launch link and host callbacks are shared by the whole process, so the fixtures set them
 * up and reset them around a test. Frames are simulated but the network takes real time, so redeem
 * tests call Settle() before they look at results.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Preferences.h"
#include "game/SaveGame.h"
#include "platform/Application.h"
#include "platform/HttpsClient.h"
#include "platform/StandInSettings.h"
#include "player/Characters.h"
#include "services/CodeResult.h"
#include "services/PromoCodeLinkHandler.h"
#include "services/ServicesHost.h"
#include "support/EngineFixture.h"
#include "support/TlsTestServer.h"

namespace {

using game::CodeResult;
using game::PromoCodeLinkHandler;
using game::SaveGame;
using testsupport::TestCertificate;
using testsupport::TlsTestServer;

// A saved game in a temporary folder, the character catalogue of the game's data, and what the
// game-services platform was told.
class PromoTest : public testsupport::EngineTest {
protected:
    // The preferences are opened in the temporary folder before the saved game is reset, so the
    // next SaveGame::Instance() starts from that folder. Scores meant for the game-services
    // platform land in posted.
    PromoTest() {
        engine::Preferences::Instance().Open(prefsDir.Path() / "preferences.json");
        SaveGame::ResetInstance();
        game::Characters::Reload();
        game::ServicesHost::Instance().Games.PostScore = [this](int score) { posted.push_back(score); };
    }
    // All of this state outlives the fixture object. The host in particular holds a callback that
    // captured this, so it has to be reset before posted is destroyed, which happens after this
    // body has run.
    ~PromoTest() override {
        PromoCodeLinkHandler::ResetProcess();
        platform::StandInSettings::Reset();
        platform::Application::Reset();
        platform::HttpsClient::Reset();
        game::ServicesHost::Reset();
        SaveGame::ResetInstance();
    }
    // The saved game as the next start reads it from disk.
    static SaveGame& Reread() {
        // The path is copied first because Open() is called on the same object that File() comes
        // from. Reopening replaces what is in memory with what the file holds, so a value found
        // through Reread() must have been written.
        const std::filesystem::path file = engine::Preferences::Instance().File();
        engine::Preferences::Instance().Open(file);
        SaveGame::ResetInstance();
        return SaveGame::Instance();
    }
    bool Logged(const std::string& text) const {
        for (const auto& e : log.Entries()) {
            if (e.message.find(text) != std::string::npos) return true;
        }
        return false;
    }

    testsupport::TempDir prefsDir;
    std::vector<int> posted;
};

// The setters are not followed by Save(), so the values can reach the disk only through Apply().
// The level and best score are replaced by the higher ones, 2 to 5 and 100 to 900, while hearts
// are added: 1 + 3 = 4. Raising the level also clears the three mission flags.
TEST_F(PromoTest, AReplyGrantsWhatItSaysAndSavesIt) {
    SaveGame& save = SaveGame::Instance();
    save.SetMissionLevel(2);
    save.SetCompletedMissions({true, false, true});
    save.SetBestScore(100);
    save.SetSaveMeCoins(1);
    CodeResult(R"({"mission_level": 5, "top_score": 900, "save_me": 3, "characters": ["miner", "ROBOT"]})")
        .Apply();

    SaveGame& read = Reread();
    EXPECT_EQ(read.MissionLevel(), 5);
    EXPECT_EQ(read.CompletedMissions(), (std::array<bool, 3>{false, false, false})) << "a new set starts";
    EXPECT_EQ(read.BestScore(), 900);
    EXPECT_EQ(posted, std::vector<int>{900});
    EXPECT_EQ(read.SaveMeCoins(), 4);
    EXPECT_TRUE(read.CharacterOwned("miner"));
    EXPECT_TRUE(read.CharacterOwned("robot")) << "under the catalogue's own name";
}

TEST_F(PromoTest, WhatAReplyDoesNotRaiseStaysAsItWas) {
    // The expected state after one reply. A null logged means that the log is not checked for that
    // row. Hearts are a sum that stops at zero: 2 + 4 gives 6, and 2 - 50 gives 0 and not -48. In
    // the row of bad numbers 4294967296 is 2^32, just past 32 bits, 7.0 is written as a fraction
    // and "9" is a string, so all three fields are passed over.
    struct Case {
        const char* what;
        const char* reply;
        int level, best, hearts;
        bool flagsKept;
        const char* logged;
    };
    // Saved before each: mission level 5 with the first mission done, best 900, 2 hearts.
    const Case cases[] = {
        {"the same level and best", R"({"mission_level": 5, "top_score": 900})", 5, 900, 2, true, nullptr},
        {"lower ones", R"({"mission_level": 1, "top_score": 3, "save_me": 1})", 5, 900, 3, true, nullptr},
        {"no characters", R"({"save_me": 4})", 5, 900, 6, true, nullptr},
        {"hearts taken away stop at 0", R"({"save_me": -50})", 5, 900, 0, true, nullptr},
        {"not JSON", "<html>sorry</html>", 5, 900, 2, true, "Empty code"},
        {"an empty reply", "", 5, 900, 2, true, "Empty code"},
        {"numbers that are not 32-bit integers",
         R"({"mission_level": 7.0, "top_score": 4294967296, "save_me": "9"})", 5, 900, 2, true,
         "is not a 32-bit integer"},
        {"characters that are not a list", R"({"save_me": 1, "characters": "miner"})", 5, 900, 3, true,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.Clear();
        posted.clear();
        SaveGame& save = SaveGame::Instance();
        save.SetMissionLevel(5);
        save.SetCompletedMissions({true, false, false});
        save.SetBestScore(900);
        save.SetSaveMeCoins(2);
        // The starting state is written out here because some replies grant nothing. Reread() must
        // still find level 5, best 900 and 2 hearts when Apply() has nothing to store.
        save.Save();
        CodeResult(c.reply).Apply();
        SaveGame& read = Reread();
        EXPECT_EQ(read.MissionLevel(), c.level);
        // The first flag was set to true above, and a new mission set would start with it false,
        // so this one flag shows whether the level was treated as raised.
        EXPECT_EQ(read.CompletedMissions()[0], c.flagsKept);
        EXPECT_EQ(read.BestScore(), c.best);
        EXPECT_EQ(read.SaveMeCoins(), c.hearts);
        EXPECT_TRUE(posted.empty()) << "no score is reported that is not a new best";
        if (c.logged) {
            EXPECT_TRUE(Logged(c.logged));
        }
    }
}

// The cap counts entries of the list as they come, not accepted names. The four entries of the
// first line and the repeated "digger" fill exactly MaxCharacters places, so "robot" falls just
// outside although only two names were accepted.
TEST_F(PromoTest, OnlyCatalogueCharactersAreGivenAndTheListIsCapped) {
    // Four entries: a catalogue name, an unknown name, a number, and a name one byte longer than
    // MaxNameBytes.
    std::string names = R"("miner", "ghost", 7, ")" + std::string(CodeResult::MaxNameBytes + 1, 'r') + R"(")";
    for (size_t i = 4; i < CodeResult::MaxCharacters; ++i)
        names += R"(, "digger")";
    names += R"(, "robot")";
    const CodeResult result("{\"characters\": [" + names + "]}");
    EXPECT_EQ(result.Characters, (std::vector<std::string>{"miner", "digger"}))
        << "robot comes after the cap, the rest are not characters, and digger comes once";
    result.Apply();
    SaveGame& read = Reread();
    EXPECT_FALSE(read.CharacterOwned("ghost"));
    EXPECT_FALSE(read.CharacterOwned("robot"));
    // A false ownership flag would still leave the name in the saved text, so the text itself is
    // searched.
    EXPECT_EQ(read.Serialize().find("ghost"), std::string::npos) << "no flag under a name of the reply's";
}

// The handler against a redeem server on 127.0.0.1 whose certificate the client trusts.
class PromoRedeemTest : public PromoTest {
protected:
    // The client is told to trust this test's own certificate, and the address ends in a slash
    // because the encoded code follows it as the last path segment. GameReady reads ready at the
    // time of the call, so a test can switch it between frames.
    PromoRedeemTest() {
        platform::HttpsClient::SetTrustedCertificate(local.CertificatePem);
        platform::StandInSettings::Current().RedeemUrl = server.Origin() + "/redeem/";
        game::ServicesHost::Instance().Game.GameReady = [this] { return ready; };
    }
    PromoCodeLinkHandler* MakeHandler() {
        return Make("PromoCodeLinkHandler")->AddComponent<PromoCodeLinkHandler>();
    }
    // Frames with a little real time between them while the condition holds.
    bool RunWhile(const std::function<bool()>& condition, double seconds = 10) {
        // The limit is real time, since a request depends on the server and not on simulated
        // frames. The result is true when the condition has ended and false when the time ran out
        // first, so a hanging request fails the test instead of blocking it.
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (condition() && std::chrono::steady_clock::now() < until) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return !condition();
    }
    // Frames until every request has ended.
    bool Settle() {
        // One frame runs before the count is read, to let the handler begin what it does on a
        // frame. If nothing was sent, the wait ends at once with true, which lets tests use this
        // for refused codes too.
        Frames(1);
        return RunWhile([] { return platform::HttpsClient::InFlight() > 0; });
    }

    // The order of these members matters: the server is built from the certificate, and its
    // callback reads reply, so both must exist before it. The callback reads reply anew for a
    // request, so assigning to it changes the next answer.
    TestCertificate local = TestCertificate::Make({"localhost"}, {"127.0.0.1"});
    TlsTestServer::Reply reply{200, R"({"save_me": 5})"};
    TlsTestServer server{local, [this](const std::string&) { return reply; }};
    bool ready = false;
};

TEST_F(PromoRedeemTest, TheLaunchLinkIsRedeemedOnceTheGameIsReadyAndOnlyOnce) {
    platform::Application::SetLaunchLink("quenlow://WELCOME/2027?x");
    PromoCodeLinkHandler* handler = MakeHandler();
    Frames(30);
    EXPECT_TRUE(server.Paths().empty()) << "not before the game is ready";
    ready = true;
    // At 60 frames a second these 20 frames are a third of a second, still inside the handler's
    // delay. The next 20 bring it to two thirds, past the half second.
    Frames(20);
    EXPECT_TRUE(server.Paths().empty()) << "half a second after";
    Frames(20);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(server.Paths(), std::vector<std::string>{"/redeem/WELCOME%2F2027%3Fx"});
    EXPECT_EQ(Reread().SaveMeCoins(), 5);

    handler->OnAppPaused(false);
    handler->OnAppFocus(true);
    handler->OnAppPaused(true);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(server.Paths().size(), 1u) << "resume and focus find the link handled";
    EXPECT_EQ(PromoCodeLinkHandler::ProcessedUrls(), std::vector<std::string>{"quenlow://WELCOME/2027?x"});
    // The code has 14 characters. The log shows ten stars and the last four, "27?x", while
    // ProcessedUrls() keeps the link whole.
    EXPECT_TRUE(Logged("Applying code **********27?x"));
    for (const auto& e : log.Entries())
        EXPECT_EQ(e.message.find("WELCOME"), std::string::npos) << "logged in the clear: " << e.message;
}

TEST_F(PromoRedeemTest, LinksOfOtherSchemesAreRecordedAndNeverRedeemed) {
    ready = true;
    PromoCodeLinkHandler* handler = MakeHandler();
    // The prefix must match exactly: another scheme, the right scheme in capitals and a single
    // slash are all turned down. They still count as processed, which gives three entries.
    for (const char* link : {"https://quenlow.example/redeem/X", "QUENLOW://X", "quenlow:/X"}) {
        platform::Application::SetLaunchLink(link);
        handler->OnAppFocus(true);
    }
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(server.Paths().empty());
    EXPECT_EQ(PromoCodeLinkHandler::ProcessedUrls().size(), 3u);
}

// The game is never marked ready here, so GetCode() does not wait for it as a launch link does.
TEST_F(PromoRedeemTest, ATypedCodeGoesAsOneEncodedSegmentAndABadOneNotAtAll) {
    struct Case {
        std::string code;
        const char* path;  // none: nothing is sent
    };
    // Letters, digits, '-', '_' and '~' pass unchanged and other bytes become %XX. The dot is
    // encoded as well, so "../admin" stays one segment, and a two-byte UTF-8 letter turns into two
    // escapes. The length limit counts bytes and includes MaxKeyBytes itself.
    const Case cases[] = {
        {"A/B?C", "/redeem/A%2FB%3FC"},
        {"../admin", "/redeem/%2E%2E%2Fadmin"},
        {"a b#c%d&e=f", "/redeem/a%20b%23c%25d%26e%3Df"},
        {"Mix-ed_~09", "/redeem/Mix-ed_~09"},
        {"\xC3\xA9t\xC3\xA9", "/redeem/%C3%A9t%C3%A9"},
        {std::string(PromoCodeLinkHandler::MaxKeyBytes, 'k'), nullptr /* below: the longest code is sent */},
        {"", nullptr},
        {std::string(PromoCodeLinkHandler::MaxKeyBytes + 1, 'k'), nullptr},
    };
    PromoCodeLinkHandler* handler = MakeHandler();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const size_t before = server.Paths().size();
        handler->GetCode(c.code);
        ASSERT_TRUE(Settle());
        const std::vector<std::string> paths = server.Paths();
        if (c.path) {
            ASSERT_EQ(paths.size(), before + 1);
            EXPECT_EQ(paths.back(), c.path);
        } else if (c.code.size() == PromoCodeLinkHandler::MaxKeyBytes) {
            ASSERT_EQ(paths.size(), before + 1);
            EXPECT_EQ(paths.back(), "/redeem/" + c.code);
        } else {
            EXPECT_EQ(paths.size(), before);
        }
    }
}

TEST_F(PromoRedeemTest, ACodeIsGrantedOnceEvenWhenItComesTwice) {
    PromoCodeLinkHandler* handler = MakeHandler();
    handler->GetCode("TWICE");
    // The second call comes before the first request has been settled and the third after it has
    // succeeded. Both are dropped, so one request is made and 5 hearts are granted, not 15.
    handler->GetCode("TWICE");
    ASSERT_TRUE(Settle());
    handler->GetCode("TWICE");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(server.Paths().size(), 1u);
    EXPECT_EQ(Reread().SaveMeCoins(), 5);
    handler->GetCode("OTHER");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Reread().SaveMeCoins(), 10) << "another code grants again";
}

TEST_F(PromoRedeemTest, AFailedRedeemGrantsNothingAndSaysWhyInTheLog) {
    struct Case {
        const char* what;
        TlsTestServer::Reply reply;
        bool untrusted = false;
        const char* logged;
    };
    const Case cases[] = {
        {"not found", {404, R"({"save_me": 5})"}, false, "Error processing code: HTTP status 404"},
        {"server error", {500, R"({"save_me": 5})"}, false, "Error processing code: HTTP status 500"},
        {"a certificate the client does not trust",
         {200, R"({"save_me": 5})"},
         true,
         "Error processing code: SSL"},
    };
    PromoCodeLinkHandler* handler = MakeHandler();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.Clear();
        reply = c.reply;
        // The replacement certificate carries the same names as the server's own, so trust is the
        // only thing that differs. The handshake then fails before an HTTP request is sent.
        platform::HttpsClient::SetTrustedCertificate(
            c.untrusted ? TestCertificate::Make({"localhost"}, {"127.0.0.1"}).CertificatePem
                        : local.CertificatePem);
        // The same code is used in all rows. A failure must therefore leave it free to be tried
        // again, or the second row would send nothing and the path count at the end would be 1.
        handler->GetCode("FAILS");
        ASSERT_TRUE(Settle());
        EXPECT_TRUE(Logged(c.logged));
        EXPECT_EQ(Reread().SaveMeCoins(), 0);
    }
    EXPECT_EQ(server.Paths().size(), 2u) << "the untrusted server never saw the request";
}

TEST_F(PromoRedeemTest, WithoutARedeemAddressNothingIsSent) {
    platform::StandInSettings::Current().RedeemUrl.clear();
    PromoCodeLinkHandler* handler = MakeHandler();
    EXPECT_FALSE(handler->Available());
    handler->GetCode("CODE");
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(server.Paths().empty());
    EXPECT_TRUE(Logged("Error processing code: no redeem address is set"));
}

}  // namespace
