#pragma once
// One game per context. Creating a context resets every class-wide instance of
// the game (record holder, event bus, controller, audio service) so that a test
// or a run starts from nothing; Build() then creates the first scene under the
// engine's root, and the destructor tears it all down again.
//
//   tw::Engine engine;
//   tw::GameContext game(engine);
//   if (!game.Build(&error)) ...
//   engine.Step(1.0f / 60.0f);   // the controller's launch sequence runs here

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Fields.h"

namespace tw {

class Engine;
class Element;
class UIManager;

/// Registers every component type of the spine and the audio service (idempotent).
void RegisterCoreComponents();

class GameContext {
public:
    /// The layout of the first scene: the controller, the title screen, the pop-up
    /// container and the audio service.
    static constexpr const char* kFirstScene = "Prefabs/MainScene";

    explicit GameContext(Engine& engine);
    ~GameContext();
    GameContext(const GameContext&) = delete;
    GameContext& operator=(const GameContext&) = delete;

    /// Registers the game's components, takes the data folder and locale from the
    /// platform layer and builds the first scene. False with a reason when it cannot.
    bool Build(std::string* error);
    Element* scene() const;

    /// Unix time in seconds (UTC); headless runs replace the clock so replays match.
    static int64_t Now();
    /// Replaces the clock; an empty function restores the system clock.
    static void SetClock(std::function<int64_t()> clock);

    /// Called with the play position and the level number each time a level screen is
    /// about to be built, before any of the level's own code runs (the script runner
    /// seeds the random source there, so a level's chance starts the same however the
    /// game came to it). An empty function: nothing.
    static void SetLevelOpening(std::function<void(double position, double levelNumber)> hook);
    /// What the controller calls as it builds a level screen.
    static void LevelOpening(double position, double levelNumber);

    /// Resets the class-wide instances of the game (also done on construction and
    /// destruction).
    static void ResetInstances();

private:
    Engine& engine_;
    ElementRef scene_;
};

}  // namespace tw
