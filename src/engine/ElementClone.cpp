// Cloning an element: its subtree is copied with every component's fields
// through the same reader and writer that load layouts; references into the
// subtree are remapped into the copy, references outside keep their target.
// A field the copy cannot take is logged with the element path, the component
// type, the field and the reason, and keeps the copy's default; the rest is
// still copied. Named parts are found again by their paths, from the copy of
// the root the original found them from (or that root itself when it lies
// outside the copied subtree).

#include <spdlog/spdlog.h>

#include <exception>
#include <map>

#include "engine/Element.h"
#include "engine/LayoutFields.h"

namespace tw {

using namespace layout_fields;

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
        std::vector<std::pair<const Component*, Component*>> withParts;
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
                if (!nc->Parts().empty())
                    withParts.push_back({c.get(), nc});
                for (const auto& line : ctx.errors)
                    spdlog::error("{}; the copy keeps its default", line);
                if (ctx.droppedErrors > 0)
                    spdlog::error("{}: {} and {} more field errors", ctx.file, where,
                                  ctx.droppedErrors);
                ctx.errors.clear();
                ctx.droppedErrors = 0;
            }
        }
        // Parts once the whole copy has its components: found from the copy of the root
        // the original's came from when the copy holds it, else from that same root.
        for (auto& [original, made] : withParts) {
            Element* root = original->PartsRoot();
            auto inside = root ? map.find(root) : map.end();
            Element* from = inside != map.end() ? inside->second : root;
            std::string missing;
            if (!made->BindParts(from ? from : made->element(), &missing))
                spdlog::error("{}: {} component {} lacks its parts: {}", ctx.file,
                              made->element()->Path(), made->TypeName(), missing);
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
