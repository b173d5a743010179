// Cloning copies a subtree's components field by field; a field the copy
// refuses is logged and the rest of the copy goes on.

#include <gtest/gtest.h>
#include <json/value.h>

#include <stdexcept>
#include <string>

#include "engine_fixture.h"
#include "support/LogCapture.h"

namespace tw::test {
namespace {

/// Takes only even codes: a code set in code, past the check, cannot be copied.
class Serial : public Component {
public:
    TW_COMPONENT(Serial)
    std::string label;
    int code = 0;
    int count = 0;
    void Describe(FieldIO& io) override {
        io.Field("label", label);
        // Works on a copy so that a refused value never reaches code. When the fields are read
        // out, c comes back unchanged and the check is skipped. When they are filled in, c
        // differs: a 3 is reported through Fail and code keeps its 0, while a 6 would be stored.
        int c = code;
        io.Field("code", c);
        if (c != code) {
            if (c % 2 != 0)
                io.Fail("code", "must be even, not " + std::to_string(c));
            else
                code = c;
        }
        // Comes after code on purpose, to show that a failed field does not end the description.
        io.Field("count", count);
    }
};

/// Reads its structured field without checking its shape, so it throws.
class Careless : public Component {
public:
    TW_COMPONENT(Careless)
    Json::Value shape;
    int width = 0;
    void Describe(FieldIO& io) override {
        io.Field("shape", shape);
        // Tests only for null. An array gets past this, and JsonCpp throws when an array is
        // indexed by a name.
        if (!shape.isNull())
            width = shape["width"].asInt();
    }
};

class Cloning : public EngineTest {
protected:
    void SetUp() override {
        // Runs before each test, so the same names are added again to the shared registry when
        // both tests run in one process.
        ComponentRegistry::Instance().Add<Serial>("Serial");
        ComponentRegistry::Instance().Add<Careless>("Careless");
        ComponentRegistry::Instance().Add<Box>("Box");
    }
};

TEST_F(Cloning, AFieldTheCopyRefusesIsLoggedAndEverythingElseIsCopied) {
    Element* list = root()->CreateChild("List");
    Element* item = list->CreateChild("item");
    item->CreateChild("icon")->SetSize({12, 34});
    auto* serial = item->AddComponent<Serial>();
    serial->label = "gold";
    // Assigned directly, which bypasses the check in Describe; the odd value is only noticed when
    // it is copied.
    serial->code = 3;
    serial->count = 7;
    // Added after Serial, so its colour in the copy shows that later components are still handled.
    item->AddComponent<Box>()->color = Color{0, 1, 0, 1};

    LogLines log(spdlog::level::err);
    Element* copy = item->Clone(list);

    ASSERT_NE(copy, nullptr);
    auto* copied = copy->GetComponent<Serial>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->label, "gold");
    EXPECT_EQ(copied->count, 7) << "fields after the refused one are copied";
    EXPECT_EQ(copied->code, 0) << "the refused field keeps the copy's default";
    ASSERT_NE(copy->GetComponent<Box>(), nullptr);
    EXPECT_EQ(copy->GetComponent<Box>()->color, (Color{0, 1, 0, 1}));
    ASSERT_NE(copy->Find("icon"), nullptr);
    EXPECT_EQ(copy->Find("icon")->Size(), (Vec2{12, 34}));

    auto lines = log.With({"List/item component Serial", "field 'code'", "must be even, not 3"});
    EXPECT_EQ(lines.size(), 1u) << "one line names the element, the component, the field and "
                                   "the reason";
    // The Box copies cleanly and must not appear in the error log.
    EXPECT_TRUE(log.With({"component Box"}).empty());
}

TEST_F(Cloning, AComponentWhoseFieldsThrowIsLoggedAndTheCopyStillCompletes) {
    Element* item = root()->CreateChild("item");
    item->CreateChild("child");
    auto* careless = item->AddComponent<Careless>();
    // Not null, yet not an object with a width either: the shape that makes Describe throw.
    careless->shape = Json::Value(Json::arrayValue);
    careless->shape.append(1);
    // Stands behind the throwing component, so a clone that gave up there would lack this label.
    item->AddComponent<Serial>()->label = "kept";

    LogLines log(spdlog::level::err);
    Element* copy = item->Clone(root());

    ASSERT_NE(copy, nullptr);
    // The component itself is present in the copy; only its fields are missing.
    EXPECT_NE(copy->GetComponent<Careless>(), nullptr);
    ASSERT_NE(copy->GetComponent<Serial>(), nullptr);
    EXPECT_EQ(copy->GetComponent<Serial>()->label, "kept");
    EXPECT_NE(copy->Find("child"), nullptr);
    EXPECT_EQ(log.With({"item component Careless", "fields not copied"}).size(), 1u);
}

}  // namespace
}  // namespace tw::test
