// The character board and its pop-ups as the game builds them, over a catalogue of three characters:
// the digger everyone owns, the miner for 2500 coins and the robot for 5000.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/screens/ScreenBuilders.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/Prefab.h"
#include "engine/text/Localization.h"
#include "game/GameVars.h"
#include "game/SaveGame.h"
#include "player/Characters.h"
#include "player/GameInput.h"
#include "services/Purchaser.h"
#include "support/GuiFixture.h"
#include "ui/CharacterBuyView.h"
#include "ui/CharacterDealView.h"
#include "ui/CharacterFreeView.h"
#include "ui/CharacterGetView.h"
#include "ui/CharacterSelectItem.h"
#include "ui/CharacterSelectView.h"
#include "ui/CharacterTorsSelect.h"
#include "ui/GuiHost.h"
#include "ui/GuiScroll.h"
#include "ui/LocalizedText.h"

using engine::Object;
using engine::Vector3;
using game::CharacterSelectItem;
using game::CharacterTorsSelect;

namespace {

TEST(CharacterPriceTest, ReadsAsThePlatesShowIt) {
    const std::pair<int, const char*> cases[] = {
        {0, "0"},     {999, "999"},      {1000, "1K"},      {1500, "1.5K"},
        {2000, "2K"}, {999999, "1000K"}, {2500000, "2.5M"}, {3000000, "3M"},
    };
    for (const auto& [price, text] : cases)
        EXPECT_EQ(CharacterTorsSelect::PriceText(price), text) << price;
}

game::Character Entry(const std::string& name, int price) {
    game::Character c;
    c.Name = name;
    c.Scene = name;
    c.SumToUnlock = price;
    return c;
}

// A store front that answers when the test says so.
class FakePurchaser : public game::Purchaser {
public:
    std::vector<std::string> bought;
    std::function<void()> success;
    std::function<void()> failure;

    std::string ProductPrice(const std::string&) override { return "$1.99"; }
    bool CanBuyProduct(const std::string&) override { return true; }
    void BuyProduct(const std::string& id, std::function<void()> succeeded,
                    std::function<void()> failed) override {
        bought.push_back(id);
        success = std::move(succeeded);
        failure = std::move(failed);
    }
};

class CharacterBoardTest : public testsupport::GuiTest {
protected:
    CharacterBoardTest() {
        engine::Preferences::Instance().Open(prefsDir.Path() / "preferences.json");
        game::SaveGame::ResetInstance();
        engine::Localization::Instance().Initialize("English");
        game::Characters catalogue;
        catalogue.SerializeList = {Entry("digger", 0), Entry("miner", 2500), Entry("robot", 5000)};
        game::Characters::Install(catalogue);
        CharacterTorsSelect::ForgetCharacters();
        purchaser = std::make_shared<FakePurchaser>();
        game::Purchaser::Install(purchaser);

        auto* host = Object::Create("Host")->AddComponent<game::GuiHost>();
        host->LoadCharacter = [this](const std::string& name) { loaded.push_back(name); };
        input = Object::Create("Input")->AddComponent<game::GameInput>();
        AddRegistryScreens();
        Build([&] { game::screens::BuildCharacterScreens(root, *views); });
        board = views->CharacterSelect.Get();
        Frames(2);
    }
    ~CharacterBoardTest() override {
        game::Purchaser::Install(nullptr);
        CharacterTorsSelect::ForgetCharacters();
        game::Characters::Reload();
        game::SaveGame::ResetInstance();
    }

    game::SaveGame& Save() { return game::SaveGame::Instance(); }
    CharacterSelectItem* Plate(const std::string& name) { return board->GetCharacterSelectItem(name); }
    void Open() {
        board->ShowAnimated();
        Frames(30);
    }
    void Press(const std::string& name) {
        std::function<void()> click = Plate(name)->SelectButton->Click;
        ASSERT_TRUE(click) << name;
        click();
        Frames(30);
    }
    bool ShowsPrice(const std::string& name) {
        return Plate(name)->characterTors->textSum->ActiveInHierarchy() &&
               !Plate(name)->characterTors->textName->ActiveInHierarchy();
    }
    Object& Parent() { return *board->CharactersParent.Get(); }

    testsupport::TempDir prefsDir;
    std::shared_ptr<FakePurchaser> purchaser;
    std::vector<std::string> loaded;
    game::GameInput* input = nullptr;
    game::CharacterSelectView* board = nullptr;
};

// A character is bought when the coins cover it exactly, charged once and saved at once; one coin short
// the press changes nothing and the board stays.
TEST_F(CharacterBoardTest, ExactCoinsBuyTheCharacterAndOneLessDoesNothing) {
    Save().SetPlayerCoins(2499);
    Open();
    ASSERT_TRUE(ShowsPrice("miner"));
    Press("miner");
    EXPECT_EQ(Save().PlayerCoins(), 2499);
    EXPECT_FALSE(Save().CharacterOwned("miner"));
    EXPECT_TRUE(board->Visible());
    EXPECT_TRUE(loaded.empty());

    Save().SetPlayerCoins(2500);
    Press("miner");
    EXPECT_EQ(loaded, std::vector<std::string>{"miner"});
    EXPECT_FALSE(board->Visible());
    EXPECT_FALSE(ShowsPrice("miner")) << "drawn as owned";
    // What the file holds, as the next launch reads it.
    engine::Preferences::Instance().Open(prefsDir.Path() / "preferences.json");
    game::SaveGame::ResetInstance();
    EXPECT_EQ(Save().PlayerCoins(), 0);
    EXPECT_TRUE(Save().CharacterOwned("miner"));
}

// The owned character is picked without a charge; the game decides whether it changed.
TEST_F(CharacterBoardTest, AnOwnedCharacterIsPickedWithoutACharge) {
    Save().SetPlayerCoins(9000);
    Open();
    EXPECT_FALSE(ShowsPrice("digger"));
    EXPECT_TRUE(ShowsPrice("robot"));
    EXPECT_EQ(Plate("robot")->characterTors->textSum->GetComponentInChildren<game::LocalizedText>()->Text(),
              "5K");
    Press("digger");
    EXPECT_EQ(loaded, std::vector<std::string>{"digger"});
    EXPECT_EQ(Save().PlayerCoins(), 9000);
    EXPECT_FALSE(board->Visible());
}

// The game's input is off while the board shows; a warning dialog over it hides it, and it comes
// back when the dialog closes.
TEST_F(CharacterBoardTest, StepsAsideForTheWarningDialogWithInputOffWhileShown) {
    Open();
    EXPECT_FALSE(input->Enabled());
    warningDialog->Show();
    Frames(2);
    EXPECT_FALSE(board->Visible());
    EXPECT_TRUE(input->Enabled());
    warningDialog->Hide();
    Frames(2);
    EXPECT_TRUE(board->Visible());
    board->HideAnimated();
    Frames(30);
    EXPECT_FALSE(board->Visible());
    EXPECT_TRUE(input->Enabled());
}

TEST_F(CharacterBoardTest, PlatesAreFoundIgnoringCaseAndAMissingOneIsAnError) {
    EXPECT_EQ(board->GetCharacterSelectItem("Miner"), Plate("miner"));
    EXPECT_EQ(board->GetCharacterSelectItem("nobody"), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "The character board has no plate for nobody"), 1);
}

// The free screen lends the board: the character's plate on the reference plate, the board's back
// button gone and its list deaf to touches; hiding gives everything back, and the rescue is never
// left undone, even when the picture had no time to swap.
TEST_F(CharacterBoardTest, TheFreeScreenLendsAndReturnsTheBoardAndKeepsTheRescue) {
    Save().SetCurrentCharacter("robot");
    const Vector3 rest = Parent().LocalPosition();
    game::CharacterFreeView* free = views->CharacterFree.Get();
    free->ShowAnimated();
    EXPECT_FALSE(Save().CharacterRescued("robot"));
    Frames(1);
    EXPECT_TRUE(board->Visible());
    EXPECT_FALSE(board->BackButton->Owner().ActiveSelf());
    EXPECT_FALSE(board->GuiScroll->TouchEnabled());
    const Vector3 plate = Plate("robot")->SelectButton->Owner().Position();
    const Vector3 reference = free->SelectAda->SelectButton->Owner().Position();
    EXPECT_NEAR(plate.x, reference.x, 0.01f);
    EXPECT_NEAR(plate.y, reference.y, 0.01f);
    EXPECT_GT(Parent().LocalScale().x, 1.0f) << "zoomed onto the larger reference";

    free->HideAnimated();
    Frames(30);
    EXPECT_TRUE(Save().CharacterRescued("robot"));
    EXPECT_FALSE(board->Visible());
    EXPECT_TRUE(board->BackButton->Owner().ActiveSelf());
    EXPECT_TRUE(board->GuiScroll->TouchEnabled());
    EXPECT_EQ(Parent().LocalPosition(), rest);
    EXPECT_EQ(Parent().LocalScale(), Vector3::One());
}

// The lifted plate shows the whole figure in front of its picture, and no figure left on the board
// draws over the screen's play button.
TEST_F(CharacterBoardTest, TheFreeScreenDrawsTheWholeFigureOverItsPictureAndUnderItsButton) {
    engine::RenderSystem& render = engine::RenderSystem::Install(engine);
    game::CharacterFreeView* free = views->CharacterFree.Get();
    free->ShowAnimated();
    Frames(30);
    Object* figure = Plate("digger")->characterTors->CurrentObject();
    ASSERT_NE(figure, nullptr);
    // The game's GUI camera draws the figures' layer too.
    camera->SetCullingMask(camera->CullingMask() | (1 << figure->Layer()));
    Frames(1);
    const engine::DrawList* pass = render.LastPassOf(*camera);
    ASSERT_NE(pass, nullptr);
    auto first = [pass](const Object& o) {
        for (size_t i = 0; i < pass->Commands.size(); ++i) {
            if (pass->Commands[i].ObjectId == o.InstanceId()) return static_cast<int>(i);
        }
        return -1;
    };
    Object* body = figure->Find("Model");
    ASSERT_NE(body, nullptr);
    Object* tool = body->Find("Hammer");
    ASSERT_NE(tool, nullptr);
    const int picture = first(*Plate("digger")->PlateContent);
    ASSERT_GE(picture, 0);
    EXPECT_GT(first(*body), picture) << "the body";
    EXPECT_GT(first(*tool), first(*body)) << "the tool, in front of the body";
    EXPECT_GT(first(Plate("digger")->NamePlate->Owner()), picture) << "the name";

    int button = static_cast<int>(pass->Commands.size());
    for (const auto* r : free->PlayButton->Owner().GetComponentsInChildren<engine::Renderer>(false)) {
        const int at = first(r->Owner());
        if (at >= 0) button = std::min(button, at);
    }
    for (const char* other : {"miner", "robot"}) {
        for (const auto* r : Plate(other)->Owner().GetComponentsInChildren<engine::SpriteRenderer>(false)) {
            for (size_t i = 0; i < pass->Commands.size(); ++i) {
                if (pass->Commands[i].ObjectId != r->Owner().InstanceId()) continue;
                EXPECT_LT(static_cast<int>(i), button) << other << " " << r->Owner().Name();
            }
        }
    }
}

// After a purchase the buy screen hands over to the get screen and the board does not come back;
// closing the buy screen with its back button brings the board back smoothly.
TEST_F(CharacterBoardTest, BuyThenGetAfterAPurchaseAndBackReturnsToTheBoard) {
    Open();
    game::CharacterBuyView* buy = views->CharacterBuy.Get();
    game::CharacterGetView* get = views->CharacterGet.Get();
    buy->ShowAnimated("robot");
    Frames(30);
    EXPECT_EQ(buy->BuyText->Text().find("{price}"), std::string::npos);
    EXPECT_NE(buy->BuyText->Text().find("$1.99"), std::string::npos);
    EXPECT_FALSE(board->BackButton->Owner().ActiveSelf());
    buy->BackButton->Click();
    Frames(60);
    EXPECT_FALSE(buy->Visible());
    EXPECT_TRUE(board->Visible());
    EXPECT_TRUE(board->BackButton->Owner().ActiveSelf());
    EXPECT_TRUE(board->GuiScroll->TouchEnabled());
    EXPECT_NEAR(Parent().LocalScale().x, 1.0f, 0.01f) << "the board eased back";

    buy->ShowAnimated("robot");
    Frames(30);
    buy->BuyButton->Click();
    ASSERT_EQ(purchaser->bought, std::vector<std::string>{"quenlow.character.robot"});
    purchaser->success();
    Frames(60);
    EXPECT_FALSE(buy->Visible());
    EXPECT_TRUE(get->Visible());
    EXPECT_EQ(get->characterName, "robot");
    EXPECT_NE(get->CharacterName->Text().find("Robot"), std::string::npos);
    get->PlayButton->Click();
    get->PlayButton->Click();  // during the outro: nothing more
    Frames(60);
    EXPECT_EQ(loaded, std::vector<std::string>{"robot"});
    EXPECT_FALSE(get->Visible());
    EXPECT_FALSE(board->Visible());
}

// The deal answers once: after a purchase the hearts are granted and saved, and its other button
// does nothing any more.
TEST_F(CharacterBoardTest, TheDealAnswersOnce) {
    game::CharacterDealView* deal = views->CharacterDeal.Get();
    int saved = 0, notSaved = 0;
    Save().SetSaveMeCoins(1);
    deal->StartRoutine(deal->ShowRoutine(
        "miner", [&] { ++saved; }, [&] { ++notSaved; }));
    Frames(5);
    EXPECT_NE(deal->Text->Text().find(std::to_string(game::GameVars::CharacterDealSaveMeCoins)),
              std::string::npos);
    deal->BuyButton->Click();
    purchaser->success();
    EXPECT_FALSE(deal->ResetButton->Click) << "no second answer";
    Frames(5);
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(notSaved, 0);
    EXPECT_EQ(Save().SaveMeCoins(), 1 + game::GameVars::CharacterDealSaveMeCoins);
}

// A carousel of three figures: copies are made as they first show and stripped of what plays; the
// left button on the first figure shows the last.
class CarouselTest : public testsupport::GuiTest {
protected:
    static engine::PrefabRef Figure(const std::string& name) {
        return engine::MakePrefab(name, [name](Object* parent) {
            Object* o = Object::Create(name, parent);
            o->AddComponent<engine::BoxCollider2D>();
            Object::Create("SFX", o);
            return o;
        });
    }
    CarouselTest() {
        CharacterTorsSelect::ForgetCharacters();
        Build([&] {
            Object* o = Object::Create("Tors", root);
            tors = o->AddComponent<CharacterTorsSelect>();
            tors->torses = {Figure("a"), Figure("b"), Figure("c")};
            left = AddButton("Left", o, {0, 0, 10, 10});
            AddButton("Right", o, {20, 0, 10, 10});
        });
    }
    ~CarouselTest() override { CharacterTorsSelect::ForgetCharacters(); }

    CharacterTorsSelect* tors = nullptr;
    game::GuiButton* left = nullptr;
};

TEST_F(CarouselTest, WrapsAndMakesEachCopyOnceStripped) {
    ASSERT_TRUE(tors->CurrentObject());
    EXPECT_EQ(tors->CurrentObject()->Name(), "a(Clone)");
    EXPECT_FALSE(tors->objects[2].Get()) << "not shown yet";
    left->Click();
    EXPECT_EQ(tors->GetCurrentTorsIndex(), 2);
    Object* last = tors->CurrentObject();
    ASSERT_TRUE(last);
    EXPECT_EQ(last->Name(), "c(Clone)");
    EXPECT_FALSE(last->GetComponent<engine::BoxCollider2D>());
    EXPECT_FALSE(last->Find("SFX"));
    EXPECT_FALSE(tors->objects[0]->ActiveSelf()) << "one figure at a time";
    tors->right->Click();
    EXPECT_EQ(tors->CurrentObject(), tors->objects[0].Get()) << "kept, not made again";
    // No catalogue character has these figures: none can be picked.
    EXPECT_EQ(tors->GetSelectedCharacter().first, nullptr);
}

}  // namespace
