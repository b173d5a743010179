#include "engine/sdl/DebugDraw.h"

#include <SDL_ttf.h>

#include <map>

#include "engine/Files.h"
#include "engine/sdl/Fonts.h"

namespace tw {

namespace {
std::vector<DebugDraw::Item>& Queue() {
    static std::vector<DebugDraw::Item> items;
    return items;
}
}  // namespace

void DebugDraw::Label(float x, float y, float w, float h, const std::string& text, int size,
                      Color color, TextAnchor alignment) {
    Item item;
    item.isText = true;
    item.x = x, item.y = y, item.w = w, item.h = h;
    item.text = text;
    item.size = size;
    item.color = color;
    item.alignment = alignment;
    Queue().push_back(std::move(item));
}

void DebugDraw::Rect(float x, float y, float w, float h, Color color) {
    Item item;
    item.x = x, item.y = y, item.w = w, item.h = h;
    item.color = color;
    Queue().push_back(std::move(item));
}

Vec2 DebugDraw::MeasureText(const std::string& text, int size) {
    static std::map<int, TTF_Font*> fonts;
    if (text.empty() || size <= 0)
        return {};
    if (!TTF_WasInit() && TTF_Init() != 0)
        return {};
    TTF_Font*& font = fonts[size];
    if (!font) {
        std::string file = Files::ResolveAsset(sdl::FontFile(sdl::FontFace::SC));
        if (file.empty())
            return {};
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

const std::vector<DebugDraw::Item>& DebugDraw::Items() {
    return Queue();
}
void DebugDraw::Clear() {
    Queue().clear();
}

}  // namespace tw
