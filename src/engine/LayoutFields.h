/*
 * A component's Describe drives either class here through FieldIO calls: Reader fills the fields
 * from JSON, Writer stores them in it. The Read helpers check one value each, and Reader reports
 * what they refuse to the BuildContext, so a build can go on and collect several errors.
 * References take two routes: a layout's paths are queued in refs, while in clone mode Writer
 * fills cloneRefs and Reader turns its indices back into elements. A clone must therefore run
 * Writer first and give Reader the same table.
 */
#pragma once
// Component fields as JSON, for the layout loader and for element cloning: a
// reader runs a component's Describe() against a JSON object (layout paths
// for references), a writer writes the fields out (in clone mode references
// become indices into a side table, so a clone can remap them into the copied
// subtree). Internal to the engine (Layout.cpp, ElementClone.cpp).

#include <json/value.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Element.h"
#include "engine/Fields.h"
#include "engine/Math.h"

namespace tw::layout_fields {

// Either slot is set, for a single field, or list with index, for one entry of a list. Both point
// into the component's own data, so it must stay in place, and the list keep its entries, until
// the path is resolved.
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

// Errors are collected rather than thrown; an empty errors list means none was reported, since
// messages are dropped only once kMaxErrors are kept.
struct BuildContext {
    std::string file;
    std::vector<std::string> errors;
    size_t droppedErrors = 0;
    std::vector<PendingRef> refs;
    /// The components this document made that name parts, with where they are.
    std::vector<std::pair<Component*, std::string>> withParts;
    Nesting* nesting = nullptr;
    // Clone mode: refs are indices into `cloneRefs`, resolved through `cloneMap`.
    bool cloneMode = false;
    std::vector<Element*> cloneRefs;
    // Original to copy, not owned. It must be set before a Reader in clone mode meets an index.
    std::map<const Element*, Element*>* cloneMap = nullptr;

    void Error(const std::string& where, const std::string& what) {
        if (errors.size() >= kMaxErrors) {
            ++droppedErrors;
            return;
        }
        errors.push_back(file + ": " + where + ": " + what);
    }
    // After 25 reports this gives the first 20 and then a line ending in "and 5 more errors".
    std::string AllErrors() const {
        std::string all;
        for (auto& e : errors) all += (all.empty() ? "" : "\n") + e;
        if (droppedErrors > 0)
            all += "\n" + file + ": and " + std::to_string(droppedErrors) + " more errors";
        return all;
    }
};

// A chain of A and B with A as last gives "A → B → A".
inline std::string JoinChain(const std::vector<std::string>& chain, const std::string& last) {
    std::string out;
    for (auto& c : chain) out += c + " → ";
    return out + last;
}

/// "Prefabs/UI/UIMain.json" -> "Prefabs/UI/UIMain", the path layouts quote.
inline std::string LayoutPathOf(const std::string& file) {
    constexpr std::string_view kExt = ".json";
    // Strictly longer, so a bare ".json" is returned whole instead of as an empty path.
    if (file.size() > kExt.size() &&
        file.compare(file.size() - kExt.size(), kExt.size(), kExt) == 0)
        return file.substr(0, file.size() - kExt.size());
    return file;
}

inline bool ReadDouble(const Json::Value& v, double& out) {
    if (!v.isNumeric() || !std::isfinite(v.asDouble()))
        return false;
    out = v.asDouble();
    return true;
}

inline bool ReadFloat(const Json::Value& v, float& out) {
    double d;
    // Tested before the cast, because converting a double beyond float's range is undefined: 3e38
    // passes, 1e39 is refused.
    if (!ReadDouble(v, d) || std::fabs(d) > std::numeric_limits<float>::max())
        return false;
    out = static_cast<float>(d);
    return true;
}

// x is stored before y is read, so [1, "a"] returns false with out.x already 1; after a failure
// the caller must not rely on out.
inline bool ReadVec2(const Json::Value& v, Vec2& out) {
    if (!v.isArray() || v.size() != 2)
        return false;
    return ReadFloat(v[0], out.x) && ReadFloat(v[1], out.y);
}

inline bool ReadVec3(const Json::Value& v, Vec3& out) {
    if (!v.isArray() || (v.size() != 2 && v.size() != 3))
        return false;
    // Two numbers mean z = 0, whatever out held before.
    out.z = 0;
    return ReadFloat(v[0], out.x) && ReadFloat(v[1], out.y) &&
           (v.size() == 2 || ReadFloat(v[2], out.z));
}

// Alpha is 1 when left out. "#ff800080" gives 255, 128, 0 and 128, each divided by 255: about (1,
// 0.5, 0, 0.5). Array numbers are taken as they are, without a limit to 0..1.
inline bool ReadColor(const Json::Value& v, Color& out) {
    if (v.isString()) {
        std::string s = v.asString();
        if (s.size() != 7 && s.size() != 9)
            return false;
        if (s[0] != '#')
            return false;
        unsigned r, g, b, a = 255;
        // %2x would also take leading white space or a sign, so each character after '#' must
        // first prove to be a hex digit.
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

// A string is handed to SpriteRef::Parse and not refused here. The object form is what Writer
// produces; a missing or null name becomes an empty one.
inline bool ReadSprite(const Json::Value& v, SpriteRef& out) {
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

// A double holds every float exactly, so a finite value comes back through ReadFloat unchanged.
inline Json::Value WriteVec(std::initializer_list<float> xs) {
    Json::Value a(Json::arrayValue);
    for (float x : xs) a.append(x);
    return a;
}

/// JSON to fields.
class Reader : public FieldIO {
public:
    Reader(const Json::Value& obj, BuildContext& ctx, std::string where)
        : obj_(obj), ctx_(ctx), where_(std::move(where)) {}

    // Names found in the object, those with a bad value included. After Describe, a key of the
    // object that is absent here was asked for by no Field call.
    std::set<std::string> seen;

    void Field(const char* n, bool& v) override {
        // The comma expression yields true after assigning, so a stored false counts as read and
        // not as a bad value.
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
    // The list gets its full size before its entries are read, because Ref stores by index, at
    // once in clone mode or later through a PendingRef.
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
        // An absent key leaves the field as it was, so the component's defaults survive.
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
            // The old entries go before the first new one is read, and reading stops at a bad one:
            // [1, "x", 3] into floats leaves {1, 0, 0} and one error.
            v.assign(j.size(), T{});
            for (Json::ArrayIndex i = 0; i < j.size(); ++i) {
                if (!one(j[i], v[i]))
                    return false;
            }
            return true;
        });
    }
    // Clone mode stores the element at once. Otherwise the path is only queued, as its element may
    // not be built yet, so true does not mean that the path leads anywhere.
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
            // An element with a copy in the map is replaced by that copy; one without, such as an
            // element outside the copied subtree, is referred to itself.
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
        // Must start as an array: with nothing appended a default Value would stay null, which
        // Reader refuses. Writing [] also lets Reader empty a list that has default entries.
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
    // As an object, both strings come back unchanged, without passing through SpriteRef::Parse.
    static Json::Value Sprite(const SpriteRef& s) {
        Json::Value o;
        o["atlas"] = s.atlas;
        o["name"] = s.name;
        return o;
    }
    // An empty reference becomes null. Others are appended without a search for duplicates, and
    // the result is the new last position: with two entries there already, the next gets 2. The
    // table holds raw pointers, so the elements must live until Reader has used them.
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

/// Holds the lifecycle of elements built meanwhile (they get it all at once after).
struct HoldGuard {
    HoldGuard() { Element::HoldLifecycle(true); }
    // Done in the destructor, so an early return from a build also releases the lifecycle.
    ~HoldGuard() { Element::HoldLifecycle(false); }
};

}  // namespace tw::layout_fields
