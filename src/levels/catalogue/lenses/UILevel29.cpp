// Level 29, "Find the weapon from her.": a woman in a long coat stands in the
// middle of the room; the lens sees through her clothes. A gun, a knife and
// darts are hidden on her, each at its own place. Releasing the lens over a
// hiding place finds that weapon: it leaves her and shows in the first free
// slot of the inventory. The third different weapon wins, whatever the order.
// A place is tested knife first, then darts, then gun, so a lens between the
// knife and the darts finds the knife; a weapon found again changes nothing;
// a release that finds nothing leaves the lens where it is.
//
// The inventory slots and their taken flags are editor values of the layout
// ("slots", "isFull": one flag per slot, all false); the rules need three slots.

#include <spdlog/spdlog.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Element.h"
#include "engine/RectMask.h"
#include "engine/Tween.h"
#include "levels/toolkit/Level.h"

namespace tw {

class UILevel29 final : public Level {
public:
    TW_COMPONENT(UILevel29)

    Part<Element> Perspective{this, "Content/Perspective"};
    Part<Element> Magnifier{this, "Content/Perspective/Magnifier"};
    Part<Element> WomenUnderwear{this, "Content/womenUnderwear"};
    Part<Element> womemNormal{this, "Content/womenUnderwear/WomenNormal"};
    Part<Element> Cloth{this, "Content/womenUnderwear/Cloth"};
    Part<Element> Gun{this, "Content/womenUnderwear/Gun"};
    Part<Element> Knife{this, "Content/womenUnderwear/Knife"};
    Part<Element> Darts{this, "Content/womenUnderwear/Darts"};
    Part<Element> knifeTarget{this, "Content/knifeTarget"};
    Part<Element> dartsTarget{this, "Content/dartsTarget"};
    Part<Element> gunTarget{this, "Content/gunTarget"};

    static constexpr size_t kWeapons = 3;

    /// Names of the weapons found, in the order found.
    std::vector<std::string> objList;
    /// The inventory places, in order (editor value).
    std::vector<ElementRef> slots;
    /// One flag per slot: taken (editor value, all false).
    std::vector<bool> isFull;

    void Fields(FieldIO& io) override {
        io.Field("slots", slots);
        Json::Value flags(Json::arrayValue);
        for (bool taken : isFull) {
            flags.append(taken);
        }
        io.Field("isFull", flags);
        if (!flags.isArray()) {
            spdlog::error("UILevel29: isFull must be a list of flags; every slot starts free");
            flags = Json::Value(Json::arrayValue);
        }
        isFull.clear();
        for (const Json::Value& taken : flags) {
            if (!taken.isBool()) {
                spdlog::error(
                    "UILevel29: isFull flag {} is not true or false; the slot starts free",
                    isFull.size());
            }
            isFull.push_back(taken.isBool() && taken.asBool());
        }
    }

    void OnCreateUI() override {
        // A layout whose lists disagree keeps every slot it names, each free.
        if (isFull.size() != slots.size()) {
            spdlog::error("UILevel29: {} slots but {} isFull flags; every slot starts free",
                          slots.size(), isFull.size());
            isFull.assign(slots.size(), false);
        }
        if (slots.size() < kWeapons) {
            spdlog::error(
                "UILevel29: {} inventory slots for {} weapons; a weapon found "
                "without a free slot is counted but not shown",
                slots.size(), kWeapons);
        }
    }

    void Wire() override {
        Drag(Perspective.element(), DragStyle::Raised).OnDrop([this](const DragEvent&) {
            Element* lens = Perspective.element();
            if (Within(lens, knifeTarget.element(), 50)) {
                Find("Knife", Knife.element());
            } else if (Within(lens, dartsTarget.element(), 50)) {
                Find("Darts", Darts.element());
            } else if (Within(lens, gunTarget.element(), 50)) {
                Find("Gun", Gun.element());
            }
            if (objList.size() == kWeapons) {
                Solve({0, -300, 0});
                objList.clear();
            }
        });
    }

private:
    /// The weapon moves from her to the first free slot, once.
    void Find(const std::string& name, Element* weapon) {
        if (std::find(objList.begin(), objList.end(), name) != objList.end()) {
            return;
        }
        objList.push_back(name);
        Element* slot = TakeFreeSlot();
        if (!slot) {
            spdlog::error("UILevel29: no free slot for {}; it is counted but not shown", name);
        } else if (weapon) {
            Element* copy = weapon->Clone(slot);
            copy->SetName(name);
            copy->SetLocalPosition({0, 0, 0});
            // In the inventory the weapon is seen plainly, not only through the lens.
            if (auto* mask = copy->GetComponent<Mask>()) {
                mask->SetEnabled(false);
            }
            copy->SetLocalScale({1.4f, 1.4f, 1});
            Tweens::Scale(copy, 1, 0.25f);
        }
        if (weapon) {
            Element::Destroy(weapon);
        }
    }

    Element* TakeFreeSlot() {
        for (size_t i = 0; i < slots.size() && i < isFull.size(); ++i) {
            Element* slot = slots[i].get();
            if (!isFull[i] && slot) {
                isFull[i] = true;
                return slot;
            }
        }
        return nullptr;
    }
};

TW_LEVEL(UILevel29)

}  // namespace tw
