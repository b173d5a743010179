// Level 13, "Open the door.": a smart lock on the door has a keypad, a code
// display and a fingerprint reader. No code opens it: every fourth key shows a
// wrong marker at the display half a second later and empties it, and a key
// pressed during that half second empties it at once, without a marker.
// Dragging the finger from the little table onto the reader unlocks the door
// the moment the fingertip is within 50 of it, before the finger is let go.

#include <spdlog/spdlog.h>

#include <array>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "engine/Controls.h"
#include "engine/Element.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "levels/toolkit/Level.h"

namespace tw {

class UILevel13 final : public Level {
public:
    TW_COMPONENT(UILevel13)

    static constexpr size_t kCodeLength = 4;

    PartList<Text> txtNums{this, "Content/BG/trsPassWord", kCodeLength};
    Part<Element> trsKeyboard{this, "Content/BG/trsKeyboard"};
    Part<Button> btnNum{this, "Content/BG/trsKeyboard/btnNum"};
    Part<Image> imgFingerprintUnlock{this, "Content/BG/imgFingerprintUnlock"};
    Part<Image> imgFingerprint{this, "Content/BG/imgFingerprint"};
    Part<Image> imgHand{this, "Content/imgHand"};

    /// The keys in keypad order, left to right and top to bottom.
    static constexpr std::array<const char*, 12> nums = {"1", "2", "3", "4", "5", "6",
                                                         "7", "8", "9", "*", "0", "#"};
    static constexpr Vec3 HandUnlockPos{200, -279, 0};

    std::vector<std::string> password;
    Vec3 HandInitialPos{};
    /// The half-second wait after the fourth key; killed when a key empties the code first.
    Tween wrongCode;

    void OnCreateUI() override {
        btnNum.element()->SetActive(false);
        ClearCode();
        HandInitialPos = imgHand.element()->LocalPosition();
    }

    void Wire() override {
        for (const char* key : nums) {
            AddKey(key);
        }
        Drag(imgFingerprint.element(), DragStyle::Exact)
            .OnMove([this](const DragEvent&) {
                if (Within(imgFingerprint.element(), imgFingerprintUnlock.element(), 50)) {
                    Unlock();
                }
            })
            .OnDrop([](const DragEvent& drop) { drop.drag->ReturnHome(); });
    }

private:
    /// A key's picture: the sprite named after the key, but "_" for "*" and "hash" for "#",
    /// two characters a picture's file name cannot hold; the pressed picture adds "1".
    static std::string KeySprite(const std::string& key) {
        return key == "*" ? "_" : key == "#" ? "hash" : key;
    }

    void AddKey(const std::string& key) {
        Element* copy = btnNum.element()->Clone(trsKeyboard.element());
        if (!copy) {
            spdlog::error("{}: the key template could not be copied for key {}", Name(), key);
            return;
        }
        copy->SetName("btn" + key);
        copy->SetLocalPosition({0, 0, 0});
        copy->SetLocalScale({1, 1, 1});
        auto* picture = copy->GetComponent<Image>();
        const std::string up = KeySprite(key);
        const std::string down = up + "1";
        SetLevelSprite(picture, up);
        copy->SetActive(true);
        // The key shows its pressed picture while a finger holds it.
        Drag(copy, DragStyle::Still)
            .OnPress([this, picture, down](const DragEvent&) { SetLevelSprite(picture, down); })
            .OnDrop([this, picture, up](const DragEvent&) { SetLevelSprite(picture, up); });
        Listen(copy->GetComponent<Button>()->onClick, [this, key] { PressKey(key); });
    }

    void PressKey(const std::string& key) {
        if (AudioManager* audio = AudioManager::Instance()) {
            audio->PlayAudio(SoundsEffect::DoorLockButton);
        }
        if (password.size() >= kCodeLength) {
            // A key during the wait after a full code starts over, without a marker.
            ClearCode();
            return;
        }
        if (Text* digit = txtNums[password.size()]) {
            digit->SetText(key);
        }
        password.push_back(key);
        if (password.size() == kCodeLength) {
            wrongCode = DoDelay(txtNums.container(), 0.5f, [this] {
                Miss(txtNums.container()->Position());
                ClearCode();
            });
        }
    }

    void ClearCode() {
        wrongCode.Kill();
        password.clear();
        for (size_t i = 0; i < txtNums.size(); ++i) {
            if (Text* digit = txtNums[i]) {
                digit->SetText("");
            }
        }
    }

    void Unlock() {
        SetLevelSprite(imgHand.get(), "hand2", true);
        imgHand.element()->SetLocalPosition(HandUnlockPos);
        SetLevelSprite(imgFingerprintUnlock.get(), "FingerprintUnlock2");
        Solve(HandUnlockPos);
    }
};

TW_LEVEL(UILevel13)

}  // namespace tw
