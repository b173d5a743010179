#pragma once
// Layouts: element trees with their components as JSON files under assets/,
// loaded by the paths the game quotes ("Prefabs/UI/UIMain" is
// assets/Prefabs/UI/UIMain.json) and instantiated under a parent.
//
//   { "format": 1,
//     "root": { "name": "UIMain", "size": [1080, 1920],
//               "components": [ { "type": "Image", "sprite": "Atlas/UIMain:bg" } ],
//               "children": [ { "name": "btnTips", "pos": [400, -800], ... } ] } }
//
// Element keys: name, active, pos [x, y(, z)], size [w, h], pivot [x, y],
// anchors [[minX, minY], [maxX, maxY]], scale s | [x, y(, z)], rot (degrees),
// components, children, and "layout": "Prefabs/..." to build the element from
// another layout (its keys here override that layout's root).
// Component fields are the ones the component's Describe lists; references to
// other elements are paths from the layout's root. An unknown type, a bad
// field or a dangling reference is a load error naming the file, the element
// path and the field: nothing is built then. So is a reference through two
// siblings of the same name, a name that no path can reach ("", ".", "..",
// anything with '/'), a negative size, and a layout that includes itself
// (the error names the chain of includes).

#include <json/value.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Fields.h"

namespace tw {

class Element;

class Layouts {
public:
    static constexpr int kFormat = 1;
    /// Layouts included inside one another below the one being loaded.
    static constexpr int kMaxNesting = 8;
    /// Elements in one loaded tree, included layouts counted in.
    static constexpr int kMaxElements = 50000;
    /// Levels of elements in one loaded tree, included layouts counted in.
    static constexpr int kMaxElementDepth = 100;

    /// Builds the layout under parent (and runs OnCreate/OnEnable); null and a
    /// logged error when it cannot be loaded.
    /// rootName, when given, names the root before any of its components runs.
    /// prepare, when given, sees the built root before any of its components runs (to
    /// hand a component what it needs before it is created and shown).
    static Element* Instantiate(const std::string& path, Element* parent,
                                std::string* error = nullptr, const std::string& rootName = "",
                                const std::function<void(Element*)>& prepare = {});
    /// Builds a layout document detached, lifecycle not yet run (RunCreate does it).
    static std::shared_ptr<Element> Build(const Json::Value& doc, const std::string& file,
                                          std::string* error);
    /// Parses JSON text the way layouts are read (comments allowed, a name
    /// twice in one object and text after the document refused).
    static bool Parse(const std::string& text, Json::Value* out, std::string* error);
    /// Drops cached documents (tests that rewrite layouts).
    static void ClearCache();
    /// Parses the layout file at path into the cache and lists the sprites it
    /// names and the layouts it includes (once each); false when it cannot be read.
    static bool Preload(const std::string& path, std::vector<SpriteRef>* sprites,
                        std::vector<std::string>* includes);
};

}  // namespace tw
