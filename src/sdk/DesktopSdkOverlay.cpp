/*
 * Draws the desktop SDK's banner and its front overlay as engine elements and passes button clicks
 * back to the SDK. Attach builds the element tree once; from then on each Update copies the SDK's
 * overlay state into that tree, so nothing shown is remembered here. A click calls the SDK first
 * and refreshes afterwards, which shows the new state without waiting for the next frame. The SDK
 * is held weakly, and once it is gone both banner and sheet are hidden.
 */
#include "sdk/DesktopSdkOverlay.h"

#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/Controls.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Text.h"

namespace OrvenaSDK {

namespace {

// The reference layout is 1080 x 1920 world units with the origin at the centre.
constexpr float kWidth = 1080;
constexpr float kHeight = 1920;

tw::Element* Panel(tw::Element* parent, const char* name, tw::Vec3 pos, tw::Vec2 size,
                   tw::Color color) {
    tw::Element* e = parent->CreateChild(name);
    e->SetLocalPosition(pos);
    e->SetSize(size);
    e->AddComponent<tw::Image>()->color = color;
    return e;
}

tw::Text* Label(tw::Element* parent, const char* name, tw::Vec3 pos, tw::Vec2 size, int fontSize) {
    tw::Element* e = parent->CreateChild(name);
    e->SetLocalPosition(pos);
    e->SetSize(size);
    auto* t = e->AddComponent<tw::Text>();
    t->fontSize = fontSize;
    t->alignment = tw::TextAnchor::MiddleCenter;
    // The label must not catch the pointer: it covers the whole button it sits on, and the click
    // has to reach that button.
    t->raycastTarget = false;
    return t;
}

// Rounds up, so 4.2 reads "5" and 0.3 still reads "1"; "0" appears only once no time is left.
std::string Seconds(float s) {
    return std::to_string(static_cast<int>(std::ceil(s)));
}

}  // namespace

tw::Element* DesktopSdkOverlay::Attach(tw::Element* root, std::shared_ptr<DesktopSdk> sdk) {
    tw::Element* e = root->CreateChild("DesktopSdk");
    e->SetSize({kWidth, kHeight});
    auto* overlay = e->AddComponent<DesktopSdkOverlay>();
    // Set before Refresh, which reads the SDK through it; Build must also come before Refresh,
    // which uses the element pointers without checking them.
    overlay->sdk_ = sdk;
    overlay->Build();
    overlay->Refresh();
    // The advertisement's own screen: it stays live while the game's time is held for it.
    if (tw::Engine* engine = tw::Engine::Current()) {
        engine->foreground = e;
    }
    return e;
}

void DesktopSdkOverlay::Build() {
    tw::Element* e = element();
    // The centre lies half the strip's height above the lower edge: -960 + 75 = -885, so the
    // 150-unit strip spans -960 to -810.
    banner_ = Panel(e, "Banner", {0, -kHeight / 2 + 75, 0}, {960, 150}, {0.15f, 0.15f, 0.2f, 1});
    Label(banner_, "txtBanner", {0, 0, 0}, {960, 150}, 40)->SetText("Advertisement");

    sheet_ = Panel(e, "Sheet", {0, 0, 0}, {kWidth, kHeight}, {0, 0, 0, 0.85f});
    txtTitle_ = Label(sheet_, "txtTitle", {0, 500, 0}, {900, 160}, 72);
    txtBody_ = Label(sheet_, "txtBody", {0, 150, 0}, {900, 400}, 48);

    btnClose_ = Panel(sheet_, "btnClose", {400, 820, 0}, {200, 140}, {0.3f, 0.3f, 0.3f, 1});
    btnClose_->AddComponent<tw::Button>()->onClick.AddListener([this] { OnClose(); });
    txtClose_ = Label(btnClose_, "txtLabel", {0, 0, 0}, {200, 140}, 40);

    btnConfirm_ = Panel(sheet_, "btnConfirm", {0, -350, 0}, {600, 160}, {0.1f, 0.55f, 0.25f, 1});
    btnConfirm_->AddComponent<tw::Button>()->onClick.AddListener([this] { OnConfirm(); });
    txtConfirm_ = Label(btnConfirm_, "txtLabel", {0, 0, 0}, {600, 160}, 48);
}

void DesktopSdkOverlay::Update(float /*dt*/) {
    Refresh();
}

void DesktopSdkOverlay::Refresh() {
    auto sdk = sdk_.lock();
    // Without an SDK the default state has kind None, which hides the sheet below.
    const DesktopOverlayState s = sdk ? sdk->Overlay() : DesktopOverlayState{};
    banner_->SetActive(sdk && sdk->BannerVisible());
    sheet_->SetActive(s.kind != DesktopOverlay::None);
    if (s.kind != DesktopOverlay::None || banner_->ActiveSelf()) {
        // In front of every screen the game opened since.
        if (element()->SiblingIndex() + 1 != static_cast<int>(element()->Parent()->ChildCount())) {
            // Moves only when something was added behind it in the list: at index 2 of 4 children,
            // 3 != 4 and it moves; at index 3 it stays put.
            element()->SetAsLastSibling();
        }
    }
    bool confirm = false;
    std::string title, body, close = "Close", confirmText;
    switch (s.kind) {
        case DesktopOverlay::None:
            // The sheet is already hidden here, so its labels may keep their old text until the
            // next overlay overwrites them.
            return;
        case DesktopOverlay::RewardAd:
            title = "Advertisement";
            body = s.rewarded ? "Reward granted" : "Reward in " + Seconds(s.secondsLeft);
            close = "X";
            break;
        case DesktopOverlay::InterstitialAd:
            title = "Advertisement";
            // Once the countdown reaches 0 the body goes blank, while the close button stays.
            body = s.secondsLeft > 0 ? Seconds(s.secondsLeft) : "";
            close = "X";
            break;
        case DesktopOverlay::Purchase:
            title = "Purchase";
            // An unknown price is empty, and the line break is then left out too.
            body = s.productId + (s.price.empty() ? "" : "\n" + s.price);
            close = "Cancel";
            confirm = true;
            confirmText = "Confirm";
            break;
        case DesktopOverlay::Review:
            title = "Rate this game";
            body = "Enjoying it? Leave a rating in the store.";
            break;
        case DesktopOverlay::Login:
            title = s.guest ? "Guest login" : "Log in";
            body = s.guest ? "Continue as a guest" : "Log in to your account";
            confirm = true;
            confirmText = "Continue";
            break;
    }
    txtTitle_->SetText(title);
    txtBody_->SetText(body);
    txtClose_->SetText(close);
    // Only a login sheet can lack the close button, when canClose is false.
    btnClose_->SetActive(s.kind != DesktopOverlay::Login || s.canClose);
    btnConfirm_->SetActive(confirm);
    txtConfirm_->SetText(confirmText);
}

void DesktopSdkOverlay::OnClose() {
    if (auto sdk = sdk_.lock()) {
        std::string error;
        if (!sdk->CloseOverlay(&error)) {
            spdlog::warn("desktop SDK overlay: close: {}", error);
        }
    }
    Refresh();
}

void DesktopSdkOverlay::OnConfirm() {
    auto sdk = sdk_.lock();
    if (!sdk) {
        return;
    }
    std::string error;
    // Read at the moment of the click, so the answer goes to the overlay in front now; for a kind
    // without a confirm button nothing is sent and ok stays true.
    const DesktopOverlayState s = sdk->Overlay();
    bool ok = true;
    if (s.kind == DesktopOverlay::Purchase) {
        ok = sdk->AnswerPurchase(true, &error);
    } else if (s.kind == DesktopOverlay::Login) {
        ok = sdk->CompleteLogin(s.guest ? "desktop-guest" : "desktop-player", &error);
    }
    if (!ok) {
        spdlog::warn("desktop SDK overlay: confirm: {}", error);
    }
    Refresh();
}

}  // namespace OrvenaSDK
