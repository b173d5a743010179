#pragma once
// Draws the scene of an engine at the 1080 x 1920 reference size with the
// software renderer into a PNG, without a window. The colours are the same
// as the window's software renderer draws.

#include <string>

struct SDL_Surface;

namespace tw {

class Engine;

/// False with a reason when the picture cannot be drawn or written.
bool SaveScreenshot(Engine& engine, const std::string& png, std::string* error);

/// The scene drawn into a new 1080 x 1920 picture (the caller frees it with
/// SDL_FreeSurface); null with a reason when it cannot be drawn.
SDL_Surface* RenderScene(Engine& engine, std::string* error);

}  // namespace tw
