#pragma once
// What the desktop stand-in shows: the banner strip at the bottom and one
// sheet at a time over the whole screen (the advertisement with its countdown
// and close button, the purchase sheet with product and price, the review
// prompt, the login sheet). It only shows the stand-in's state and forwards
// its buttons; the runtime still calls DesktopSdk::Update once per frame.
//
//   DesktopSdk/Banner (Image)  txtBanner
//   DesktopSdk/Sheet  (Image, blocks the pointer)
//       txtTitle  txtBody  btnClose (txtLabel)  btnConfirm (txtLabel)

#include <memory>

#include "engine/Component.h"
#include "sdk/DesktopSdk.h"

namespace tw {
class Element;
class Text;
}  // namespace tw

namespace OrvenaSDK {

class DesktopSdkOverlay : public tw::Component {
public:
    TW_COMPONENT(DesktopSdkOverlay)

    /// Builds the overlay tree under `root` (the scene root) and returns its element.
    static tw::Element* Attach(tw::Element* root, std::shared_ptr<DesktopSdk> sdk);

    void Update(float dt) override;

private:
    void Build();
    void Refresh();
    void OnClose();
    void OnConfirm();

    std::weak_ptr<DesktopSdk> sdk_;
    tw::Element* banner_ = nullptr;
    tw::Element* sheet_ = nullptr;
    tw::Element* btnClose_ = nullptr;
    tw::Element* btnConfirm_ = nullptr;
    tw::Text* txtTitle_ = nullptr;
    tw::Text* txtBody_ = nullptr;
    tw::Text* txtClose_ = nullptr;
    tw::Text* txtConfirm_ = nullptr;
};

}  // namespace OrvenaSDK
