// Layout loading and element cloning share one mechanism: a component's
// Describe() is run against a reader (JSON to fields) or a writer (fields to
// JSON). References travel as layout paths when loading, and as indices into a
// side table when cloning, so that a clone's references can be remapped into
// the copied subtree.
//
// What loading guarantees:
// - Whatever a layout file holds, loading ends in a built tree or in an error
//   naming the file and the element path; nothing the JSON library or a
//   component's field reader throws gets past Build.
// - A layout that includes itself, directly or through others, is an error
//   naming the chain ("Prefabs/A → Prefabs/B → Prefabs/A"). The chain, the
//   element count and the element depth are shared by a build and every
//   layout it includes, so the limits hold for the whole tree and not per
//   file: at most kMaxNesting layouts inside one another, kMaxElements
//   elements, kMaxElementDepth levels of elements.
// - A reference must name exactly one element: a path through two siblings
//   of the same name is an error rather than a silent pick of the first.
// Cloning (engine/ElementClone.cpp) uses the same field reader and writer
// (engine/LayoutFields.h).

#include "engine/Layout.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <exception>
#include <limits>
#include <map>
#include <set>

#include "engine/Element.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/LayoutFields.h"

namespace tw {

namespace {

using namespace layout_fields;

using Document = std::shared_ptr<const Json::Value>;

std::map<std::string, Document>& Cache() {
    static std::map<std::string, Document> cache;
    return cache;
}

/// The parsed layout file at path (cached: a layout included many times is
/// read and parsed once).
Document LoadDoc(const std::string& path, std::string* error) {
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end())
        return it->second;
    std::string text;
    if (!Files::ReadAsset(path + ".json", &text, error))
        return nullptr;
    auto doc = std::make_shared<Json::Value>();
    if (!Layouts::Parse(text, doc.get(), error)) {
        *error = path + ".json: " + *error;
        return nullptr;
    }
    cache[path] = doc;
    return doc;
}

bool ValidName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

const std::set<std::string> kElementKeys = {"name",       "active",   "pos",    "size",
                                            "pivot",      "anchors",  "scale",  "rot",
                                            "components", "children", "layout", "comment"};

std::shared_ptr<Element> BuildElement(const Json::Value& j, BuildContext& ctx,
                                      const std::string& parentPath);

void ApplyElementKeys(Element* e, const Json::Value& j, BuildContext& ctx,
                      const std::string& where) {
    for (const auto& key : j.getMemberNames()) {
        if (!kElementKeys.count(key))
            ctx.Error(where, "unknown element key '" + key + "'");
    }
    if (j.isMember("name")) {
        const Json::Value& n = j["name"];
        // Paths are split at '/' and skip "" and ".", so such a name could
        // never be found or referenced.
        if (!n.isString())
            ctx.Error(where, "key 'name' must be text");
        else if (!ValidName(n.asString()))
            ctx.Error(where, "key 'name' must be a name without '/' (not empty, '.' or '..')");
        else
            e->SetName(n.asString());
    }
    if (j.isMember("active")) {
        if (j["active"].isBool())
            e->SetActive(j["active"].asBool());
        else
            ctx.Error(where, "key 'active' must be true or false");
    }
    Vec3 v3;
    Vec2 v2;
    if (j.isMember("pos")) {
        if (ReadVec3(j["pos"], v3))
            e->SetLocalPosition(v3);
        else
            ctx.Error(where, "key 'pos' must be [x, y] or [x, y, z]");
    }
    if (j.isMember("size")) {
        if (ReadVec2(j["size"], v2) && v2.x >= 0 && v2.y >= 0)
            e->SetSize(v2);
        else
            ctx.Error(where, "key 'size' must be [w, h], each 0 or more");
    }
    if (j.isMember("pivot")) {
        if (ReadVec2(j["pivot"], v2))
            e->SetPivot(v2);
        else
            ctx.Error(where, "key 'pivot' must be [x, y]");
    }
    if (j.isMember("anchors")) {
        Vec2 mn, mx;
        const Json::Value& a = j["anchors"];
        if (a.isArray() && a.size() == 2 && ReadVec2(a[0], mn) && ReadVec2(a[1], mx)) {
            e->SetAnchors(mn, mx);
        } else {
            ctx.Error(where, "key 'anchors' must be [[minX, minY], [maxX, maxY]]");
        }
    }
    if (j.isMember("scale")) {
        float s;
        if (ReadFloat(j["scale"], s))
            e->SetLocalScale({s, s, 1});
        else if (ReadVec3(j["scale"], v3))
            e->SetLocalScale({v3.x, v3.y, v3.z == 0 ? 1 : v3.z});
        else
            ctx.Error(where, "key 'scale' must be a number or [x, y(, z)]");
    }
    if (j.isMember("rot")) {
        float r;
        if (ReadFloat(j["rot"], r))
            e->SetLocalRotation(r);
        else
            ctx.Error(where, "key 'rot' must be a number of degrees");
    }
}

void AddComponents(Element* e, const Json::Value& list, BuildContext& ctx,
                   const std::string& where) {
    if (!list.isArray()) {
        ctx.Error(where, "key 'components' must be a list");
        return;
    }
    for (const auto& cj : list) {
        if (!cj.isObject() || !cj["type"].isString()) {
            ctx.Error(where, "a component needs a \"type\"");
            continue;
        }
        std::string type = cj["type"].asString();
        std::string cwhere = where + " component " + type;
        auto comp = ComponentRegistry::Instance().Make(type);
        if (!comp) {
            ctx.Error(where, "unknown component type '" + type + "'");
            continue;
        }
        Component* c = e->AddComponent(std::move(comp));
        if (!c->Parts().empty())
            ctx.withParts.emplace_back(c, cwhere);
        // "type" and "enabled" belong to the layout, not to the component's fields.
        Json::Value fields = cj;
        fields.removeMember("type");
        fields.removeMember("enabled");
        Reader reader(fields, ctx, cwhere);
        c->Describe(reader);
        for (const auto& key : fields.getMemberNames()) {
            if (!reader.seen.count(key))
                ctx.Error(cwhere, "unknown field '" + key + "'");
        }
        if (cj.isMember("enabled")) {
            if (cj["enabled"].isBool())
                c->SetEnabled(cj["enabled"].asBool());
            else
                ctx.Error(cwhere, "field 'enabled' must be true or false");
        }
    }
}

std::shared_ptr<Element> BuildDocument(const Json::Value& doc, const std::string& file,
                                       Nesting& nesting, std::string* error);

/// Counts one level of element depth for as long as it lives.
struct DepthStep {
    explicit DepthStep(Nesting& n) : nesting(n) { ++nesting.depth; }
    ~DepthStep() { --nesting.depth; }
    DepthStep(const DepthStep&) = delete;
    DepthStep& operator=(const DepthStep&) = delete;
    Nesting& nesting;
};

/// Counts one element against the limit; false (reported once) past it.
bool CountElement(BuildContext& ctx, const std::string& where) {
    Nesting& n = *ctx.nesting;
    if (n.elements >= Layouts::kMaxElements) {
        if (!n.tooMany)
            ctx.Error(where, "the layout makes more than " + std::to_string(Layouts::kMaxElements) +
                                 " elements");
        n.tooMany = true;
        return false;
    }
    ++n.elements;
    return true;
}

/// Builds the layout an element names with "layout": the included layout's
/// root, its keys not yet overridden.
std::shared_ptr<Element> BuildIncluded(const Json::Value& j, BuildContext& ctx,
                                       const std::string& where) {
    if (!j["layout"].isString()) {
        ctx.Error(where, "key 'layout' must be a layout path");
        return nullptr;
    }
    std::string sub = j["layout"].asString();
    std::vector<std::string>& chain = ctx.nesting->chain;
    if (std::find(chain.begin(), chain.end(), sub) != chain.end()) {
        ctx.Error(where, "layout " + sub + " includes itself: " + JoinChain(chain, sub));
        return nullptr;
    }
    if (chain.size() > static_cast<size_t>(Layouts::kMaxNesting)) {
        ctx.Error(where, "layouts nested more than " + std::to_string(Layouts::kMaxNesting) +
                             " deep: " + JoinChain(chain, sub));
        return nullptr;
    }
    if (ctx.nesting->tooMany)
        return nullptr;  // already reported; reading more would only cost time
    std::string err;
    Document doc = LoadDoc(sub, &err);
    if (!doc) {
        ctx.Error(where, err);
        return nullptr;
    }
    chain.push_back(sub);
    std::shared_ptr<Element> e = BuildDocument(*doc, sub + ".json", *ctx.nesting, &err);
    chain.pop_back();
    if (!e)
        ctx.Error(where, "in layout " + sub + ": " + err);
    return e;
}

std::shared_ptr<Element> BuildElement(const Json::Value& j, BuildContext& ctx,
                                      const std::string& parentPath) {
    if (!j.isObject()) {
        ctx.Error(parentPath.empty() ? "root" : parentPath, "an element must be an object");
        return nullptr;
    }
    std::string name =
        j["name"].isString() && ValidName(j["name"].asString()) ? j["name"].asString() : "Element";
    std::string where = parentPath.empty() ? name : parentPath + "/" + name;
    std::shared_ptr<Element> e;
    if (j.isMember("layout")) {
        e = BuildIncluded(j, ctx, where);  // counts its own elements
        if (!e)
            return nullptr;
    } else {
        if (!CountElement(ctx, where))
            return nullptr;
        e = Element::Create(name);
    }
    DepthStep step(*ctx.nesting);
    if (ctx.nesting->depth > Layouts::kMaxElementDepth) {
        ctx.Error(where, "elements nested more than " + std::to_string(Layouts::kMaxElementDepth) +
                             " deep");
        return nullptr;
    }
    ApplyElementKeys(e.get(), j, ctx, where);
    if (j.isMember("components"))
        AddComponents(e.get(), j["components"], ctx, where);
    if (j.isMember("children")) {
        if (!j["children"].isArray()) {
            ctx.Error(where, "key 'children' must be a list");
        } else {
            for (const auto& cj : j["children"]) {
                if (auto child = BuildElement(cj, ctx, where))
                    e->AddChild(child);
            }
        }
    }
    return e;
}

/// The one element at path below root. A step that matches two siblings is
/// an error: Find would silently take the first.
Element* FindUnique(Element* root, std::string_view path, std::string* why) {
    Element* cur = root;
    std::string_view rest = path;
    while (!rest.empty()) {
        size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            cur = cur == root ? nullptr : cur->Parent();
        } else {
            Element* next = nullptr;
            for (auto& ch : cur->Children()) {
                if (ch->Name() != part)
                    continue;
                if (next) {
                    *why = "'" + std::string(path) + "' is ambiguous: more than one '" +
                           std::string(part) + "' under '" + cur->Path() + "'";
                    return nullptr;
                }
                next = ch.get();
            }
            cur = next;
        }
        if (!cur) {
            *why = "no element '" + std::string(path) + "' in this layout";
            return nullptr;
        }
    }
    return cur;
}

std::shared_ptr<Element> BuildDocument(const Json::Value& doc, const std::string& file,
                                       Nesting& nesting, std::string* error) {
    HoldGuard hold;
    BuildContext ctx;
    ctx.file = file;
    ctx.nesting = &nesting;
    auto fail = [&](const std::string& msg) -> std::shared_ptr<Element> {
        if (error)
            *error = msg;
        return nullptr;
    };
    if (!doc.isObject() || !doc["format"].isInt()) {
        return fail(file + ": not a layout (no \"format\" number)");
    }
    const int format = doc["format"].asInt();
    if (format > Layouts::kFormat) {
        return fail(file + ": layout format " + std::to_string(format) +
                    " is newer than this build reads (" + std::to_string(Layouts::kFormat) + ")");
    }
    if (format < 1)
        return fail(file + ": layout format " + std::to_string(format) + " is not a format");
    if (!doc.isMember("root"))
        return fail(file + ": no \"root\" element");
    for (const auto& key : doc.getMemberNames()) {
        if (key != "format" && key != "root" && key != "comment")
            ctx.Error("root", "unknown layout key '" + key + "'");
    }
    auto root = BuildElement(doc["root"], ctx, "");
    if (root) {
        for (auto& r : ctx.refs) {
            std::string why;
            Element* target = FindUnique(root.get(), r.path, &why);
            if (!target) {
                ctx.Error(r.where, why);
                continue;
            }
            if (r.slot)
                *r.slot = ElementRef(target);
            if (r.list)
                (*r.list)[r.index] = ElementRef(target);
        }
        // Parts are found from the root of the layout that made the component, as
        // its references are.
        for (auto& [c, where] : ctx.withParts) {
            std::string missing;
            if (!c->BindParts(root.get(), &missing))
                ctx.Error(where, "the layout lacks its parts: " + missing);
        }
    }
    if (!ctx.errors.empty() || !root)
        return fail(ctx.errors.empty() ? file + ": empty layout" : ctx.AllErrors());
    return root;
}

}  // namespace

bool Layouts::Parse(const std::string& text, Json::Value* out, std::string* error) {
    std::string why;
    if (ParseJsonText(
            text, out, &why,
            {.comments = true, .rejectDuplicateKeys = true, .rejectTrailingText = true})) {
        return true;
    }
    if (error)
        *error = "not valid JSON: " + why;
    return false;
}

std::shared_ptr<Element> Layouts::Build(const Json::Value& doc, const std::string& file,
                                        std::string* error) {
    Nesting nesting;
    nesting.chain.push_back(LayoutPathOf(file));
    std::string why;
    std::shared_ptr<Element> root;
    try {
        root = BuildDocument(doc, file, nesting, &why);
    } catch (const std::exception& e) {
        // A component's field reader that throws (a JSON accessor on a value
        // of the wrong type, say) must not take the game down with it.
        root = nullptr;
        why = file + ": cannot be built: " + e.what();
    }
    if (!root && error)
        *error = why;
    return root;
}

Element* Layouts::Instantiate(const std::string& path, Element* parent, std::string* error,
                              const std::string& rootName,
                              const std::function<void(Element*)>& prepare) {
    std::string err;
    std::shared_ptr<Element> root;
    if (Document doc = LoadDoc(path, &err))
        root = Build(*doc, path + ".json", &err);
    if (!root) {
        spdlog::error("Layout {} failed to load: {}", path, err);
        if (error)
            *error = err;
        return nullptr;
    }
    Element* raw = root.get();
    if (!rootName.empty())
        raw->SetName(rootName);
    if (prepare)
        prepare(raw);
    if (parent) {
        parent->AddChild(root);
    } else {
        spdlog::error("Layout {}: no parent to build it under", path);
        if (error)
            *error = "no parent";
        return nullptr;
    }
    raw->RunCreate();
    return raw;
}

namespace {

/// Every string of a layout document that names a sprite ("Atlas/...", "Image/...").
void CollectSprites(const Json::Value& v, std::set<std::string>* sprites,
                    std::set<std::string>* layouts) {
    if (v.isString()) {
        const std::string s = v.asString();
        if (s.rfind("Atlas/", 0) == 0 || s.rfind("Image/", 0) == 0)
            sprites->insert(s);
        return;
    }
    if (v.isArray()) {
        for (const Json::Value& item : v) CollectSprites(item, sprites, layouts);
        return;
    }
    if (!v.isObject())
        return;
    for (const std::string& name : v.getMemberNames()) {
        const Json::Value& member = v[name];
        if (name == "layout" && member.isString())
            layouts->insert(member.asString());
        CollectSprites(member, sprites, layouts);
    }
}

}  // namespace

bool Layouts::Preload(const std::string& path, std::vector<SpriteRef>* sprites,
                      std::vector<std::string>* includes) {
    std::string error;
    Document doc = LoadDoc(path, &error);
    if (!doc)
        return false;  // opening it will report why
    std::set<std::string> names, included;
    CollectSprites(*doc, &names, &included);
    for (const std::string& n : names) sprites->push_back(SpriteRef::Parse(n));
    includes->insert(includes->end(), included.begin(), included.end());
    return true;
}

void Layouts::ClearCache() {
    Cache().clear();
}

}  // namespace tw
