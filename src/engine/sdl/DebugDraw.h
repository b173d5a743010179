#pragma once
// Immediate-mode drawing over the scene for debug read-outs (the frame-rate
// overlay): labels and filled rectangles in screen pixels, origin at the top
// left. What is queued during a frame is drawn once, after the scene and on
// top of it, and then dropped, so a read-out queues itself every frame.

#include <string>
#include <vector>

#include "engine/Graphic.h"
#include "engine/Math.h"

namespace tw {

class DebugDraw {
public:
    struct Item {
        bool isText = false;
        float x = 0, y = 0, w = 0, h = 0;
        std::string text;
        int size = 12;
        Color color;
        TextAnchor alignment = TextAnchor::UpperLeft;
    };

    /// A text in the rectangle (x, y, w, h), aligned within it.
    static void Label(float x, float y, float w, float h, const std::string& text, int size,
                      Color color, TextAnchor alignment = TextAnchor::UpperLeft);
    static void Rect(float x, float y, float w, float h, Color color);
    /// The size in pixels a label of this text takes; (0, 0) without the font.
    static Vec2 MeasureText(const std::string& text, int size);

    /// The queue (the renderer draws it and then calls Clear).
    static const std::vector<Item>& Items();
    static void Clear();
};

}  // namespace tw
