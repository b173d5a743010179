// Level 7, "Scissors Stone Cloth.": the player's girl (right) plays four throws
// of rock-paper-scissors against the girl on the left, and the game is rigged:
// the player wins throws 1, 3 and 4 and loses throw 2, whatever the choices.
// The loser of each throw takes off a layer of clothing a second after the
// reveal; a second after the fourth reveal the level is solved.
//
// A throw: a choice switched on shrinks the choices away and plays both girls'
// reveal ("EndOfGuessing"); the reveal's event shows the hands; a second later
// the loser undresses and the choices come back. Rules a player relies on:
//   - one choice per throw: from a choice until the choices are back, further
//     taps (quick ones, or several fingers at once) count for nothing;
//   - a throw's result runs once, at the first reveal event of that throw; the
//     other girl's event of the same throw adds nothing. Success needs the
//     player's girl's reveal, so a layout whose right girl never reports it
//     cannot be solved, and says so in the log.

#include <spdlog/spdlog.h>

#include <array>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Controls.h"
#include "engine/Element.h"
#include "engine/Image.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "levels/toolkit/Level.h"
#include "spine/ScreenComponents.h"

namespace tw {

class UILevel7 final : public Level {
public:
    TW_COMPONENT(UILevel7)

    Part<Element> trsGuessGrid{this, "Content/trsGuessGrid"};
    PartList<Toggle> choices{this, "Content/trsGuessGrid"};
    Part<Toggle> toggleStone{this, "Content/trsGuessGrid/toggleStone"};
    Part<Toggle> toggleScissors{this, "Content/trsGuessGrid/toggleScissors"};
    Part<Toggle> toggleCloth{this, "Content/trsGuessGrid/toggleCloth"};

    Part<Element> imgLeftClothes1{this, "Content/imgGirlLeft/imgLeftClothes1"};
    Part<Element> imgLeftClothes3{this, "Content/imgGirlLeft/imgLeftClothes3"};
    Part<Element> imgPants1{this, "Content/imgGirlLeft/imgPants1"};
    Part<Element> imgPants2{this, "Content/imgGirlLeft/imgPants2"};
    Part<Element> imgLeftHand2{this, "Content/imgGirlLeft/imgLeftHand2"};
    Part<Element> imgRightHand2{this, "Content/imgGirlLeft/imgRightHand2"};
    Part<Element> imgLeftShame{this, "Content/imgGirlLeft/imgLeftShame"};
    Part<Element> imgRightArm1{this, "Content/imgGirlLeft/RightShoulderJoint/imgRightArm1"};
    Part<Image> imgHands1{this, "Content/imgGirlLeft/RightShoulderJoint/imgRightArm1/imgHands1"};
    Part<Element> imgLeftClothes2{
        this, "Content/imgGirlLeft/RightShoulderJoint/imgRightArm1/imgLeftClothes2"};
    Part<Element> imgRightClothes1{this, "Content/imgGirlRight/imgRightClothes1"};
    Part<Image> imgLeftHands1{this,
                              "Content/imgGirlRight/LeftShoulderJoint/imgLeftArm1/imgLeftHands1"};

    Part<Animator> aniLeftGirl{this, "Content/imgGirlLeft/RightShoulderJoint"};
    Part<Animator> aniRightGirl{this, "Content/imgGirlRight/LeftShoulderJoint"};
    Part<AnimatorEvent> AniEventLeftGirl{this, "Content/imgGirlLeft/RightShoulderJoint"};
    Part<AnimatorEvent> AniEventRightGirl{this, "Content/imgGirlRight/LeftShoulderJoint"};

    static constexpr int kThrows = 4;
    /// The throw the player loses.
    static constexpr int kLostThrow = 2;

    /// Throws played, the one being revealed included.
    int step = 0;
    /// 1 stone, 2 scissors, 3 cloth.
    int curGuessIndex = 1;
    std::vector<ElementRef> toggleBackgrounds;
    /// The choices take a tap: from the opening, and from each return of the choices.
    bool choosing = false;
    /// The throw whose result is showing (0: none yet).
    int revealedStep = 0;
    /// The player's girl's reveal of the current throw has come.
    bool rightRevealed = false;

    void OnCreateUI() override {
        for (size_t i = 0; i < choices.size(); ++i) {
            Element* background = choices[i]->element()->Find("Background");
            if (!background) {
                spdlog::error("{}: choice {} has no 'Background' to pulse", Name(),
                              choices[i]->element()->Name());
                continue;
            }
            toggleBackgrounds.emplace_back(background);
        }
    }

    void OnOpenUI() override {
        StopRoutine("result");
        Tweens::Kill(trsGuessGrid.element());
        step = 0;
        revealedStep = 0;
        rightRevealed = false;
        trsGuessGrid->SetActive(true);
        trsGuessGrid->SetLocalScale({1, 1, 1});
        ResetHands(0);
        StartPulses();
        AniEventLeftGirl->SetData(Guard([this](bool isRight) { OnReveal(isRight); }), false);
        AniEventRightGirl->SetData(Guard([this](bool isRight) { OnReveal(isRight); }), true);
        SwitchChoicesOff();
        choosing = true;
    }

    void Wire() override {
        Listen(toggleStone->onValueChanged, [this](bool on) { OnChoice(on, 1, toggleStone); });
        Listen(toggleScissors->onValueChanged,
               [this](bool on) { OnChoice(on, 2, toggleScissors); });
        Listen(toggleCloth->onValueChanged, [this](bool on) { OnChoice(on, 3, toggleCloth); });
    }

private:
    void OnChoice(bool on, int choice, const Part<Toggle>& toggle) {
        if (!on) {
            return;
        }
        if (!choosing) {
            spdlog::debug("{}: choice {} while throw {} is played; not counted", Name(), choice,
                          step);
            toggle->SetIsOnWithoutNotify(false);
            return;
        }
        choosing = false;
        curGuessIndex = choice;
        rightRevealed = false;
        ResetHands(1);
        ++step;
        StopPulses();
        Tweens::Kill(trsGuessGrid.element());
        Tweens::Scale(trsGuessGrid.element(), 0.0f, 0.5f).OnComplete([this] {
            SwitchChoicesOff();
        });
    }

    /// A reveal reached its event: the left girl's with false, the right girl's with true.
    void OnReveal(bool isRight) {
        if (step == 0) {
            return;  // nothing has been thrown yet
        }
        if (isRight) {
            rightRevealed = true;
        }
        if (revealedStep == step) {
            return;  // the other girl's reveal of this throw: shown already
        }
        revealedStep = step;
        ShowHands();
        StartRoutine("result", Result());
    }

    Routine Result() {
        co_await WaitSeconds{1};
        Undress(step);
        if (step < kThrows) {
            ResetHands(0);
            StartPulses();
            Tweens::Kill(trsGuessGrid.element());
            Tweens::Scale(trsGuessGrid.element(), 1.0f, 0.5f).OnComplete([this] {
                choosing = true;
            });
            co_return;
        }
        if (!rightRevealed) {
            spdlog::error(
                "{}: the last throw ended without the player's girl's reveal event; the level "
                "cannot be solved (her \"EndOfGuessing\" state needs the event)",
                Name());
            co_return;
        }
        Solve({0, -300, 0});
    }

    /// The player's girl's fist and the opponent's, shaking (0) or thrown (1).
    void ResetHands(int type) {
        SetLevelSprite(imgLeftHands1.get(), "b1");
        SetLevelSprite(imgHands1.get(), "a1");
        const char* state = type == 0 ? "ShoulderJoint" : "EndOfGuessing";
        aniLeftGirl->Play(state);
        aniRightGirl->Play(state);
    }

    /// The rigged result: the opponent shows what loses to the player's choice,
    /// except in the throw the player loses.
    void ShowHands() {
        // Opponent's hand for stone, scissors and cloth: when the player wins, when she loses.
        static constexpr std::array<int, 3> kBeaten = {2, 3, 1};
        static constexpr std::array<int, 3> kBeating = {3, 1, 2};
        const size_t choice = static_cast<size_t>(curGuessIndex - 1);
        const bool playerWins = step != kLostThrow;
        SetLevelSprite(imgLeftHands1.get(), "b" + std::to_string(curGuessIndex));
        SetLevelSprite(imgHands1.get(),
                       "a" + std::to_string(playerWins ? kBeaten[choice] : kBeating[choice]));
    }

    /// The loser of throw `n` takes off a layer.
    void Undress(int n) {
        switch (n) {
            case 1:  // the opponent's coat, sleeve and skirt; she blushes
                imgLeftClothes1->SetActive(false);
                imgLeftClothes2->SetActive(false);
                imgPants1->SetActive(false);
                imgLeftShame->SetActive(true);
                break;
            case 2:  // the player's girl's vest
                imgRightClothes1->SetActive(false);
                break;
            case 3:  // the opponent's scarf, now in her hand
                imgLeftClothes3->SetActive(false);
                imgLeftHand2->SetActive(true);
                break;
            default:  // the opponent's hat; she gives up and waves the white flag
                imgPants2->SetActive(false);
                imgRightHand2->SetActive(true);
                imgRightArm1->SetActive(false);
                break;
        }
    }

    void SwitchChoicesOff() {
        for (size_t i = 0; i < choices.size(); ++i) {
            choices[i]->SetIsOnWithoutNotify(false);
        }
    }

    void StartPulses() {
        StopPulses();
        StartRoutine("pulse", Pulse());
    }

    void StopPulses() {
        StopRoutine("pulse");
        for (const ElementRef& background : toggleBackgrounds) {
            if (Element* b = background.get()) {
                Tweens::Kill(b);
                b->SetLocalScale({1, 1, 1});
            }
        }
    }

    /// Every choice's card breathes: up to 1.1 in half a second, down to 0.9 in another.
    std::vector<Tween> beats;  // the tweens of the running beat
    Routine Pulse() {
        static constexpr std::array<float, 2> kBeat = {1.1f, 0.9f};
        while (true) {
            for (float to : kBeat) {
                beats.clear();  // the list is kept: a beat allocates nothing
                for (const ElementRef& background : toggleBackgrounds) {
                    if (Element* b = background.get()) {
                        beats.push_back(Tweens::Scale(b, to, 0.5f));
                    }
                }
                if (beats.empty()) {
                    co_return;
                }
                co_await beats;
            }
        }
    }
};

TW_LEVEL(UILevel7)

}  // namespace tw
