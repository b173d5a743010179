// Registration of the levels library's component types: the toolkit's own,
// then every file of the catalogue through the list the build generates from
// the files it finds (RegisterCatalogue).

#include "levels/toolkit/Level.h"
#include "levels/toolkit/PlaceholderLevel.h"

namespace tw {

/// Generated at build time: calls TwLevelUnit_<file>() of every catalogue file.
void RegisterCatalogue();

void RegisterLevelComponents() {
    RegisterLevelType<PlaceholderLevel>("PlaceholderLevel");
    RegisterCatalogue();
}

}  // namespace tw
