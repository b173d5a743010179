#pragma once
// Where sprites live and what the engine can learn about them without a
// renderer: the file of a sprite reference, its native size and its pixels.
//
//   "Atlas/UIMain:btnGreen"  ->  Atlas/UIMain/btnGreen.png   (a sprite of a sheet)
//   "Image/DemoBackground"   ->  Image/DemoBackground.png    (a single sprite)
//
// The PNGs are baked from assets/art/ into the build folder, an asset root
// searched before assets/ (see assets/art/README.md).

#include <memory>
#include <string>

#include "engine/Fields.h"
#include "engine/Math.h"

namespace tw {

class Texture2D;

namespace sdl {

/// The asset path of a sprite's PNG; "" for an empty reference or one that
/// tries to leave the asset folder.
std::string SpriteFile(const SpriteRef& sprite);

/// A number for the picture a reference names, the same for the whole run
/// (references to the same file share it); the renderers keep their pictures
/// by it. Resolving builds the path once; SpriteIdFile gives it back.
int SpriteId(const SpriteRef& sprite);
/// The file of an id ("" for a reference that names no file).
const std::string& SpriteIdFile(int id);

/// Width and height from a PNG's header; false when it is not a PNG.
bool ReadPngSize(const std::string& bytes, int* width, int* height);

/// A sprite's size in world units (= its pixels); false when it is missing.
bool SpriteSize(const SpriteRef& sprite, Vec2* size);

/// A sprite's pixels as a texture (row 0 at the bottom); null when missing.
std::shared_ptr<Texture2D> LoadSpritePixels(const SpriteRef& sprite);

/// Adds the build folder's baked art as the first asset root, and installs
/// the native-size provider of Image and the texture loader of RawImage.
/// Every runner calls it once before it builds a scene.
void InstallAssetProviders();

}  // namespace sdl
}  // namespace tw
