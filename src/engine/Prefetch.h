#pragma once
// What the next screen will need, made ready while the player looks at the
// current one: a layout is parsed into the layout cache (with the layouts it
// includes) and the pictures it names are loaded, a few milliseconds of work
// per drawn frame, so that opening it later has nothing left to read, parse
// or decode. The renderer runs the queue after it draws a frame; a run that
// draws nothing (a headless script) leaves it queued. A picture may take
// several steps (a large one is decoded in slices): the loader says when it
// is done, and is asked again for the same picture until then.
//
//   Prefetch::Layout("Prefabs/UI/UILevelPass");   // from the game, any time
//   Prefetch::Run(0.003, loadSlice);              // from the renderer, once a frame

#include <functional>
#include <string>

#include "engine/Fields.h"

namespace tw {

class Prefetch {
public:
    /// Queues the layout at path and its pictures (nothing when already queued).
    static void Layout(const std::string& path);
    /// Does queued work until about `seconds` have passed (always at least one
    /// step when there is work); `load` does one step of loading a picture and
    /// is true once that picture is loaded (or known to be missing).
    static void Run(double seconds, const std::function<bool(const SpriteRef&)>& load);
    /// Nothing queued.
    static bool Idle();
    /// Forgets the queue (tests, a new game).
    static void Clear();
};

}  // namespace tw
