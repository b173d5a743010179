// Level 102, "Restore the famous painting.": a night of swirling stars and a crescent
// moon over a sleeping village, a dark cypress in front, lies in twelve
// pieces scattered over its carved frame in a museum; the empty canvas shows
// the painting faded to grey.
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

class UILevel102 final : public Level {
public:
    TW_COMPONENT(UILevel102)

    Part<PuzzleContent> jigsaw{this, "Content/Jigsaw"};
};

TW_LEVEL(UILevel102)

}  // namespace tw
