/*
 * Builds small layouts from JSON text held in the tests and checks the element tree or the error
 * that results. The text goes through Layouts::Parse and then Layouts::Build, together with a file
 * path that serves to name the source in messages; the last test instead loads by path to see a
 * missing file reported. Building runs no lifecycle calls: the tree has to be added to the
 * engine's root and RunCreate called before a component's OnCreate is seen to run.
 */
#include <json/value.h>

#include "engine/Layout.h"
#include "engine_fixture.h"

namespace tw::test {
namespace {

/// A component with one field of each kind a layout sets.
class Widget : public Component {
public:
    TW_COMPONENT(Widget)
    int count = 0;
    std::string label;
    Color tint;
    SpriteRef sprite;
    ElementRef target;
    std::vector<ElementRef> items;
    // Stays -1 until OnCreate runs, then becomes 1 if the target was bound by that time and 0 if
    // not, so a call that never came can be told from one that came too early.
    int createdSeesTarget = -1;
    void OnCreate() override { createdSeesTarget = target ? 1 : 0; }
    // These names are the keys a layout may set on the component; any other, such as colour in a
    // case below, is an unknown field error.
    void Describe(FieldIO& io) override {
        io.Field("count", count);
        io.Field("label", label);
        io.Field("tint", tint);
        io.Field("sprite", sprite);
        io.Field("target", target);
        io.Field("items", items);
    }
};

// A fixture called plain Layouts would hide the class whose functions it calls, hence the
// underscore.
class Layouts_ : public EngineTest {
protected:
    void SetUp() override { ComponentRegistry::Instance().Add<Widget>("Widget"); }
    // A failure in either step gives a null pointer, with the error filled in by the step that
    // failed, so tests need not tell the two apart.
    std::shared_ptr<Element> Build(const std::string& text, std::string* error) {
        Json::Value doc;
        if (!Layouts::Parse(text, &doc, error))
            return nullptr;
        return Layouts::Build(doc, "Prefabs/Test/T.json", error);
    }
};

TEST_F(Layouts_, BuildsTreeWithFieldsAndReferences) {
    std::string err;
    auto root = Build(R"({ "format": 1, "root": {
        "name": "UILevel1", "size": [1080, 1920],
        "components": [ { "type": "Widget", "count": 3, "label": "hi", "tint": "#ff000080",
                          "sprite": "Atlas/Level1:face2", "target": "Content/trsTarget",
                          "items": ["Content/a", "Content/b"] } ],
        "children": [ { "name": "Content", "pos": [10, 20], "rot": 45, "scale": 2,
                        "children": [ { "name": "trsTarget", "active": false },
                                      { "name": "a" }, { "name": "b", "pivot": [0, 1] } ] } ] } })",
                      &err);
    ASSERT_NE(root, nullptr) << err;
    auto* w = root->GetComponent<Widget>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->count, 3);
    EXPECT_EQ(w->label, "hi");
    // The last two digits of #ff000080 are the alpha: hex 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(w->tint.a, 128 / 255.0f, 1e-6);
    // The text is split at the colon into the atlas path and the name of the sprite within it.
    EXPECT_EQ(w->sprite, (SpriteRef{"Atlas/Level1", "face2"}));
    // References are paths below the layout's root, so they do not begin with the root's own name,
    // UILevel1.
    EXPECT_EQ(w->target.get(), root->Find("Content/trsTarget"));
    ASSERT_EQ(w->items.size(), 2u);
    EXPECT_EQ(w->items[1].get(), root->Find("Content/b"));
    EXPECT_EQ(root->Find("Content")->LocalRotation(), 45);
    EXPECT_FALSE(root->Find("Content/trsTarget")->ActiveSelf());
    EXPECT_EQ(root->Find("Content/b")->Pivot(), (Vec2{0, 1}));

    // Must be checked before the tree is placed, since the steps below change the value.
    EXPECT_EQ(w->createdSeesTarget, -1) << "no lifecycle until it is placed";
    engine.Root()->AddChild(root);
    root->RunCreate();
    EXPECT_EQ(w->createdSeesTarget, 1) << "references are bound before OnCreate";
}

TEST_F(Layouts_, ErrorsNameTheFileTheElementAndTheField) {
    struct Case {
        const char* json;
        const char* expect;
    } cases[] = {
        {R"({"format":1,"root":{"name":"R","components":[{"type":"Nope"}]}})",
         "Prefabs/Test/T.json: R: unknown component type 'Nope'"},
        {R"({"format":1,"root":{"name":"R","children":[{"name":"K","components":[{"type":"Widget","count":"x"}]}]}})",
         "Prefabs/Test/T.json: R/K component Widget: field 'count' has a bad value"},
        {R"({"format":1,"root":{"name":"R","components":[{"type":"Widget","colour":1}]}})",
         "R component Widget: unknown field 'colour'"},
        {R"({"format":1,"root":{"name":"R","components":[{"type":"Widget","target":"Gone/x"}]}})",
         "R component Widget field 'target': no element 'Gone/x' in this layout"},
        {R"({"format":1,"root":{"name":"R","pos":[1]}})", "R: key 'pos' must be"},
        {R"({"format":1,"root":{"name":"R","colour":[1]}})", "R: unknown element key 'colour'"},
        {R"({"format":2,"root":{}})", "layout format 2 is newer"},
        {R"({"root":{}})", "not a layout"},
        {R"({"format":1,"root":{"name":"R","components":[{"type":"Widget","tint":"#12"}]}})",
         "field 'tint' has a bad value"},
        {R"({"format":1,"root":{"name":"R","components":[{"type":"Image","imageType":"Round"}]}})",
         "R component Image: field 'imageType': unknown value 'Round'"},
        {R"({"format":1,"root":{"name":"R","components":[{"type":"Animator","states":7}]}})",
         "R component Animator: field 'states': "},
    };
    // The expected text is only a part of the error, so a case may leave out the file name where
    // another already checks it.
    for (auto& c : cases) {
        std::string err;
        auto root = Build(c.json, &err);
        EXPECT_EQ(root, nullptr) << c.json;
        EXPECT_NE(err.find(c.expect), std::string::npos) << "got: " << err;
    }
}

TEST_F(Layouts_, BrokenJsonIsAnErrorNotACrash) {
    std::string err;
    // The text stops after an opening brace, so Parse fails and Build is not reached.
    EXPECT_EQ(Build("{\"format\": 1, \"root\": {", &err), nullptr);
    EXPECT_NE(err.find("not valid JSON"), std::string::npos);
}

TEST_F(Layouts_, MissingLayoutFileIsReportedAndNothingIsBuilt) {
    std::string err;
    EXPECT_EQ(Layouts::Instantiate("Prefabs/Test/DoesNotExist", root(), &err), nullptr);
    // The caller passes the path without an ending, while the error names the file with .json
    // added.
    EXPECT_NE(err.find("Prefabs/Test/DoesNotExist.json"), std::string::npos);
    EXPECT_EQ(root()->ChildCount(), 0u);
}

}  // namespace
}  // namespace tw::test
