// Level 23, "Restore the famous painting.": the portrait of a woman with
// folded hands before a hazy landscape lies in twelve pieces scattered over
// an empty frame. Pieces dropped beside their neighbours snap together; when
// all twelve are joined the pieces glide into the frame and the painting is
// whole again. The jigsaw (levels/toolkit/PuzzleContent.h) plays it all by
// itself, one finger at a time; this screen only names it.

#include "engine/Element.h"
#include "levels/toolkit/Level.h"
#include "levels/toolkit/PuzzleContent.h"

namespace tw {

class UILevel23 final : public Level {
public:
    TW_COMPONENT(UILevel23)

    Part<PuzzleContent> jigsaw{this, "Content/Jigsaw"};
};

TW_LEVEL(UILevel23)

}  // namespace tw
