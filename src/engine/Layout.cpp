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
// - Cloning copies what it can; a field the copy cannot take is logged with
//   the element path, the component type, the field and the reason.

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

namespace tw {

namespace {

struct PendingRef {
    ElementRef* slot = nullptr;
    std::vector<ElementRef>* list = nullptr;
    size_t index = 0;
    std::string path;
    std::string where;  // element path + field, for errors
};

/// What a build shares with the layouts it includes.
struct Nesting {
    std::vector<std::string> chain;  // layout paths, the outermost first
    int elements = 0;                // elements made so far, included layouts too
    int depth = 0;                   // element depth of the element being built
    bool tooMany = false;            // the element limit was reported
};

/// Errors kept per file; a hostile file could otherwise make millions.
constexpr size_t kMaxErrors = 20;

struct BuildContext {
    std::string file;
    std::vector<std::string> errors;
    size_t droppedErrors = 0;
    std::vector<PendingRef> refs;
    Nesting* nesting = nullptr;
    // Clone mode: refs are indices into `cloneRefs`, resolved through `cloneMap`.
    bool cloneMode = false;
    std::vector<Element*> cloneRefs;
    std::map<const Element*, Element*>* cloneMap = nullptr;

    void Error(const std::string& where, const std::string& what) {
        if (errors.size() >= kMaxErrors) {
            ++droppedErrors;
            return;
        }
        errors.push_back(file + ": " + where + ": " + what);
    }
    std::string AllErrors() const {
        std::string all;
        for (auto& e : errors) all += (all.empty() ? "" : "\n") + e;
        if (droppedErrors > 0)
            all += "\n" + file + ": and " + std::to_string(droppedErrors) + " more errors";
        return all;
    }
};

std::string JoinChain(const std::vector<std::string>& chain, const std::string& last) {
    std::string out;
    for (auto& c : chain) out += c + " → ";
    return out + last;
}

/// "Prefabs/UI/UIMain.json" -> "Prefabs/UI/UIMain", the path layouts quote.
std::string LayoutPathOf(const std::string& file) {
    constexpr std::string_view kExt = ".json";
    if (file.size() > kExt.size() &&
        file.compare(file.size() - kExt.size(), kExt.size(), kExt) == 0)
        return file.substr(0, file.size() - kExt.size());
    return file;
}

bool ReadDouble(const Json::Value& v, double& out) {
    if (!v.isNumeric() || !std::isfinite(v.asDouble()))
        return false;
    out = v.asDouble();
    return true;
}

bool ReadFloat(const Json::Value& v, float& out) {
    double d;
    if (!ReadDouble(v, d) || std::fabs(d) > std::numeric_limits<float>::max())
        return false;
    out = static_cast<float>(d);
    return true;
}

bool ReadVec2(const Json::Value& v, Vec2& out) {
    if (!v.isArray() || v.size() != 2)
        return false;
    return ReadFloat(v[0], out.x) && ReadFloat(v[1], out.y);
}

bool ReadVec3(const Json::Value& v, Vec3& out) {
    if (!v.isArray() || (v.size() != 2 && v.size() != 3))
        return false;
    out.z = 0;
    return ReadFloat(v[0], out.x) && ReadFloat(v[1], out.y) &&
           (v.size() == 2 || ReadFloat(v[2], out.z));
}

bool ReadColor(const Json::Value& v, Color& out) {
    if (v.isString()) {
        std::string s = v.asString();
        if (s.size() != 7 && s.size() != 9)
            return false;
        if (s[0] != '#')
            return false;
        unsigned r, g, b, a = 255;
        for (size_t i = 1; i < s.size(); ++i) {
            if (!std::isxdigit(static_cast<unsigned char>(s[i])))
                return false;
        }
        if (std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b) != 3)
            return false;
        if (s.size() == 9 && std::sscanf(s.c_str() + 7, "%2x", &a) != 1)
            return false;
        out = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
        return true;
    }
    if (!v.isArray() || (v.size() != 3 && v.size() != 4))
        return false;
    out.a = 1;
    return ReadFloat(v[0], out.r) && ReadFloat(v[1], out.g) && ReadFloat(v[2], out.b) &&
           (v.size() == 3 || ReadFloat(v[3], out.a));
}

bool ReadSprite(const Json::Value& v, SpriteRef& out) {
    if (v.isString()) {
        out = SpriteRef::Parse(v.asString());
        return true;
    }
    if (v.isObject() && v["atlas"].isString() && (v["name"].isNull() || v["name"].isString())) {
        out.atlas = v["atlas"].asString();
        out.name = v["name"].isString() ? v["name"].asString() : "";
        return true;
    }
    return false;
}

Json::Value WriteVec(std::initializer_list<float> xs) {
    Json::Value a(Json::arrayValue);
    for (float x : xs) a.append(x);
    return a;
}

/// JSON to fields.
class Reader : public FieldIO {
public:
    Reader(const Json::Value& obj, BuildContext& ctx, std::string where)
        : obj_(obj), ctx_(ctx), where_(std::move(where)) {}

    std::set<std::string> seen;

    void Field(const char* n, bool& v) override {
        Get(n, [&](const Json::Value& j) { return j.isBool() ? (v = j.asBool(), true) : false; });
    }
    void Field(const char* n, int& v) override {
        Get(n, [&](const Json::Value& j) { return j.isInt() ? (v = j.asInt(), true) : false; });
    }
    void Field(const char* n, float& v) override {
        Get(n, [&](const Json::Value& j) { return ReadFloat(j, v); });
    }
    void Field(const char* n, double& v) override {
        Get(n, [&](const Json::Value& j) { return ReadDouble(j, v); });
    }
    void Field(const char* n, std::string& v) override {
        Get(n,
            [&](const Json::Value& j) { return j.isString() ? (v = j.asString(), true) : false; });
    }
    void Field(const char* n, Vec2& v) override {
        Get(n, [&](const Json::Value& j) { return ReadVec2(j, v); });
    }
    void Field(const char* n, Vec3& v) override {
        Get(n, [&](const Json::Value& j) { return ReadVec3(j, v); });
    }
    void Field(const char* n, Color& v) override {
        Get(n, [&](const Json::Value& j) { return ReadColor(j, v); });
    }
    void Field(const char* n, SpriteRef& v) override {
        Get(n, [&](const Json::Value& j) { return ReadSprite(j, v); });
    }
    void Field(const char* n, ElementRef& v) override {
        Get(n, [&](const Json::Value& j) { return Ref(j, &v, nullptr, 0, n); });
    }
    void Field(const char* n, std::vector<std::string>& v) override {
        List(n, v, [](const Json::Value& j, std::string& x) {
            return j.isString() ? (x = j.asString(), true) : false;
        });
    }
    void Field(const char* n, std::vector<SpriteRef>& v) override { List(n, v, ReadSprite); }
    void Field(const char* n, std::vector<float>& v) override { List(n, v, ReadFloat); }
    void Field(const char* n, std::vector<Color>& v) override { List(n, v, ReadColor); }
    void Field(const char* n, std::vector<ElementRef>& v) override {
        Get(n, [&](const Json::Value& j) {
            if (!j.isArray())
                return false;
            v.assign(j.size(), ElementRef{});
            for (Json::ArrayIndex i = 0; i < j.size(); ++i) {
                if (!Ref(j[i], nullptr, &v, i, n))
                    return false;
            }
            return true;
        });
    }
    void Field(const char* n, Json::Value& v) override {
        Get(n, [&](const Json::Value& j) { return v = j, true; });
    }
    void Fail(const char* n, const std::string& why) override {
        ctx_.Error(where_, std::string("field '") + n + "': " + why);
    }

private:
    template <class F>
    void Get(const char* n, F&& read) {
        if (!obj_.isMember(n))
            return;
        seen.insert(n);
        if (!read(obj_[n]))
            ctx_.Error(where_, std::string("field '") + n + "' has a bad value");
    }
    template <class T, class F>
    void List(const char* n, std::vector<T>& v, F&& one) {
        Get(n, [&](const Json::Value& j) {
            if (!j.isArray())
                return false;
            v.assign(j.size(), T{});
            for (Json::ArrayIndex i = 0; i < j.size(); ++i) {
                if (!one(j[i], v[i]))
                    return false;
            }
            return true;
        });
    }
    bool Ref(const Json::Value& j, ElementRef* slot, std::vector<ElementRef>* list, size_t i,
             const char* n) {
        if (j.isNull())
            return true;  // explicitly empty
        if (ctx_.cloneMode) {
            if (!j.isInt())
                return false;
            int idx = j.asInt();
            if (idx < 0 || static_cast<size_t>(idx) >= ctx_.cloneRefs.size())
                return false;
            Element* target = ctx_.cloneRefs[static_cast<size_t>(idx)];
            auto it = ctx_.cloneMap->find(target);
            ElementRef r(it != ctx_.cloneMap->end() ? it->second : target);
            if (slot)
                *slot = r;
            if (list)
                (*list)[i] = r;
            return true;
        }
        if (!j.isString())
            return false;
        ctx_.refs.push_back({slot, list, i, j.asString(), where_ + " field '" + n + "'"});
        return true;
    }

    const Json::Value& obj_;
    BuildContext& ctx_;
    std::string where_;
};

/// Fields to JSON (clone mode: references become indices).
class Writer : public FieldIO {
public:
    Writer(Json::Value& obj, BuildContext& ctx, std::string where)
        : obj_(obj), ctx_(ctx), where_(std::move(where)) {}
    void Field(const char* n, bool& v) override { obj_[n] = v; }
    void Field(const char* n, int& v) override { obj_[n] = v; }
    void Field(const char* n, float& v) override { obj_[n] = v; }
    void Field(const char* n, double& v) override { obj_[n] = v; }
    void Field(const char* n, std::string& v) override { obj_[n] = v; }
    void Field(const char* n, Vec2& v) override { obj_[n] = WriteVec({v.x, v.y}); }
    void Field(const char* n, Vec3& v) override { obj_[n] = WriteVec({v.x, v.y, v.z}); }
    void Field(const char* n, Color& v) override { obj_[n] = WriteVec({v.r, v.g, v.b, v.a}); }
    void Field(const char* n, SpriteRef& v) override { obj_[n] = Sprite(v); }
    void Field(const char* n, ElementRef& v) override { obj_[n] = Ref(v); }
    void Field(const char* n, std::vector<std::string>& v) override {
        Json::Value a(Json::arrayValue);
        for (auto& x : v) a.append(x);
        obj_[n] = a;
    }
    void Field(const char* n, std::vector<SpriteRef>& v) override {
        Json::Value a(Json::arrayValue);
        for (auto& x : v) a.append(Sprite(x));
        obj_[n] = a;
    }
    void Field(const char* n, std::vector<ElementRef>& v) override {
        Json::Value a(Json::arrayValue);
        for (auto& x : v) a.append(Ref(x));
        obj_[n] = a;
    }
    void Field(const char* n, std::vector<float>& v) override {
        Json::Value a(Json::arrayValue);
        for (float x : v) a.append(x);
        obj_[n] = a;
    }
    void Field(const char* n, std::vector<Color>& v) override {
        Json::Value a(Json::arrayValue);
        for (auto& c : v) a.append(WriteVec({c.r, c.g, c.b, c.a}));
        obj_[n] = a;
    }
    void Field(const char* n, Json::Value& v) override { obj_[n] = v; }
    void Fail(const char* n, const std::string& why) override {
        ctx_.Error(where_, std::string("field '") + n + "': " + why);
    }

private:
    static Json::Value Sprite(const SpriteRef& s) {
        Json::Value o;
        o["atlas"] = s.atlas;
        o["name"] = s.name;
        return o;
    }
    Json::Value Ref(const ElementRef& r) {
        if (!r)
            return Json::Value();
        ctx_.cloneRefs.push_back(r.get());
        return static_cast<int>(ctx_.cloneRefs.size() - 1);
    }
    Json::Value& obj_;
    BuildContext& ctx_;
    std::string where_;
};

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

struct HoldGuard {
    HoldGuard() { Element::HoldLifecycle(true); }
    ~HoldGuard() { Element::HoldLifecycle(false); }
};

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

void Layouts::ClearCache() {
    Cache().clear();
}

// --- cloning ------------------------------------------------------------------

Element* Element::CloneInto(Element* parent,
                            std::vector<std::pair<const Element*, Element*>>& map) const {
    auto copy = Create(name_);
    Element* raw = copy.get();
    raw->activeSelf_ = activeSelf_;
    raw->localPosition_ = localPosition_;
    raw->size_ = size_;
    raw->pivot_ = pivot_;
    raw->anchorMin_ = anchorMin_;
    raw->anchorMax_ = anchorMax_;
    raw->localScale_ = localScale_;
    raw->localRotation_ = localRotation_;
    map.push_back({this, raw});
    if (parent)
        parent->AddChild(copy);
    else
        raw->keepAlive_ = copy;
    for (auto& ch : children_) ch->CloneInto(raw, map);
    return raw;
}

Element* Element::Clone(Element* parent, std::shared_ptr<Element>* owner) const {
    std::vector<std::pair<const Element*, Element*>> pairs;
    Element* copy = nullptr;
    std::shared_ptr<Element> copyOwner;
    {
        HoldGuard hold;
        copy = CloneInto(nullptr, pairs);
        copyOwner = std::move(copy->keepAlive_);
        std::map<const Element*, Element*> map(pairs.begin(), pairs.end());
        BuildContext ctx;
        ctx.cloneMode = true;
        ctx.cloneMap = &map;
        ctx.file = "Clone of " + Path();
        for (auto& [src, dst] : pairs) {
            for (auto& c : src->components_) {
                auto made = ComponentRegistry::Instance().Make(c->TypeName());
                if (!made) {
                    spdlog::warn("Clone: component {} on {} is not registered; not copied",
                                 c->TypeName(), src->Path());
                    continue;
                }
                // A field the copy cannot take keeps the copy's default; the
                // rest of the component and of the subtree is still copied.
                const std::string where = src->Path() + " component " + c->TypeName();
                Component* nc = dst->AddComponent(std::move(made));
                try {
                    Json::Value fields;
                    Writer w(fields, ctx, where);
                    c->Describe(w);
                    Reader r(fields, ctx, where);
                    nc->Describe(r);
                } catch (const std::exception& e) {
                    ctx.Error(where, std::string("fields not copied: ") + e.what());
                }
                nc->enabled_ = c->enabled_;
                for (const auto& line : ctx.errors)
                    spdlog::error("{}; the copy keeps its default", line);
                if (ctx.droppedErrors > 0)
                    spdlog::error("{}: {} and {} more field errors", ctx.file, where,
                                  ctx.droppedErrors);
                ctx.errors.clear();
                ctx.droppedErrors = 0;
            }
        }
    }
    if (parent) {
        parent->AddChild(copyOwner);
    } else if (owner) {
        *owner = copyOwner;
    } else {
        spdlog::error("Clone of {}: no parent and no owner, the copy is dropped", Path());
        return nullptr;
    }
    copy->RunCreate();
    return copy;
}

}  // namespace tw
