// Level 96, "Catch the voyeur.": a window of the room is so dirty that nothing
// shows through it, and a paper towel lies on the ledge below. Wherever the
// towel is dragged over the glass its pixels turn transparent and the garden
// behind shows, with the man who spies on the room crouched in its lower left
// corner. Letting go of the towel judges that corner (the 160 x 150 pixels at
// the glass's lower left): with fewer than 20 % of them still dirty the man is
// caught (he jumps up, startled) and the level is solved at the finger;
// otherwise it is a miss there and the player wipes on; the towel stays where
// it was let go (brought back within reach if that was under the HUD). Once
// 90 % of the whole glass is clean it disappears, and the towel only moves.
//
// The glass is a copy of its picture's pixels at native size (one local unit
// of the glass per pixel; the layout may scale the element). A drag event wipes
// the pointer, then a curve of up to eleven points from the previous pointer
// that bends towards the point before it (so a fast stroke stays round), each
// point a disc of radius 20 pixels; the count of cleaned pixels runs along, and
// a measure every 0.2 s from the first wipe on compares it with the whole. The
// stroke's geometry is in screen pixels, the discs in pixels of the glass: a
// disc near an edge is cut by the texture, and a point off the glass wipes
// nothing. The screen has no group element: after the win the towel still
// follows the finger, and nothing more is wiped or reported.

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/RawImage.h"
#include "engine/Routine.h"
#include "levels/toolkit/Level.h"

namespace tw {

class UILevel96 final : public Level {
public:
    TW_COMPONENT(UILevel96)
    UILevel96() : Level(ScreenOptions{.groupElement = false}) {}

    /// The lower left block the pass test reads; fewer than a fifth of it may stay dirty.
    static constexpr int kBlockWidth = 160, kBlockHeight = 150;
    static constexpr float kMeasureSeconds = 0.2f;
    static constexpr int kMaxSegments = 10;

    /// The man's picture once caught (set in the layout).
    SpriteRef mansprite;
    Part<Image> man{this, "bg/man"};
    Part<Element> paper{this, "bg/Papertowel"};
    Part<RawImage> window{this, "bg/window0"};

    RawImage* uiRawImage = nullptr;
    /// The glass's picture, and the working copy the glass shows.
    std::shared_ptr<Texture2D> tex;
    std::shared_ptr<Texture2D> MyTex;
    int32_t mWidth = 0, mHeight = 0;
    /// Pixels of the glass, and those made transparent so far.
    float maxColorA = 0;
    float colorA = 0;
    /// The brush's radius in pixels of the glass.
    int32_t brushSize = 20;
    /// The percentage of clean glass at which it disappears.
    int32_t rate = 90;
    bool isStartEraser = false;
    bool isEndEraser = false;
    /// The stroke's previous point is known.
    bool twoPoints = false;
    /// The stroke's previous point, and the point the next curve bends towards (screen).
    Vec2 lastPos{};
    Vec2 penultPos{};
    /// Spacing of the points between two pointer positions, and the least movement
    /// that wipes (screen pixels).
    float radius = 12;
    float distance = 1;
    /// The last measured percentage of clean glass.
    double fate = 0;

    void Fields(FieldIO& io) override { io.Field("mansprite", mansprite); }

    void Wire() override {
        uiRawImage = window.get();
        tex = uiRawImage->sharedTexture();
        if (!tex || tex->Empty()) {
            spdlog::error("{}: the glass '{}' has no picture to wipe", Name(),
                          window.element()->Path());
        } else {
            MyTex = Texture2D::Create(tex->width(), tex->height());
            MyTex->SetPixels(tex->GetPixels());
            uiRawImage->SetTexture(MyTex);
            mWidth = MyTex->width();
            mHeight = MyTex->height();
            // Native size: one local unit of the glass per pixel.
            window.element()->SetSize({static_cast<float>(mWidth), static_cast<float>(mHeight)});
        }
        maxColorA = static_cast<float>(mWidth) * static_cast<float>(mHeight);
        colorA = 0;
        isStartEraser = false;
        isEndEraser = false;

        Drag(paper.element(), DragStyle::Exact)
            .FollowsAfterWin()
            .OnMove([this](const DragEvent& e) { OnDrag(e.pointer); })
            .OnDrop([this](const DragEvent& e) { PoinkUp(e.pointer); });
    }

    /// Fewer than 20 % of the lower left block still has any alpha (a glass smaller
    /// than the block is judged on what it has).
    bool IsCanPassTheLevel() const {
        if (!MyTex) {
            return false;
        }
        const int w = std::min(kBlockWidth, mWidth), h = std::min(kBlockHeight, mHeight);
        const auto& pixels = MyTex->GetPixels();
        int dirty = 0;
        for (int y = 0; y < h; ++y) {
            const Color32* row = pixels.data() + static_cast<size_t>(y) * mWidth;
            dirty +=
                static_cast<int>(std::count_if(row, row + w, [](Color32 c) { return c.a != 0; }));
        }
        return dirty * 5 < w * h;
    }

private:
    /// The points of a stroke between two pointer positions.
    struct Curve {
        std::array<Vec2, kMaxSegments + 1> points;
        int count = 0;
    };

    /// A drag event of the towel, the pointer at world position w.
    void OnDrag(Vec3 w) {
        if (isEndEraser) {
            return;
        }
        const Vec2 p = Engine::Current()->input().mapping().WorldToScreen(w.xy());
        const float d = (p - lastPos).Length();
        if (!twoPoints || !(d > distance)) {
            twoPoints = true;
            lastPos = p;
            return;
        }
        CheckPoint(p);
        int n = static_cast<int>(d / radius);
        n = n < 2 ? 1 : std::min(n, kMaxSegments);
        const Curve curve = Beizier(penultPos, lastPos, p, n);
        for (int i = 0; i < curve.count; ++i) {
            CheckPoint(curve.points[static_cast<size_t>(i)]);
        }
        lastPos = p;
        if (curve.count >= 3) {
            penultPos = curve.points[static_cast<size_t>(curve.count - 2)];
        }
    }

    /// From `from` to `to` in `segments` steps, bending towards `control`: from, B(1/n),
    /// ..., B((n - 1)/n), to.
    static Curve Beizier(Vec2 control, Vec2 from, Vec2 to, int segments) {
        Curve curve;
        for (int i = 0; i <= segments; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(segments);
            const float u = 1 - t;
            curve.points[static_cast<size_t>(i)] =
                from * (u * u) + control * (2 * t * u) + to * (t * t);
        }
        curve.points[0] = from;
        curve.points[static_cast<size_t>(segments)] = to;
        curve.count = segments + 1;
        return curve;
    }

    /// Wipes a disc of the brush's radius around one screen point, if it lies on the glass.
    void CheckPoint(Vec2 screen) {
        if (!MyTex) {
            return;
        }
        const Vec2 world = Engine::Current()->input().mapping().ScreenToWorld(screen);
        const Vec2 local = window.element()->WorldToLocal(world);
        const float a = local.x, b = local.y;
        const int halfW = mWidth / 2, halfH = mHeight / 2;
        if (!(a > static_cast<float>(-halfW) && a < static_cast<float>(halfW)) ||
            !(b > static_cast<float>(-halfH) && b < static_cast<float>(halfH))) {
            return;
        }
        const int r = brushSize;
        const float r2 = static_cast<float>(r * r);
        const int ia = static_cast<int>(a), ib = static_cast<int>(b);
        // The disc's square, cut to the texture: no pixel outside it is touched.
        const int x0 = std::max(ia - r + halfW, 0), x1 = std::min(ia + r - 1 + halfW, mWidth - 1);
        const int y0 = std::max(ib - r + halfH, 0), y1 = std::min(ib + r - 1 + halfH, mHeight - 1);
        const std::vector<Color32>& read = MyTex->GetPixels();
        std::span<Color32> write;  // taken at the first pixel to clean: one change for the disc
        for (int y = y0; y <= y1; ++y) {
            const float dy = static_cast<float>(y - halfH) - b;
            const size_t row = static_cast<size_t>(y) * static_cast<size_t>(mWidth);
            for (int x = x0; x <= x1; ++x) {
                const float dx = static_cast<float>(x - halfW) - a;
                const size_t i = row + static_cast<size_t>(x);
                if (dx * dx + dy * dy > r2 || read[i].a == 0) {
                    continue;
                }
                if (write.empty()) {
                    write = MyTex->EditPixels();
                }
                write[i].a = 0;
                ++colorA;
            }
        }
        if (!isStartEraser) {
            isStartEraser = true;
            StartRoutine("getTransparentPercent", Measure());
        }
        // The renderer uploads the changed texture before it next draws the glass.
    }

    Routine Measure() {
        while (true) {
            getTransparentPercent();
            co_await WaitSeconds{kMeasureSeconds};
        }
    }

    void getTransparentPercent() {
        if (isEndEraser) {
            return;
        }
        const float percent = colorA / maxColorA * 100;
        fate = std::round(static_cast<double>(percent) * 100) / 100;
        if (fate >= rate) {
            isEndEraser = true;
            StopRoutine("getTransparentPercent");
            window.element()->SetActive(false);
        }
    }

    /// The towel let go at world position w: the lower left corner is judged.
    void PoinkUp(Vec3 w) {
        twoPoints = false;
        KeepInReach(paper.element());
        if (IsCanPassTheLevel()) {
            LevelPass(w);
        } else {
            LevelUnPass(w);
        }
    }

    void LevelPass(Vec3 w) {
        man->SetSprite(mansprite);
        Vec3 at = man.element()->LocalPosition();
        at.y += 30;
        man.element()->SetLocalPosition(at);
        man->SetNativeSize();
        Solve(w);
    }

    void LevelUnPass(Vec3 w) { Miss(w); }
};

TW_LEVEL(UILevel96)

}  // namespace tw
