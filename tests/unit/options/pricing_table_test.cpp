// The price table: which rows the store lists, and how amounts and prices read.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "options/PricingTable.h"

namespace tw::test {
namespace {

// Checks the price table through its static functions alone, with no game launched. One group of
// tests covers the rows, by store order, by id and over the whole table; the other covers how
// numbers turn into the texts the player reads. The tests share no state and can run in any order.
TEST(PricingTable, TheStoreListsTheFourPacksCheapestFirstAndNeverTheVipRow) {
    const auto packs = PricingTable::StorePacks();
    ASSERT_EQ(packs.size(), 4u);
    const double ids[] = {51001, 51002, 51003, 51004};
    const double rewards[] = {250, 500, 1000, 2500};
    for (size_t i = 0; i < packs.size(); ++i) {
        EXPECT_EQ(packs[i]->Id, ids[i]);
        EXPECT_EQ(packs[i]->Rewards, rewards[i]);
        EXPECT_NE(packs[i]->Id, PricingTable::kVipId);
    }
    const Class_PricingTable* vip = PricingTable::Find(PricingTable::kVipId);
    ASSERT_NE(vip, nullptr);
    EXPECT_EQ(vip->Name, "NO ADS");
    EXPECT_EQ(vip->itemAndID, "com.tinkerwit.and.gold0");
    // An id just past the last pack gives null, not the nearest row.
    EXPECT_EQ(PricingTable::Find(51005), nullptr);
}

// The edge cases are a negative zero, which shows no minus sign, and 1e21, which is written out in
// full instead of with an exponent.
TEST(PricingTable, AmountsAndPricesReadInTheirShortestDecimalForm) {
    struct Case {
        double rewards, price;
        const char* amount;
        const char* cost;
    } cases[] = {
        {250, 1.99, "X250", "$1.99"},   {500, 2.99, "X500", "$2.99"},
        {1000, 4.99, "X1000", "$4.99"}, {2500, 9.99, "X2500", "$9.99"},
        {100, 3.99, "X100", "$3.99"},   {0, 0.1, "X0", "$0.1"},
        {-0.0, 10, "X0", "$10"},        {1e21, 1234.5, "X1000000000000000000000", "$1234.5"},
    };
    for (const Case& c : cases) {
        Class_PricingTable row;
        row.Rewards = c.rewards;
        row.Price = c.price;
        EXPECT_EQ(PricingTable::RewardText(row), c.amount);
        EXPECT_EQ(PricingTable::PriceText(row), c.cost);
    }
}

// The whole table has five rows, one more than the store lists, because the VIP row at $3.99 is
// included. The assertion keeps i inside the array, and the final count catches a missing row.
TEST(PricingTable, EveryRowOfTheTableReadsAsItsPrice) {
    const char* prices[] = {"$3.99", "$1.99", "$2.99", "$4.99", "$9.99"};
    size_t i = 0;
    for (const auto& [id, row] : PricingTable::list()) {
        ASSERT_LT(i, std::size(prices));
        EXPECT_EQ(PricingTable::PriceText(row), prices[i++]) << id;
    }
    EXPECT_EQ(i, 5u);
}

TEST(PricingTable, ANumberThatIsNoNumberShowsAsZero) {
    EXPECT_EQ(PricingTable::Decimal(std::numeric_limits<double>::quiet_NaN()), "0");
    EXPECT_EQ(PricingTable::Decimal(std::numeric_limits<double>::infinity()), "0");
    EXPECT_EQ(PricingTable::Decimal(512), "512");
}

}  // namespace
}  // namespace tw::test
