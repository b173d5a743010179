#pragma once
// The headless runner: plays the game (or one layout) without a window at a
// fixed 1/60 s frame, feeds it a script's input and prints the trace on
// standard output. Exit codes: 0 done, 1 could not start, 2 bad script line.

#include "app/Options.h"

namespace tw {

class Engine;
class Element;
class ScriptPlayer;

int RunHeadless(const AppOptions& options);

/// Shared set-up of both runners: platform values from the options, the
/// trace sink on standard output when `trace` is set.
void ApplyPlatformOptions(const AppOptions& options);
void InstallStdoutTrace(Engine& engine);

/// Builds the scene the options ask for (a layout, or the game). Returns the
/// element script paths are relative to for a layout, or null for the game.
bool BuildScene(Engine& engine, const AppOptions& options, Element** layoutRoot,
                std::string* error);

/// Wires a script player to the scene: path resolution and extension commands.
void ConnectScript(ScriptPlayer& player, Engine& engine, Element* layoutRoot);

/// Registers the components of the runner's own test layouts.
void RegisterDemoComponents();

}  // namespace tw
