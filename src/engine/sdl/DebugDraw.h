#pragma once
// Immediate-mode drawing over the scene for debug read-outs (the frame-rate
// overlay): labels and filled rectangles in screen pixels, origin at the top
// left. What is queued during a frame is drawn once, after the scene and on
// top of it, and then dropped, so a read-out queues itself every frame.
//
// A read-out usually queues from a pass: a function the renderer calls once
// per drawn frame, just before it draws the queue (a run that draws nothing,
// such as a headless script, never calls it). The queue keeps its storage,
// so labels of up to 15 bytes allocate nothing once it has grown.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/Fields.h"
#include "engine/Graphic.h"
#include "engine/Math.h"

namespace tw {

class DebugDraw {
public:
    enum class Kind { Rect, Text, Picture };
    struct Item {
        Kind kind = Kind::Rect;
        bool isText = false;
        float x = 0, y = 0, w = 0, h = 0;
        std::string text;
        int size = 12;
        Color color;
        TextAnchor alignment = TextAnchor::UpperLeft;
        SpriteRef picture;
    };

    /// A text on one line in the rectangle (x, y, w, h), aligned within it; a
    /// longer text overflows the rectangle away from its alignment.
    static void Label(float x, float y, float w, float h, const std::string& text, int size,
                      Color color, TextAnchor alignment = TextAnchor::UpperLeft);
    static void Rect(float x, float y, float w, float h, Color color);
    /// A sprite stretched over the rectangle.
    static void Picture(float x, float y, float w, float h, const SpriteRef& sprite);
    /// A sprite's size in pixels; (0, 0) when it is missing.
    static Vec2 PictureSize(const SpriteRef& sprite);

    /// Adds a pass (see above); the id removes it again.
    static int AddPass(std::function<void()> pass);
    static void RemovePass(int id);
    /// Runs every pass once (the renderer, before it draws the queue).
    static void RunPasses();
    /// The size in pixels a label of this text takes; (0, 0) without the font.
    static Vec2 MeasureText(const std::string& text, int size);

    /// The queue (the renderer draws it and then calls Clear).
    static std::span<const Item> Items();
    static void Clear();
};

}  // namespace tw
