// Registration of the levels library's component types: the toolkit's own,
// then every file of the catalogue through the list the build generates from
// the files it finds (RegisterCatalogue).

#include "levels/toolkit/HoleMasks.h"
#include "levels/toolkit/ItemDrags.h"
#include "levels/toolkit/Level.h"
#include "levels/toolkit/PuzzleContent.h"
#include "levels/toolkit/Tomove.h"

namespace tw {

/// Generated at build time: calls TwLevelUnit_<file>() of every catalogue file.
void RegisterCatalogue();

void RegisterLevelComponents() {
    RegisterLevelType<ItemDrags>("ItemDrags");
    RegisterLevelType<PuzzleContent>("PuzzleContent");
    RegisterLevelType<JigsawPiece>("JigsawPiece");
    RegisterLevelType<Tomove>("Tomove");
    RegisterLevelType<HollowOutMask>("HollowOutMask");
    RegisterLevelType<ImageWithHole>("ImageWithHole");
    RegisterCatalogue();
}

}  // namespace tw
