/*
 * Holds the fixed product rows and turns their numbers into display text. Build makes the rows
 * once, on the first call of list(), and every lookup reads that same map. The pointers given out
 * therefore stay valid for the rest of the run.
 */
#include "options/PricingTable.h"

#include <charconv>
#include <cmath>
#include <vector>

#include <spdlog/spdlog.h>

namespace tw {

namespace {

Class_PricingTable Row(double id, const char* name, const char* nameEn, const char* type,
                       const char* fron, double rewards, double price, const char* ios,
                       const char* android) {
    Class_PricingTable row;
    row.Id = id;
    row.Name = name;
    row.Name_EN = nameEn;
    row.Type = type;
    row.Fron = fron;
    row.Rewards = rewards;
    row.Price = price;
    row.itemIosID = ios;
    row.itemAndID = android;
    return row;
}

std::map<double, Class_PricingTable> Build() {
    std::map<double, Class_PricingTable> rows;
    // The elements of a braced list are const, so the loop takes each row by value; that copy can
    // then be moved into the map.
    for (Class_PricingTable row : {
             Row(51000, "NO ADS", "", "", "", 100, 3.99, "com.pucklenook.ios.gold0",
                 "com.tinkerwit.and.gold0"),
             Row(51001, "250", "0", "5", "0", 250, 1.99, "com.pucklenook.ios.gold1",
                 "com.tinkerwit.and.gold1"),
             Row(51002, "500", "0", "5", "0", 500, 2.99, "com.pucklenook.ios.gold2",
                 "com.tinkerwit.and.gold2"),
             Row(51003, "1000", "0", "5", "0", 1000, 4.99, "com.pucklenook.ios.gold3",
                 "com.tinkerwit.and.gold3"),
             Row(51004, "2500", "0", "5", "0", 2500, 9.99, "com.pucklenook.ios.gold4",
                 "com.tinkerwit.and.gold4"),
         }) {
        // emplace keeps the first row of an id: a second row with the same id would be dropped
        // without a message.
        rows.emplace(row.Id, std::move(row));
    }
    return rows;
}

}  // namespace

const std::map<double, Class_PricingTable>& PricingTable::list() {
    static const std::map<double, Class_PricingTable> rows = Build();
    return rows;
}

// Ids are compared as exact doubles, which works because they are whole numbers; 51001.5 finds
// nothing and gives null.
const Class_PricingTable* PricingTable::Find(double id) {
    auto it = list().find(id);
    return it == list().end() ? nullptr : &it->second;
}

std::vector<const Class_PricingTable*> PricingTable::StorePacks() {
    std::vector<const Class_PricingTable*> packs;
    if (const Class_PricingTable* first = Find(kFirstPackId)) {
        packs.push_back(first);
    }
    // The map runs in ascending id order, so this adds 51002, 51003 and 51004 after the first
    // pack. The VIP row, 51000, is below the first pack's id and stays out.
    for (const auto& [id, row] : list()) {
        if (id > kFirstPackId) {
            packs.push_back(&row);
        }
    }
    return packs;
}

std::string PricingTable::Decimal(double value) {
    if (!std::isfinite(value)) {
        spdlog::error("price table: {} cannot be shown as a number; 0 is shown", value);
        return "0";
    }
    if (value == 0) {
        return "0";  // no "-0"
    }
    char buf[400];  // the longest fixed form of a double has 309 digits before the point
    // Without a precision, to_chars writes the fewest digits that read back as the same double:
    // 3.99 gives "3.99" and 250 gives "250". It adds no terminating zero, so the string is cut at
    // res.ptr.
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    return std::string(buf, res.ptr);
}

std::string PricingTable::RewardText(const Class_PricingTable& row) {
    return "X" + Decimal(row.Rewards);
}

std::string PricingTable::PriceText(const Class_PricingTable& row) {
    return "$" + Decimal(row.Price);
}

}  // namespace tw
