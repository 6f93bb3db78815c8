// Scenes, templates and data assets with values of the wrong kind: each is reported in one line
// naming the file and the member, and only the object or field at fault is left out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/Frame.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "tests/platform/engine/Probe.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// A component with one field of each kind designers set.
class Tuned : public Behaviour {
  public:
    // The default is not zero, so a field left alone can be told from one reset to 0.
    int count = 7;
    bool flag = false;
    float speed = 1;
    Vector3 offset{0, 0, 0};

    // These names are the keys a scene file uses under "fields", and the warnings quote them.
    static void Reflect(TypeBuilder& t) {
        t.Field("count", &Tuned::count);
        t.Field("flag", &Tuned::flag);
        t.Field("speed", &Tuned::speed);
        t.Field("offset", &Tuned::offset);
    }
};

// A widget-like component: it works only in a rectangle.
class Framed : public Behaviour {
  public:
    // The loader attaches this component only to objects that have a rectangle.
    static constexpr bool kNeedsRectTransform = true;
};

// A record read as a data asset.
class Tuning : public DataAsset {
  public:
    // A default other than zero shows that a refused value left the field alone.
    int level = 3;
    static void Reflect(TypeBuilder& t) { t.Field("level", &Tuning::level); }
};

// Gives each test its own assets folder on disk with one listed scene, "Case". A test writes its
// JSON there, loads it through the normal loaders and reads the captured log. The runtime is a
// member, so it exists before SetUp and until after TearDown.
class Loaders : public ::testing::Test {
  protected:
    void SetUp() override {
        // The types are registered again for every test; repeating the same name and type is
        // accepted.
        EngineTest::Probe::Register();
        TypeRegistry::Register<Tuned>("Tuned");
        TypeRegistry::Register<Framed>("Framed");
        Resources::RegisterDataAsset<Tuning>();
        std::string pattern = (fs::temp_directory_path() / "tarnfell-loaders-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs a writable buffer, and pattern then holds
        // the real path.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        // Write does not create folders, so they must exist before the first file.
        fs::create_directories(dir / "scenes");
        fs::create_directories(dir / "resources" / "Templates");
        Write("scenes/build.json", R"({"scenes": ["Case"]})");
        Paths::SetAssets(dir);
    }
    void TearDown() override {
        // The assets path is shared by the whole process, so it is put back for the tests that
        // follow.
        Paths::SetAssets(std::string(TARNFELL_SOURCE_DIR) + "/assets");
        fs::remove_all(dir);
    }
    void Write(const std::string& relative, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // anything loads it. An existing file is overwritten, which lets loops reuse one name.
        std::ofstream(dir / relative) << text;
    }
    // Returns null when either the object or the component is missing.
    Tuned* TunedOn(const char* name) {
        GameObject* go = GameObject::Find(name);
        return go ? go->GetComponent<Tuned>() : nullptr;
    }

    fs::path dir;
    App::HeadlessRuntime rt;
};

TEST_F(Loaders, AnObjectWithAMemberOfTheWrongKindIsSkippedAndNamed) {
    // The layer cases mark its limits: it must be a whole number from 0 to 31, so -1, 32, 2.5 and
    // 1e10 are refused. The member strings include the quotes, so a warning must quote the
    // member's name.
    struct {
        const char* object;
        const char* member;
    } cases[] = {
        {R"({"name": 5})", "\"name\""},
        {R"({"name": "Bad", "tag": ["Enemy"]})", "\"tag\""},
        {R"({"name": "Bad", "active": 1})", "\"active\""},
        {R"({"name": "Bad", "layer": "Water"})", "\"layer\""},
        {R"({"name": "Bad", "layer": 1e10})", "\"layer\""},
        {R"({"name": "Bad", "layer": -1})", "\"layer\""},
        {R"({"name": "Bad", "layer": 32})", "\"layer\""},
        {R"({"name": "Bad", "layer": 2.5})", "\"layer\""},
        {R"({"name": "Bad", "template": 3})", "\"template\""},
        {R"({"name": "Bad", "transform": [0, 0, 0]})", "\"transform\""},
        {R"({"name": "Bad", "components": {"type": "Probe"}})", "\"components\""},
        {R"({"name": "Bad", "children": "Eyes"})", "\"children\""},
        {R"([1, 2])", "not a JSON object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.object);
        // A sound object follows the bad one to show that loading goes on. Its layer is written
        // 4.0, which counts as the whole number 4.
        Write("scenes/Case.json", std::string(R"({"objects": [)") + c.object +
                                      R"(, {"name": "Sound", "layer": 4.0}]})");
        LogCapture log;
        ASSERT_TRUE(SceneManager::LoadSceneNow("Case").Ok());
        EXPECT_EQ(GameObject::Find("Bad"), nullptr);
        ASSERT_NE(GameObject::Find("Sound"), nullptr);
        EXPECT_EQ(GameObject::Find("Sound")->layer, 4);
        auto warnings = log.Messages(LogType::Warning);
        // Exactly one warning is allowed, so a bad object must not set off further reports.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("scene Case"), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(c.member), std::string::npos) << warnings[0];
    }
}

TEST_F(Loaders, AComponentEntryOfTheWrongKindIsSkippedAndTheObjectKept) {
    // Each entry goes wrong in a different place: the type, the override flag, the enabled flag,
    // the fields, or the entry itself being a string.
    const char* entries[] = {
        R"({"type": 12})",
        R"({"type": "Probe", "override": "yes"})",
        R"({"type": "Probe", "enabled": 0})",
        R"({"type": "Probe", "fields": [1]})",
        R"("Probe")",
    };
    for (const char* entry : entries) {
        SCOPED_TRACE(entry);
        // Tuned comes after the bad entry, so finding it shows that the rest of the component list
        // is still read.
        Write("scenes/Case.json", std::string(R"({"objects": [{"name": "Host", "components": [)") +
                                      entry + R"(, {"type": "Tuned"}]}]})");
        LogCapture log;
        ASSERT_TRUE(SceneManager::LoadSceneNow("Case").Ok());
        GameObject* host = GameObject::Find("Host");
        ASSERT_NE(host, nullptr);
        EXPECT_EQ(host->GetComponent<EngineTest::Probe>(), nullptr);
        EXPECT_NE(host->GetComponent<Tuned>(), nullptr);
        auto warnings = log.Messages(LogType::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        // The warning must name the object as well as the scene, since the entry has no name of
        // its own.
        EXPECT_NE(warnings[0].find("'Host' in scene Case"), std::string::npos) << warnings[0];
    }
}

TEST_F(Loaders, ANumberAFieldCannotHoldLeavesTheFieldAsItWas) {
    // The count cases lie outside a 32-bit int or are not whole numbers. 4294967296 is 2^32, which
    // would become 0 if cut to 32 bits, and -2147483649 is one below the minimum. 1e300 fits a
    // double but not a float, so speed and offset refuse it.
    struct {
        const char* fields;
        const char* field;
    } cases[] = {
        {R"({"count": 1e300})", "'count'"},
        {R"({"count": 1e10})", "'count'"},
        {R"({"count": 4294967296})", "'count'"},
        {R"({"count": -2147483649})", "'count'"},
        {R"({"count": 2.5})", "'count'"},
        {R"({"count": true})", "'count'"},
        {R"({"flag": 1})", "'flag'"},
        {R"({"speed": 1e300})", "'speed'"},
        {R"({"speed": "fast"})", "'speed'"},
        {R"({"offset": [0, 1e300, 0]})", "'offset'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        Write("scenes/Case.json", std::string(R"({"objects": [{"name": "Host", "components": [)") +
                                      R"({"type": "Tuned", "fields": )" + c.fields + "}]}]}");
        LogCapture log;
        ASSERT_TRUE(SceneManager::LoadSceneNow("Case").Ok());
        Tuned* t = TunedOn("Host");
        ASSERT_NE(t, nullptr);
        // Every field is checked in every case, so a refused value must not disturb its
        // neighbours. For offset, one bad number keeps the whole vector at its default, not just
        // that component.
        EXPECT_EQ(t->count, 7);
        EXPECT_FALSE(t->flag);
        EXPECT_EQ(t->speed, 1.f);
        EXPECT_EQ(t->offset, Vector3(0, 0, 0));
        auto warnings = log.Messages(LogType::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(c.field), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find("scene Case"), std::string::npos) << warnings[0];
    }
    // The edges of the range, and whole numbers written with a fraction part, are values.
    Write("scenes/Case.json",
          R"({"objects": [{"name": "Host", "components": [{"type": "Tuned", "fields": )"
          R"({"count": -2147483648, "flag": true, "speed": -3.4e38, "offset": [1, 2.0, 3]}}]},)"
          R"( {"name": "Other", "components": [{"type": "Tuned", "fields": {"count": 2.0}}]}]})");
    LogCapture log;
    ASSERT_TRUE(SceneManager::LoadSceneNow("Case").Ok());
    EXPECT_TRUE(log.Messages(LogType::Warning).empty());
    // Written as a subtraction because 2147483648 does not fit an int before the minus sign is
    // applied.
    EXPECT_EQ(TunedOn("Host")->count, -2147483647 - 1);
    EXPECT_TRUE(TunedOn("Host")->flag);
    EXPECT_EQ(TunedOn("Host")->speed, -3.4e38f);
    EXPECT_EQ(TunedOn("Host")->offset, Vector3(1, 2, 3));
    EXPECT_EQ(TunedOn("Other")->count, 2);
}

// Each text is valid JSON but its top level is not an object, so nothing can be kept: the scene
// load fails, and the template and the data asset come back null.
TEST_F(Loaders, FilesThatAreNotObjectsAreRefusedWhole) {
    for (const char* text : {"[]", "5", R"("Guard")", "null"}) {
        SCOPED_TRACE(text);
        Write("scenes/Case.json", text);
        Write("resources/Templates/Case.json", text);
        Write("resources/Tuning.json", text);
        // Cleared on each pass so that the loads below read the files just written.
        rt.Resources().Clear();
        LogCapture log;
        EXPECT_FALSE(SceneManager::LoadSceneNow("Case").Ok());
        EXPECT_EQ(Resources::Load<Prefab>("Templates/Case"), nullptr);
        EXPECT_EQ(Resources::Load<Tuning>("Tuning"), nullptr);
        auto errors = log.Messages(LogType::Error);
        // These are errors, not warnings, one per file and in the order of the three loads above.
        ASSERT_EQ(errors.size(), 3u);
        EXPECT_NE(errors[0].find("'Case'"), std::string::npos) << errors[0];
        EXPECT_NE(errors[1].find("Templates/Case"), std::string::npos) << errors[1];
        EXPECT_NE(errors[2].find("Tuning"), std::string::npos) << errors[2];
    }
}

// Three faults give three warnings: the child's "active", the component's count and the asset's
// level. Only the child is dropped; the other two fields keep their defaults of 7 and 3.
TEST_F(Loaders, TemplatesAndDataAssetsReportTheirOwnPath) {
    Write("resources/Templates/Case.json",
          R"({"name": "Root", "children": [{"name": "Eyes", "active": "no"}],)"
          R"( "components": [{"type": "Tuned", "fields": {"count": 1e300}}]})");
    Write("resources/Tuning.json", R"({"level": 1e300})");
    LogCapture log;
    auto prefab = Resources::Load<Prefab>("Templates/Case");
    ASSERT_NE(prefab, nullptr);
    // The capture is still open here, so warnings count whether they come from loading the
    // template or from making the object.
    GameObject* root = Instantiate(*prefab);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->transform()->Find("Eyes"), nullptr);
    EXPECT_EQ(root->GetComponent<Tuned>()->count, 7);
    EXPECT_EQ(Resources::Load<Tuning>("Tuning")->level, 3);
    auto warnings = log.Messages(LogType::Warning);
    ASSERT_EQ(warnings.size(), 3u);
    for (const auto& w : warnings)
        EXPECT_TRUE(w.find("Templates/Case") != std::string::npos ||
                    w.find("Tuning") != std::string::npos)
            << w;
}

// The index 1e300 cannot pick a component, so the reference stays empty even though the target
// object has a Tuned. The Probe holding it is still attached, and there is one warning.
TEST_F(Loaders, AReferenceWithABadComponentIndexResolvesToNothing) {
    Write("scenes/Case.json",
          R"({"objects": [{"name": "Target", "components": [{"type": "Tuned"}]},)"
          R"( {"name": "Host", "components": [{"type": "Probe", "fields":)"
          R"( {"target": {"ref": "Target", "component": "Tuned", "index": 1e300}}}]}]})");
    LogCapture log;
    ASSERT_TRUE(SceneManager::LoadSceneNow("Case").Ok());
    auto* probe = GameObject::Find("Host")->GetComponent<EngineTest::Probe>();
    EXPECT_FALSE(probe->target);
    EXPECT_EQ(log.Messages(LogType::Warning).size(), 1u);
}

TEST_F(Loaders, AWidgetOnAnObjectWithoutARectangleIsSkipped) {
    // An empty "rect" is enough to give Boxed a rectangle. Plain has none, so it loses Framed but
    // keeps the Tuned listed after it.
    Write("scenes/Case.json",
          R"({"objects": [{"name": "Plain", "components": [{"type": "Framed"}, {"type": "Tuned"}]},)"
          R"( {"name": "Boxed", "rect": {}, "components": [{"type": "Framed"}]}]})");
    LogCapture log;
    ASSERT_TRUE(SceneManager::LoadSceneNow("Case").Ok());
    EXPECT_EQ(GameObject::Find("Plain")->GetComponent<Framed>(), nullptr);
    EXPECT_NE(GameObject::Find("Plain")->GetComponent<Tuned>(), nullptr);
    EXPECT_NE(GameObject::Find("Boxed")->GetComponent<Framed>(), nullptr);
    auto warnings = log.Messages(LogType::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("'Framed' of 'Plain' in scene Case"), std::string::npos)
        << warnings[0];
}

}  // namespace

namespace {
class Impostor : public Behaviour {};
}  // namespace

TEST_F(Loaders, ANameRegisteredForAnotherTypeIsRefusedAndTheFirstKept) {
    LogCapture log;
    // SetUp has already registered this pair, so this call is a repeat and must succeed.
    EXPECT_TRUE(TypeRegistry::Register<Tuned>("Tuned")) << "the same type again is harmless";
    EXPECT_FALSE(TypeRegistry::Register<Impostor>("Tuned"));
    const auto errors = log.Messages(LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("'Tuned'"), std::string::npos) << errors[0];
    // Loading a scene shows which type the name still makes: the count of 3 can only be read back
    // from a Tuned.
    Write("scenes/Case.json",
          R"({"objects": [{"name": "Host", "components": [{"type": "Tuned", "fields": {"count": 3}}]}]})");
    ASSERT_TRUE(SceneManager::LoadSceneNow("Case").Ok());
    ASSERT_NE(TunedOn("Host"), nullptr);
    EXPECT_EQ(TunedOn("Host")->count, 3);
}
