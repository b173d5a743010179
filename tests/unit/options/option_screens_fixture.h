#pragma once
// The store, the VIP offer and the settings screen from their real layouts in a
// whole game, with an SDK back end that keeps each purchase's listener so a test
// answers it when it likes (late, twice, for another product).

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Controls.h"
#include "options/OptionTypes.h"
#include "sdk/OrvenaListeners.h"
#include "sdk/OrvenaTypes.h"
#include "unit/spine/game_fixture.h"

namespace tw::test {

class PayingSdk : public RecordingSdk {
public:
    struct Sheet {
        std::string productId;
        std::shared_ptr<OrvenaSDK::OnPayListener> listener;
    };
    std::vector<Sheet> sheets;
    int bannersCleared = 0;

    void Pay(const std::string& orderJson,
             std::shared_ptr<OrvenaSDK::OnPayListener> listener) override {
        auto order = OrvenaSDK::Order::FromJson(orderJson);
        sheets.push_back({order ? order->productId : "", std::move(listener)});
    }
    void ClearBanner() override { ++bannersCleared; }
};

class OptionScreensTest : public GameTest {
protected:
    OptionScreensTest() {
        RegisterOptionComponents();
        paying = std::make_shared<PayingSdk>();
        sdk = paying;
        OrvenaSDK::OrvenaApp::SetBackend(paying);
    }

    /// Opens a screen as a pop-up and runs its first frame (its handlers are wired then).
    template <class T>
    T* Open(const std::string& name) {
        ui->OpenUI(name, true);
        Frames(1);
        UIBase* screen = ui->GetUI(name);
        return screen ? dynamic_cast<T*>(screen) : nullptr;
    }
    static void Click(Element* e) {
        ASSERT_NE(e, nullptr);
        PointerEventData data;
        if (auto* toggle = e->GetComponent<Toggle>()) {
            toggle->OnPointerClick(data);
        } else if (auto* dropdown = e->GetComponent<Dropdown>()) {
            dropdown->OnPointerClick(data);
        } else if (auto* button = e->GetComponent<Button>()) {
            button->OnPointerClick(data);
        }
    }
    /// The SDK confirms sheet i with `product` (its own product when empty), from its thread.
    void Confirm(size_t i, std::string product = "") {
        ASSERT_LT(i, paying->sheets.size());
        auto& sheet = paying->sheets[i];
        sheet.listener->onPayed("order-" + std::to_string(i),
                                product.empty() ? sheet.productId : product);
        Frames(1);
    }
    void Decline(size_t i) {
        ASSERT_LT(i, paying->sheets.size());
        paying->sheets[i].listener->onError(-1, "cancelled");
        Frames(1);
    }

    std::shared_ptr<PayingSdk> paying;
};

}  // namespace tw::test
