#pragma once
// What the next screen will need, made ready while the player looks at the
// current one: a layout is parsed into the layout cache (with the layouts it
// includes) and the pictures it names are loaded, a few milliseconds of work
// per drawn frame, so that opening it later has nothing left to read, parse
// or decode. The renderer runs the queue after it draws a frame; a run that
// draws nothing (a headless script) leaves it queued. A picture may take
// several steps (a large one is decoded in slices): the loader says when it
// is done, and is asked again for the same picture until then; it may also
// put a long step off to the start of the next frame's run.
//
//   Prefetch::Layout("Prefabs/UI/UILevelPass");   // from the game, any time
//   Prefetch::Run(0.003, loadSlice);              // from the renderer, once a frame

#include <functional>
#include <string>

#include "engine/Fields.h"

namespace tw {

class Prefetch {
public:
    /// What one step of loading a picture came to.
    enum class Step {
        Loaded,     ///< the picture is ready (or known to be missing)
        More,       ///< it needs more steps
        NextFrame,  ///< it needs more, and its next step is too long for this frame's rest
    };
    /// One step of loading a picture; `first`: the first step of this run (which
    /// may not answer NextFrame).
    using Loader = std::function<Step(const SpriteRef& picture, bool first)>;

    /// Queues the layout at path and its pictures (nothing when already queued).
    static void Layout(const std::string& path);
    /// Does queued work until about `seconds` have passed (always at least one
    /// step when there is work), a picture asked for again until it is loaded.
    static void Run(double seconds, const Loader& load);
    /// Nothing queued.
    static bool Idle();
    /// Forgets the queue (tests, a new game).
    static void Clear();
};

}  // namespace tw
