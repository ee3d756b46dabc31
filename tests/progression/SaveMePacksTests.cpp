/*
 * Checks the catalogue of heart packs, both as shipped and as parsed from JSON written in the
 * test. FromJson collects errors while keeping the usable packs, Install makes the result the
 * shared catalogue, and List and BySize read from it. Because that catalogue is static, the
 * fixture reloads the shipped one after each test.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/scene/Resources.h"
#include "progression/SaveMePacks.h"

using game::SaveMePack;
using game::SaveMePacks;

namespace {

std::vector<int> Sizes(const std::vector<SaveMePack>& packs) {
    std::vector<int> sizes;
    for (const SaveMePack& p : packs)
        sizes.push_back(p.Size);
    return sizes;
}

class SaveMePacksTest : public ::testing::Test {
protected:
    ~SaveMePacksTest() override { SaveMePacks::Reload(); }
};

TEST_F(SaveMePacksTest, TheShippedCatalogueSellsFiveFifteenAndFortyHearts) {
    SaveMePacks::Reload();
    EXPECT_EQ(Sizes(SaveMePacks::List()), (std::vector<int>{5, 15, 40}));
    const SaveMePack* five = SaveMePacks::BySize(5);
    ASSERT_TRUE(five);
    EXPECT_EQ(five->ProductId(), "quenlow.savemepack5");
    EXPECT_EQ(five->ReferenceName(), "SaveMePack5");
    EXPECT_EQ(five->ProductType(), game::ProductType::Consumable);
    EXPECT_EQ(SaveMePacks::BySize(7), nullptr);
}

TEST_F(SaveMePacksTest, BadPacksAreLeftOutAndTheRestListedBySize) {
    std::vector<std::string> errors;
    SaveMePacks packs = SaveMePacks::FromJson(nlohmann::json::parse(R"({"SerializeList": [
        {"Size": 15, "PriceTier": 3}, {"Size": 0}, {"Size": "5"}, {"Size": 5, "PriceTier": 1},
        {"Size": 15, "PriceTier": 9}, 7]})"),
                                              errors);
    // The three refused entries are the size of 0, the size given as text and the bare 7. The
    // second pack of 15 is accepted.
    EXPECT_EQ(errors.size(), 3u);
    SaveMePacks::Install(packs);
    const std::vector<SaveMePack>& list = SaveMePacks::List();
    EXPECT_EQ(Sizes(list), (std::vector<int>{5, 15, 15}));
    EXPECT_EQ(list[1].PriceTier, 3) << "equal sizes keep their authored order";
    // With two packs of 15, the lookup returns the first one listed, of tier 3 and not 9.
    EXPECT_EQ(SaveMePacks::BySize(15)->PriceTier, 3);

    errors.clear();
    // A root that is a list and not an object gives an empty catalogue and a single error, not one
    // for each element.
    EXPECT_TRUE(SaveMePacks::FromJson(nlohmann::json::parse("[1, 2]"), errors).SerializeList.empty());
    EXPECT_EQ(errors.size(), 1u);
}

}  // namespace
