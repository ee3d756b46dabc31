/*
 * Drives the code entry field and the promo code screen frame by frame. The field's tests build it
 * by hand, queue text and keys through the input feed, run a frame and read back code and caret.
 * The screen's tests load the game, click through the title and daily tasks to the screen, and
 * redeem over HTTPS against a local server, whose recorded paths and reply show what was sent and
 * credited. Settings and client state belong to the process, so the fixture puts them back after
 * each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/TextRenderer.h"
#include "platform/HttpsClient.h"
#include "platform/StandInSettings.h"
#include "services/PromoCodeLinkHandler.h"
#include "support/GameFixture.h"
#include "support/TlsTestServer.h"
#include "ui/CodeEntryField.h"
#include "ui/DailyTasksView.h"
#include "ui/PromocodeView.h"
#include "ui/Splash.h"
#include "ui/StartView.h"
#include "world/SectionTemplateLoader.h"

namespace {

using engine::KeyCode;
using game::CodeEntryField;

// The field alone, fed as the desktop feeds text input.
class CodeEntryFieldTest : public testsupport::EngineTest {
protected:
    CodeEntryFieldTest() {
        engine::Object* o = Make("CodeField");
        field = o->AddComponent<CodeEntryField>();
        field->Text = Make("Code", o)->AddComponent<engine::TextRenderer>();
        auto* measure = Make("Measure", o)->AddComponent<engine::TextRenderer>();
        measure->SetEnabled(false);
        field->Measure = measure;
        field->Caret = Make("Caret", o);
        field->Placeholder = Make("Placeholder", o);
        Frames(1);
    }
    using Entry = std::variant<std::string, KeyCode>;
    // Queues all entries and then runs a single frame, so the field has to apply a mix of text and
    // keys in the order given within that one frame.
    void Feed(const std::vector<Entry>& entries) {
        engine::InputFeed& feed = engine::InputSystem::Get().Feed();
        for (const Entry& e : entries) {
            if (const auto* text = std::get_if<std::string>(&e)) {
                feed.TextTyped(*text);
            } else {
                feed.TextKey(std::get<KeyCode>(e));
            }
        }
        Frames(1);
    }

    CodeEntryField* field = nullptr;
};

TEST_F(CodeEntryFieldTest, TypingEditsAtTheCaretWithinTheLimit) {
    struct Case {
        const char* what;
        std::vector<Entry> entries;
        std::string code;
        size_t caret;
    };
    const std::string longest(CodeEntryField::MaxLength, 'z');
    // The caret counts characters from the start: "ab" and a left arrow leave it at 1, and "X"
    // goes in there and moves it to 2. In the last case the caret stands at 1 with "abc" already
    // in the field, so only MaxLength - 3 characters still fit. They go in after the "a", the
    // caret ends at MaxLength - 2, and "bc" is kept while the rest of the paste is dropped.
    const Case cases[] = {
        {"insert in the middle", {"ab", KeyCode::LeftArrow, "X"}, "aXb", 2},
        {"delete and backspace",
         {"abc", KeyCode::Home, KeyCode::Delete, KeyCode::End, KeyCode::Backspace},
         "b",
         1},
        {"editing nothing",
         {KeyCode::Backspace, KeyCode::Delete, KeyCode::LeftArrow, KeyCode::RightArrow},
         "",
         0},
        {"only what a code is made of", {"hello world\n\t\xC3\xA4!"}, "helloworld!", 11},
        {"a paste over the limit", {longest + "tail"}, longest, CodeEntryField::MaxLength},
        {"the limit holds in the middle too",
         {"abc", KeyCode::LeftArrow, KeyCode::LeftArrow, longest},
         "a" + longest.substr(0, CodeEntryField::MaxLength - 3) + "bc",
         CodeEntryField::MaxLength - 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one field, so leftover text or caret position would leak into the next
        // one.
        field->Clear();
        Feed(c.entries);
        EXPECT_EQ(field->Code(), c.code);
        EXPECT_EQ(field->CaretIndex(), c.caret);
        EXPECT_EQ(field->Text->Text(), c.code);
        EXPECT_EQ(field->Placeholder->ActiveSelf(), c.code.empty());
    }
}

TEST_F(CodeEntryFieldTest, TheCaretStandsAfterItsCharacterAndTextInputEndsWithTheField) {
    // Compares positions only with each other, end against middle against start, so the test does
    // not depend on the widths of a font.
    Feed({"WW"});
    const float end = field->Caret->LocalPosition().x;
    Feed({KeyCode::LeftArrow});
    const float middle = field->Caret->LocalPosition().x;
    Feed({KeyCode::Home});
    EXPECT_LT(field->Caret->LocalPosition().x, middle);
    EXPECT_LT(middle, end);
    EXPECT_TRUE(engine::Input::Current().TextInputActive());

    field->Owner().SetActive(false);
    Frames(2);
    EXPECT_FALSE(engine::Input::Current().TextInputActive()) << "nobody asks for it";
    // Text fed while no field wants it must be dropped, not kept for the next field that opens.
    engine::InputSystem::Get().Feed().TextTyped("lost");
    Frames(1);
    EXPECT_TRUE(engine::Input::Current().TextEntries().empty());
}

// The screen in the game, opened from the daily tasks, against a redeem server on 127.0.0.1.
class PromocodeViewTest : public testsupport::GameTest {
protected:
    ~PromocodeViewTest() override {
        game::PromoCodeLinkHandler::ResetProcess();
        platform::StandInSettings::Reset();
        platform::HttpsClient::Reset();
    }
    // An ASSERT that fails in here only leaves this helper, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well. Without the service the redeem address is
    // not set, though the server runs all the same.
    void LoadToDailyTasks(bool withService) {
        if (withService) {
            platform::HttpsClient::SetTrustedCertificate(local.CertificatePem);
            platform::StandInSettings::Current().RedeemUrl = server.Origin() + "/redeem/";
        }
        Save().SetTutorialComplete(true);
        // The title stays up: no camera pan into a run.
        OnBuilt = [] { game::SectionTemplateLoader::RegisterTrigger("CameraFrame", [](engine::Object&) {}); };
        Load();
        ASSERT_TRUE(RunUntilReady());
        ASSERT_TRUE(RunWhile([this] { return views->Splash->Visible(); }, 120));
        Frames(40);
        views->StartView->DailyTasksButton->Click();
        Frames(40);
        ASSERT_TRUE(views->DailyTasks->Visible());
        promo = views->PromocodeUI.Get();
        ASSERT_TRUE(promo);
        views->DailyTasks->GetPrizeButton->Click();
        Frames(40);
        ASSERT_TRUE(promo->Visible());
    }
    // Press and release fall in separate frames, so the game sees a whole key stroke.
    void Key(int action) {
        feed.ActionDown(action);
        Frames(1);
        feed.ActionUp(action);
        Frames(1);
    }
    // The first frame lets a press just made start its request; without it the count could still
    // be zero and the wait end too early. Frames keep running while it waits, and ten seconds of
    // real time bound it.
    bool WaitForRequests() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        Frames(1);
        while (platform::HttpsClient::InFlight() > 0 && std::chrono::steady_clock::now() < until) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return platform::HttpsClient::InFlight() == 0;
    }

    // Must stay declared above the server, which is constructed from it.
    testsupport::TestCertificate local = testsupport::TestCertificate::Make({"localhost"}, {"127.0.0.1"});
    testsupport::TlsTestServer server{local, [](const std::string&) {
                                          return testsupport::TlsTestServer::Reply{200, R"({"save_me": 2})"};
                                      }};
    game::PromocodeView* promo = nullptr;
};

TEST_F(PromocodeViewTest, ATypedCodeIsRedeemedWithReturnAndTheBackRequestsCloseTheScreens) {
    ASSERT_NO_FATAL_FAILURE(LoadToDailyTasks(true));
    EXPECT_TRUE(promo->Entry->ActiveSelf());
    EXPECT_FALSE(promo->Unavailable->ActiveSelf());
    EXPECT_EQ(gui->FocusView(), promo->RedeemButton.Get());

    // The slash and question mark would split the path or begin a query if sent raw, so the server
    // must see them as %2F and %3F.
    feed.TextTyped("A/B?C");
    Frames(1);
    EXPECT_EQ(promo->CodeField->Code(), "A/B?C");
    Key(5);
    ASSERT_TRUE(WaitForRequests());
    EXPECT_EQ(server.Paths(), std::vector<std::string>{"/redeem/A%2FB%3FC"});
    EXPECT_EQ(Save().SaveMeCoins(), 2);
    EXPECT_TRUE(promo->CodeField->Code().empty()) << "the field is ready for the next code";

    engine.InjectBackRequest();
    Frames(40);
    EXPECT_FALSE(promo->Visible());
    EXPECT_TRUE(views->DailyTasks->Visible());
    EXPECT_FALSE(engine::Input::Current().TextInputActive());
    engine.InjectBackRequest();
    Frames(40);
    EXPECT_FALSE(views->DailyTasks->Visible()) << "the second back closes the daily tasks";
    EXPECT_EQ(gui->FocusView(), views->StartView->DailyTasksButton.Get());
}

TEST_F(PromocodeViewTest, WithoutARedeemAddressTheScreenSaysThereIsNoService) {
    // The server is up but its address is not handed over, so the empty path list at the end shows
    // that nothing was sent.
    ASSERT_NO_FATAL_FAILURE(LoadToDailyTasks(false));
    EXPECT_FALSE(promo->Entry->ActiveSelf());
    EXPECT_TRUE(promo->Unavailable->ActiveSelf());
    EXPECT_EQ(gui->FocusView(), promo->Back.Get());
    Key(5);
    Frames(40);
    EXPECT_FALSE(promo->Visible()) << "Return on the back button closes it";
    EXPECT_TRUE(server.Paths().empty());
}

}  // namespace
