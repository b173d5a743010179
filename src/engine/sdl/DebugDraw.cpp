/*
 * Collects labels, rectangles and pictures in one process-wide queue for the renderer to draw.
 * RunPasses calls the registered functions, which may queue items; Items then exposes the filled
 * part and Clear empties it. MeasureText stands apart from the queue and keeps its own fonts, one
 * per size. All this state is shared without a lock, so calls must not overlap between threads.
 */
#include "engine/sdl/DebugDraw.h"

#include <SDL_ttf.h>

#include <map>

#include "engine/Files.h"
#include "engine/sdl/Fonts.h"
#include "engine/sdl/Sprites.h"

namespace tw {

namespace {
// Items are reused in place: a text assigned over an old one keeps its buffer.
struct ItemQueue {
    std::vector<DebugDraw::Item> items;
    // Only the first used items belong to this frame; those behind them are old ones waiting to be
    // reused.
    size_t used = 0;
    DebugDraw::Item& Next() {
        if (used == items.size())
            items.emplace_back();
        return items[used++];
    }
};
ItemQueue& Queue() {
    static ItemQueue queue;
    return queue;
}
struct Pass {
    int id;
    std::function<void()> fn;
};
std::vector<Pass>& Passes() {
    static std::vector<Pass> passes;
    return passes;
}
int gNextPass = 1;
}  // namespace

void DebugDraw::Label(float x, float y, float w, float h, const std::string& text, int size,
                      Color color, TextAnchor alignment) {
    Item& item = Queue().Next();
    item.kind = Kind::Text;
    item.isText = true;
    item.x = x, item.y = y, item.w = w, item.h = h;
    item.text = text;
    item.size = size;
    item.color = color;
    item.alignment = alignment;
}

void DebugDraw::Rect(float x, float y, float w, float h, Color color) {
    // The slot may still hold the text, size or picture of an earlier item, so a reader must go by
    // kind.
    Item& item = Queue().Next();
    item.kind = Kind::Rect;
    item.isText = false;
    item.x = x, item.y = y, item.w = w, item.h = h;
    item.color = color;
}

void DebugDraw::Picture(float x, float y, float w, float h, const SpriteRef& sprite) {
    Item& item = Queue().Next();
    item.kind = Kind::Picture;
    item.isText = false;
    item.x = x, item.y = y, item.w = w, item.h = h;
    item.color = Color::White();
    item.picture = sprite;
}

Vec2 DebugDraw::PictureSize(const SpriteRef& sprite) {
    Vec2 size;
    return sdl::SpriteSize(sprite, &size) ? size : Vec2{};
}

int DebugDraw::AddPass(std::function<void()> pass) {
    int id = gNextPass++;
    Passes().push_back({id, std::move(pass)});
    return id;
}

void DebugDraw::RemovePass(int id) {
    auto& passes = Passes();
    for (auto it = passes.begin(); it != passes.end(); ++it) {
        if (it->id == id) {
            passes.erase(it);
            return;
        }
    }
}

void DebugDraw::RunPasses() {
    // A pass that removes itself while it runs leaves the next one at its index.
    auto& passes = Passes();
    for (size_t i = 0; i < passes.size(); ++i) {
        int id = passes[i].id;
        passes[i].fn();
        // With ids 1, 2, 3, once 2 is gone index 1 holds 3: i drops to 0 and the loop's step
        // brings it back to 1. At index 0 the unsigned i wraps and returns to 0.
        if (i < passes.size() && passes[i].id != id)
            --i;  // this one went away; the next one moved here
    }
}

Vec2 DebugDraw::MeasureText(const std::string& text, int size) {
    static std::map<int, TTF_Font*> fonts;
    if (text.empty() || size <= 0)
        return {};
    if (!TTF_WasInit() && TTF_Init() != 0)
        return {};
    // A failed open leaves a null in the map, so the next call tries again; an opened font stays
    // for later calls.
    TTF_Font*& font = fonts[size];
    if (!font) {
        std::string file = Files::ResolveAsset(sdl::FontFile(sdl::FontFace::SC));
        if (file.empty())
            return {};
        // The 1 hands rw to SDL_ttf, which closes it with the font or when opening fails.
        if (SDL_RWops* rw = Files::OpenRead(file))
            font = TTF_OpenFontRW(rw, 1, size);
        if (!font)
            return {};
    }
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, sdl::ComposeAccents(text).c_str(), &w, &h) != 0)
        return {};
    return {static_cast<float>(w), static_cast<float>(h)};
}

std::span<const DebugDraw::Item> DebugDraw::Items() {
    ItemQueue& q = Queue();
    // The view points into the queue's storage, so queueing more may invalidate it.
    return {q.items.data(), q.used};
}
void DebugDraw::Clear() {
    Queue().used = 0;
}

}  // namespace tw
