// Level 103, "Restore the picture": the picture of a sunny farm (the red barn, a
// cow, a sheep, chicks and sunflowers) lies in twelve pieces scattered over
// its wooden frame on a farmhouse wall; the empty canvas shows it faded to
// grey.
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

class UILevel103 final : public Level {
public:
    TW_COMPONENT(UILevel103)

    Part<PuzzleContent> jigsaw{this, "Content/Jigsaw"};
};

TW_LEVEL(UILevel103)

}  // namespace tw
