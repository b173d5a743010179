#pragma once
// The built-in price table: the VIP product and the four brain-power packs of
// the store, with their rewards, US-dollar prices and product ids.

#include <map>
#include <string>
#include <vector>

namespace tw {

/// One product of the price table. Only Name, Rewards, Price and the product ids are read.
struct Class_PricingTable {
    double Id = 0;
    std::string Name;
    std::string Name_EN;
    std::string Type;
    std::string Fron;
    double FristDouble = 0;
    double reset = 0;
    double Limit = 0;
    /// Brain power granted.
    double Rewards = 0;
    /// Price in US dollars.
    double Price = 0;
    double Price_HKD = 0;
    double OriginalPrice = 0;
    double Sale = 0;
    std::string itemIosID;
    /// The Android product id, sent as the order's product.
    std::string itemAndID;
};

class PricingTable {
public:
    /// The VIP ("NO ADS") product, sold by the VIP offer.
    static constexpr double kVipId = 51000;
    /// The cheapest pack: the store's template item shows it.
    static constexpr double kFirstPackId = 51001;

    /// Every row by id; ascending ids are the table's own order.
    static const std::map<double, Class_PricingTable>& list();
    /// The row of id, or null.
    static const Class_PricingTable* Find(double id);
    /// The packs the store lists, in order: the first pack, then every later row.
    static std::vector<const Class_PricingTable*> StorePacks();

    /// A number in its shortest decimal form with a point, never an exponent (250, 1.99).
    static std::string Decimal(double value);
    /// "X" + the brain power granted ("X250").
    static std::string RewardText(const Class_PricingTable& row);
    /// "$" + the price ("$1.99").
    static std::string PriceText(const Class_PricingTable& row);
};

}  // namespace tw
