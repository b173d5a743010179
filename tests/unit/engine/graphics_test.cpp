/*
 * Checks the parts that put pictures and text on screen, from single pixels up to whole layouts
 * read from JSON. Change counters run through it: a texture's generation and a text's revision
 * must move when the content changes and stay put on reads, refused writes and equal values.
 * Textures and sprite sizes come from functions installed on the class and shared by its objects,
 * so a test that installs one removes it at its end. The last tests make components by their
 * registered names, then build elements from JSON, where enum fields are given as names, and clone
 * one of them.
 */
#include <json/value.h>

#include <span>

#include "controls_fixture.h"
#include "engine/Controls.h"
#include "engine/GridLayout.h"
#include "engine/Image.h"
#include "engine/Layout.h"
#include "engine/RawImage.h"
#include "engine/Text.h"
#include "engine/TriggerArea.h"

namespace tw::test {
namespace {

// --- RawImage ----------------------------------------------------------------------

TEST(RawImageTexture, GenerationMovesOnEveryChangeAndOnlyThen) {
    RawImage raw;
    // Generation 0 is kept for showing no texture, so a shown texture must have another value.
    EXPECT_EQ(raw.generation(), 0u) << "nothing shown";
    Texture2D* tex = raw.CreateTexture(4, 3);
    ASSERT_NE(tex, nullptr);
    uint64_t g = raw.generation();
    EXPECT_NE(g, 0u);

    // Runs one action and checks whether the generation moved. A moved value must also be larger
    // than before, so that an old value never comes back for new content; the one exception is the
    // drop to 0 when nothing is shown.
    auto changes = [&](const char* what, auto&& action, bool expectChange) {
        uint64_t before = raw.generation();
        action();
        EXPECT_EQ(raw.generation() != before, expectChange) << what;
        if (expectChange && raw.generation() != 0) {
            EXPECT_GT(raw.generation(), before) << what;
        }
    };
    const Color32 red{255, 0, 0, 255};
    changes(
        "write a pixel", [&] { EXPECT_TRUE(tex->SetPixel(3, 2, red)); }, true);
    changes(
        "read a pixel", [&] { EXPECT_EQ(tex->GetPixel(3, 2), red); }, false);
    changes(
        "read a block", [&] { EXPECT_EQ(tex->GetPixels(2, 1, 2, 2).size(), 4u); }, false);
    // Columns run from 0 to 3, so x = 4 is the first one outside.
    changes(
        "write outside", [&] { EXPECT_FALSE(tex->SetPixel(4, 0, red)); }, false);
    changes(
        "write a block",
        [&] {
            EXPECT_TRUE(tex->SetPixels(0, 0, 2, 1, {red, red}));
        },
        true);
    // A block of 2 by 2 needs four colours and gets one. It is refused as a whole, and the
    // generation stays as it was.
    changes(
        "block of the wrong size", [&] { EXPECT_FALSE(tex->SetPixels(0, 0, 2, 2, {red})); }, false);
    // Two columns from x = 3 cover columns 3 and 4. The block is refused and not cut down to the
    // part that fits.
    changes(
        "block reaching outside",
        [&] {
            EXPECT_FALSE(tex->SetPixels(3, 0, 2, 1, {red, red}));
        },
        false);
    changes(
        "a batch of writes in place",
        [&] {
            // Writes through the span go straight to memory, where the texture cannot notice them,
            // so asking for the span has to count as the change. The 12 pixels are 4 columns by 3
            // rows, and index 11 is 2 * 4 + 3, the pixel at (3, 2).
            std::span<Color32> pixels = tex->EditPixels();
            ASSERT_EQ(pixels.size(), 12u);
            pixels[0] = red;
            pixels[11] = red;
        },
        true);
    EXPECT_EQ(tex->GetPixel(0, 0), red);
    EXPECT_EQ(tex->GetPixel(3, 2), red) << "the last pixel is the top right";
    changes(
        "fill",
        [&] {
            tex->Fill(Color32{1, 2, 3, 4});
        },
        true);
    // The new texture has a history of its own, yet the generation seen through the RawImage must
    // still grow, or a user of the old value could take the new picture for the old one.
    changes(
        "show another texture", [&] { raw.SetTexture(Texture2D::Create(2, 2)); }, true);
    changes(
        "show nothing", [&] { raw.SetTexture(nullptr); }, true);
    EXPECT_EQ(raw.generation(), 0u);
}

TEST(RawImageTexture, PixelsAreStoredRowsUpAndReadsClampToTheEdge) {
    Texture2D tex(3, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            // Each pixel holds its own x in red and y in green, so a colour read back tells where
            // it came from.
            tex.SetPixel(x, y, Color32{static_cast<uint8_t>(x), static_cast<uint8_t>(y), 0, 255});
        }
    }
    // The index is y * width + x, so 1 * 3 + 0 = 3 is the left pixel of row 1.
    EXPECT_EQ(tex.GetPixels()[3], (Color32{0, 1, 0, 255})) << "row 1 follows row 0";
    // x = -5 becomes 0 and y = 9 becomes 1, the nearest pixel inside.
    EXPECT_EQ(tex.GetPixel(-5, 9), (Color32{0, 1, 0, 255}));
    std::vector<Color32> block = tex.GetPixels(1, 0, 2, 2);
    ASSERT_EQ(block.size(), 4u);
    // The block is also stored row by row: (1, 0), (2, 0), (1, 1), (2, 1). Index 2 is thus the
    // start of its second row.
    EXPECT_EQ(block[2], (Color32{1, 1, 0, 255}));
    // Unlike a single read, a block is not clamped: two columns from x = 2 would need column 3,
    // and the result is empty.
    EXPECT_TRUE(tex.GetPixels(2, 1, 2, 1).empty()) << "a block past the edge is refused";
}

TEST(RawImageTexture, BadSizesGiveAnEmptyTexture) {
    // A zero width, a negative height and a side one over the limit. Each leaves an object that
    // can still be called: reads give the default colour and writes return false.
    for (auto [w, h] : {std::pair{0, 4}, {4, -1}, {Texture2D::kMaxSide + 1, 1}}) {
        Texture2D tex(w, h);
        EXPECT_TRUE(tex.Empty());
        EXPECT_TRUE(tex.EditPixels().empty());
        EXPECT_EQ(tex.GetPixel(0, 0), Color32{});
        EXPECT_FALSE(tex.SetPixel(0, 0, Color32{9, 9, 9, 9}));
    }
}

TEST(RawImageTexture, SourceLoadsOnceThroughTheLoader) {
    int loads = 0;
    RawImage::SetTextureLoader([&](const SpriteRef& s) -> std::shared_ptr<Texture2D> {
        ++loads;
        return s.atlas == "Image/glass" ? Texture2D::Create(160, 150) : nullptr;
    });
    RawImage raw;
    // Naming the source is enough: the texture is fetched when texture() is called, and the second
    // call below uses the same one, so the count stays at 1.
    raw.source = SpriteRef::Parse("Image/glass");
    ASSERT_NE(raw.texture(), nullptr);
    EXPECT_EQ(raw.texture()->width(), 160);
    EXPECT_EQ(loads, 1);
    RawImage missing;
    missing.source = SpriteRef::Parse("Image/none");
    EXPECT_EQ(missing.texture(), nullptr);
    EXPECT_EQ(missing.texture(), nullptr);
    // One load for the good source and one for the missing one, although the missing one was asked
    // for twice: the failure is remembered.
    EXPECT_EQ(loads, 2) << "a failed load is not retried every frame";
    // The loader is shared by every RawImage and holds a reference to the local counter, so it
    // must not outlive this test.
    RawImage::SetTextureLoader(nullptr);
}

// --- Image and Text ----------------------------------------------------------------

class Graphics : public UiTest {};

TEST_F(Graphics, NativeSizeComesFromTheInstalledProvider) {
    Element* e = AddImage(root(), "imgBalloon", {0, 0, 0}, {10, 10});
    auto* img = e->GetComponent<Image>();
    img->SetSprite(SpriteRef::Parse("Atlas/Level9:balloon"));
    // Relies on no other test having left a provider behind.
    EXPECT_FALSE(img->SetNativeSize()) << "no provider installed";
    EXPECT_EQ(e->Size(), (Vec2{10, 10}));

    // Returning false leaves the size unwritten, and SetNativeSize then reports failure without
    // touching the element.
    Image::SetSpriteSizeProvider([](const SpriteRef& s, Vec2* size) {
        if (s.name != "balloon")
            return false;
        *size = {120, 340};
        return true;
    });
    EXPECT_TRUE(img->SetNativeSize());
    EXPECT_EQ(e->Size(), (Vec2{120, 340}));
    img->SetSprite(SpriteRef::Parse("Atlas/Level9:unknown"));
    EXPECT_FALSE(img->SetNativeSize());
    EXPECT_EQ(e->Size(), (Vec2{120, 340})) << "an unknown sprite leaves the size alone";
    Image::SetSpriteSizeProvider(nullptr);
}

TEST_F(Graphics, TextChangesOnlyWhenDifferent) {
    auto* text = root()->CreateChild("txtTitle")->AddComponent<Text>();
    // Later checks count from this value, so they do not depend on where the revision starts.
    uint64_t r = text->revision();
    text->SetText("Tips");
    EXPECT_EQ(text->revision(), r + 1);
    text->SetText("Tips");
    text->SetFontSize(text->fontSize);
    text->SetAlignment(text->alignment);
    EXPECT_EQ(text->revision(), r + 1);
    // The refused size does not count as a change either: the step to r + 2 below comes from the
    // alignment alone.
    text->SetFontSize(0);
    EXPECT_EQ(text->fontSize, 32) << "a size below 1 is refused";
    text->SetAlignment(TextAnchor::MiddleCenter);
    EXPECT_EQ(text->revision(), r + 2);
}

TEST_F(Graphics, FillAmountStaysWithinZeroAndOne) {
    Image img;
    // NaN needs its own case because every ordering comparison with it is false, so a plain clamp
    // would let it through. It has to end as 0.
    for (auto [in, out] : {std::pair{0.5f, 0.5f}, {-1.0f, 0.0f}, {3.0f, 1.0f}, {NAN, 0.0f}}) {
        img.SetFillAmount(in);
        EXPECT_EQ(img.fillAmount, out) << in;
    }
}

// --- Registration and layout fields -------------------------------------------------

TEST_F(Graphics, EveryEngineComponentIsRegisteredUnderItsOwnName) {
    for (const char* name : {"Image", "RawImage", "Text", "Button", "Toggle", "ToggleGroup",
                             "Dropdown", "EventTrigger", "CanvasGroup", "ScrollRect", "GridLayout",
                             "TriggerArea", "Animator", "SequencePlayer", "RectMask", "Mask"}) {
        // The name must work both ways: the registry makes a component from it, and that component
        // reports the same name.
        auto c = ComponentRegistry::Instance().Make(name);
        ASSERT_NE(c, nullptr) << name;
        EXPECT_STREQ(c->TypeName(), name);
    }
}

// Parses and builds in one call. Null means that either step failed, with the reason in err.
std::shared_ptr<Element> BuildLayout(const std::string& text, std::string* err) {
    Json::Value doc;
    if (!Layouts::Parse(text, &doc, err))
        return nullptr;
    return Layouts::Build(doc, "Prefabs/Test/Fields.json", err);
}

TEST_F(Graphics, LayoutsSetEnumFieldsByName) {
    std::string err;
    auto built = BuildLayout(R"({ "format": 1, "root": { "name": "UI", "children": [
        { "name": "img", "components": [ { "type": "Image", "imageType": "Filled",
                                           "fillAmount": 0.25, "sprite": "Atlas/UIMain:bar" } ] },
        { "name": "txt", "components": [ { "type": "Text", "text": "Level", "fontSize": 48,
                                           "alignment": "MiddleCenter", "bold": true } ] },
        { "name": "grid", "components": [ { "type": "GridLayout", "constraint": "FixedRowCount",
                                            "constraintCount": 2, "childAlignment": "LowerRight" } ] },
        { "name": "area", "components": [ { "type": "TriggerArea", "shape": "Circle",
                                            "radius": 30 } ] } ] } })",
                             &err);
    // In the JSON the image's type field is called imageType, since the key type already names the
    // component.
    ASSERT_NE(built, nullptr) << err;
    auto* img = built->Find("img")->GetComponent<Image>();
    EXPECT_EQ(img->type, Image::Type::Filled);
    EXPECT_FLOAT_EQ(img->fillAmount, 0.25f);
    auto* text = built->Find("txt")->GetComponent<Text>();
    EXPECT_EQ(text->text, "Level");
    EXPECT_EQ(text->fontSize, 48);
    EXPECT_EQ(text->alignment, TextAnchor::MiddleCenter);
    auto* grid = built->Find("grid")->GetComponent<GridLayout>();
    EXPECT_EQ(grid->constraint, GridLayout::Constraint::FixedRowCount);
    EXPECT_EQ(grid->childAlignment, TextAnchor::LowerRight);
    EXPECT_EQ(built->Find("area")->GetComponent<TriggerArea>()->shape, TriggerArea::Shape::Circle);
    // A string of its own, so the message checked below can only come from this failed build.
    std::string oddErr;
    EXPECT_EQ(BuildLayout(R"({ "format": 1, "root": { "name": "UI", "children": [
        { "name": "odd", "components": [ { "type": "Text", "alignment": "Sideways" } ] } ] } })",
                          &oddErr),
              nullptr)
        << "an unknown name fails the layout";
    // The message must lead to the faulty place: the element's path from the root, the component,
    // the field and the rejected value.
    EXPECT_NE(oddErr.find("UI/odd component Text: field 'alignment': unknown value 'Sideways'"),
              std::string::npos)
        << oddErr;

    // The copy is made from the built element and not from the JSON, so the enum value has to be
    // carried over by Clone itself.
    Element* copy = built->Find("txt")->Clone(built.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<Text>()->alignment, TextAnchor::MiddleCenter)
        << "names survive cloning";
}

}  // namespace
}  // namespace tw::test
