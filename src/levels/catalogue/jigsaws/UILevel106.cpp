// Level 106, "Restore the picture": a picture of the sea floor (a turtle, bright
// fish, an octopus, coral and a treasure chest) lies in twelve pieces
// scattered over its brass frame in a ship's cabin; the empty canvas shows it
// faded to grey.
// Each piece is a real jigsaw piece: its knobs and sockets show which
// neighbours it fits, and the picture's border is straight. Pieces dropped
// beside their neighbours snap together; when all twelve are joined they glide
// into the frame and the picture is whole again. The jigsaw
// (levels/toolkit/PuzzleContent.h) plays it all by itself, one finger at a
// time; this screen only names it.

#include "engine/Element.h"
#include "levels/toolkit/Level.h"
#include "levels/toolkit/PuzzleContent.h"

namespace tw {

class UILevel106 final : public Level {
public:
    TW_COMPONENT(UILevel106)

    Part<PuzzleContent> jigsaw{this, "Content/Jigsaw"};
};

TW_LEVEL(UILevel106)

}  // namespace tw
