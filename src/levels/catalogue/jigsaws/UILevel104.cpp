// Level 104, "Restore the picture": a postcard of a lighthouse at sunset, a
// sailing boat and a crab on the beach, lies in twelve pieces scattered over
// its place on a cork board, where the picture shows faded to grey.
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

class UILevel104 final : public Level {
public:
    TW_COMPONENT(UILevel104)

    Part<PuzzleContent> jigsaw{this, "Content/Jigsaw"};
};

TW_LEVEL(UILevel104)

}  // namespace tw
