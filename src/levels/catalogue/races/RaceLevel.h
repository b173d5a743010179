#pragma once
// What the two races share: a rabbit and a tortoise on one runway (children of
// "Content/Runway", so their local x values compare), their start marks taken
// when the screen is created, the start control that starts a race, the press
// and release of one animal, and the two step machines that flip the animals'
// sprites so that they seem to run:
//   RabbitAni    every 0.1 s the next of rabbit1, rabbit2, rabbit3 (first rabbit2);
//   TortoiseAni  every 0.4 s the other of tortoise1, tortoise2 (first tortoise2).
// Both races take their pictures from level 79's sheet. A race level plays no
// open animation.

#include <array>
#include <string>

#include "engine/Controls.h"
#include "engine/Element.h"
#include "engine/Image.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "levels/toolkit/Level.h"

namespace tw {

class RaceLevel : public Level {
public:
    static constexpr float kRabbitPeriod = 0.1f;
    static constexpr float kTortoisePeriod = 0.4f;
    /// The sheet both races take their animals from.
    static constexpr const char* kAtlas = "Atlas/Level79";

    Part<Image> rabbit{this, "Content/Runway/Rabbit"};
    Part<Image> tortoise{this, "Content/Runway/Tortoise"};
    /// The start control's label (the language table's "Start", set by the layout).
    Part<Text> start{this, "Content/Start/Text"};
    /// The start control: the label's parent.
    Part<Button> startControl{this, "Content/Start"};

    /// The start marks (local positions on the runway).
    Vec3 rabbitinitpos{};
    Vec3 tortoiseinitpos{};

protected:
    RaceLevel() : Level(ScreenOptions{.openAnimation = false}) {}

    /// Starts (or restarts) a race: the start control's tap.
    virtual void BeginStarMove() = 0;
    /// The finger on `runner` (the animal the player touches) goes down and lifts.
    virtual void PoinkDown() = 0;
    virtual void PoinkUp() = 0;

    /// Wires the start control and the press and release of `runner` (one finger at a
    /// time, nothing once the level is won).
    void WireRace(Element* runner) {
        Listen(startControl->onClick, [this] { BeginStarMove(); });
        Drag(runner, DragStyle::Still)
            .OnPress([this](const DragEvent&) { PoinkDown(); })
            .OnDrop([this](const DragEvent&) { PoinkUp(); });
    }

    void OnCreateUI() override {
        rabbitinitpos = rabbit.element()->LocalPosition();
        tortoiseinitpos = tortoise.element()->LocalPosition();
        for (size_t i = 0; i < rabbitSprites.size(); ++i) {
            rabbitSprites[i] = {kAtlas, "rabbit" + std::to_string(i + 1)};
        }
        for (size_t i = 0; i < tortoiseSprites.size(); ++i) {
            tortoiseSprites[i] = {kAtlas, "tortoise" + std::to_string(i + 1)};
        }
    }

    void StartAnimations() {
        StartRoutine("RabbitAni", RabbitAni());
        StartRoutine("TortoiseAni", TortoiseAni());
    }
    void StopAnimations() {
        StopRoutine("RabbitAni");
        StopRoutine("TortoiseAni");
    }
    /// Both animals back on their start marks.
    void BackToMarks() {
        rabbit.element()->SetLocalPosition(rabbitinitpos);
        tortoise.element()->SetLocalPosition(tortoiseinitpos);
    }

private:
    Routine RabbitAni() { return Flip(rabbit, rabbitSprites.data(), 3, kRabbitPeriod); }
    Routine TortoiseAni() { return Flip(tortoise, tortoiseSprites.data(), 2, kTortoisePeriod); }
    /// Forever: wait a period, then show the next sprite (after the last, the first).
    static Routine Flip(const Part<Image>& image, const SpriteRef* sprites, int count,
                        float period) {
        for (int index = 0;;) {
            co_await WaitSeconds{period};
            Image* picture = image.get();
            if (!picture) {
                co_return;
            }
            index = (index + 1) % count;
            picture->SetSprite(sprites[index]);
        }
    }

    // Made once, so the flipping allocates nothing.
    std::array<SpriteRef, 3> rabbitSprites;
    std::array<SpriteRef, 2> tortoiseSprites;
};

}  // namespace tw
