// Layout loading and element cloning share one mechanism: a component's
// Describe() is run against a reader (JSON to fields) or a writer (fields to
// JSON). References travel as layout paths when loading, and as indices into a
// side table when cloning, so that a clone's references can be remapped into
// the copied subtree.

#include "engine/Layout.h"

#include <json/reader.h>
#include <spdlog/spdlog.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "engine/Element.h"
#include "engine/Files.h"

namespace tw {

namespace {

struct PendingRef {
    ElementRef* slot = nullptr;
    std::vector<ElementRef>* list = nullptr;
    size_t index = 0;
    std::string path;
    std::string where;  // element path + field, for errors
};

struct BuildContext {
    std::string file;
    std::vector<std::string> errors;
    std::vector<PendingRef> refs;
    Element* root = nullptr;
    int depth = 0;  // nested layouts
    // Clone mode: refs are indices into `cloneRefs`, resolved through `cloneMap`.
    bool cloneMode = false;
    std::vector<Element*> cloneRefs;
    std::map<const Element*, Element*>* cloneMap = nullptr;

    void Error(const std::string& where, const std::string& what) {
        errors.push_back(file + ": " + where + ": " + what);
    }
};

bool ReadFloat(const Json::Value& v, float& out) {
    if (!v.isNumeric())
        return false;
    out = v.asFloat();
    return std::isfinite(out);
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
        Get(n,
            [&](const Json::Value& j) { return j.isNumeric() ? (v = j.asDouble(), true) : false; });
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
    Writer(Json::Value& obj, BuildContext& ctx) : obj_(obj), ctx_(ctx) {}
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
};

std::map<std::string, Json::Value>& Cache() {
    static std::map<std::string, Json::Value> cache;
    return cache;
}

bool LoadDoc(const std::string& path, Json::Value* doc, std::string* error) {
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) {
        *doc = it->second;
        return true;
    }
    std::string text;
    if (!Files::ReadAsset(path + ".json", &text, error))
        return false;
    if (!Layouts::Parse(text, doc, error)) {
        *error = path + ".json: " + *error;
        return false;
    }
    cache[path] = *doc;
    return true;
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
        if (j["name"].isString())
            e->SetName(j["name"].asString());
        else
            ctx.Error(where, "key 'name' must be text");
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
        if (ReadVec2(j["size"], v2))
            e->SetSize(v2);
        else
            ctx.Error(where, "key 'size' must be [w, h]");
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

std::shared_ptr<Element> BuildElement(const Json::Value& j, BuildContext& ctx,
                                      const std::string& parentPath) {
    if (!j.isObject()) {
        ctx.Error(parentPath.empty() ? "root" : parentPath, "an element must be an object");
        return nullptr;
    }
    std::string name = j["name"].isString() ? j["name"].asString() : "Element";
    std::string where = parentPath.empty() ? name : parentPath + "/" + name;
    std::shared_ptr<Element> e;
    if (j.isMember("layout")) {
        if (!j["layout"].isString()) {
            ctx.Error(where, "key 'layout' must be a layout path");
            return nullptr;
        }
        if (ctx.depth > 8) {
            ctx.Error(where, "layouts nested too deep (a layout includes itself?)");
            return nullptr;
        }
        Json::Value doc;
        std::string err;
        std::string sub = j["layout"].asString();
        if (!LoadDoc(sub, &doc, &err)) {
            ctx.Error(where, err);
            return nullptr;
        }
        BuildContext inner;
        inner.file = sub + ".json";
        inner.depth = ctx.depth + 1;
        e = Layouts::Build(doc, inner.file, &err);
        if (!e) {
            ctx.Error(where, "in layout " + sub + ": " + err);
            return nullptr;
        }
    } else {
        e = Element::Create(name);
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

struct HoldGuard {
    HoldGuard() { Element::HoldLifecycle(true); }
    ~HoldGuard() { Element::HoldLifecycle(false); }
};

}  // namespace

bool Layouts::Parse(const std::string& text, Json::Value* out, std::string* error) {
    Json::CharReaderBuilder b;
    b["allowComments"] = true;
    b["collectComments"] = false;
    b["rejectDupKeys"] = true;
    std::unique_ptr<Json::CharReader> reader(b.newCharReader());
    std::string errs;
    if (!reader->parse(text.data(), text.data() + text.size(), out, &errs)) {
        if (error)
            *error = "not valid JSON: " + errs;
        return false;
    }
    return true;
}

std::shared_ptr<Element> Layouts::Build(const Json::Value& doc, const std::string& file,
                                        std::string* error) {
    HoldGuard hold;
    BuildContext ctx;
    ctx.file = file;
    auto fail = [&](const std::string& msg) -> std::shared_ptr<Element> {
        if (error)
            *error = msg;
        return nullptr;
    };
    if (!doc.isObject() || !doc["format"].isInt()) {
        return fail(file + ": not a layout (no \"format\" number)");
    }
    if (doc["format"].asInt() > kFormat) {
        return fail(file + ": layout format " + std::to_string(doc["format"].asInt()) +
                    " is newer than this build reads (" + std::to_string(kFormat) + ")");
    }
    if (!doc.isMember("root"))
        return fail(file + ": no \"root\" element");
    auto root = BuildElement(doc["root"], ctx, "");
    if (root) {
        for (auto& r : ctx.refs) {
            Element* target = root->Find(r.path);
            if (!target) {
                ctx.errors.push_back(file + ": " + r.where + ": no element '" + r.path +
                                     "' in this layout");
                continue;
            }
            if (r.slot)
                *r.slot = ElementRef(target);
            if (r.list)
                (*r.list)[r.index] = ElementRef(target);
        }
    }
    if (!ctx.errors.empty() || !root) {
        std::string all;
        for (auto& e : ctx.errors) all += (all.empty() ? "" : "\n") + e;
        return fail(all.empty() ? file + ": empty layout" : all);
    }
    return root;
}

Element* Layouts::Instantiate(const std::string& path, Element* parent, std::string* error,
                              const std::string& rootName,
                              const std::function<void(Element*)>& prepare) {
    std::string err;
    Json::Value doc;
    std::shared_ptr<Element> root;
    if (LoadDoc(path, &doc, &err))
        root = Build(doc, path + ".json", &err);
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
        ctx.file = "clone of " + Path();
        for (auto& [src, dst] : pairs) {
            for (auto& c : src->components_) {
                auto made = ComponentRegistry::Instance().Make(c->TypeName());
                if (!made) {
                    spdlog::warn("Clone: component {} on {} is not registered; not copied",
                                 c->TypeName(), src->Path());
                    continue;
                }
                Json::Value fields;
                Writer w(fields, ctx);
                c->Describe(w);
                Component* nc = dst->AddComponent(std::move(made));
                Reader r(fields, ctx, dst->Path());
                nc->Describe(r);
                nc->enabled_ = c->enabled_;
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
