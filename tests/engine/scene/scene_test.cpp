// Scene catalogue, loader and bindings.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "engine/physics/collider.h"
#include "engine/scene/reflect.h"
#include "engine/core/runtime.h"
#include "engine/scene/scene_catalogue.h"
#include "engine/scene/scene_loader.h"
#include "harness/harness.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class Configured : public Component {
 public:
  bool flag = false;
  int count = 0;
  float speed = 0;
  std::string word;
  Vec2 v2;
  Vec3 v3;
  Color colour;
  Color32 colour32;
  Ref<SceneObject> other;
  Ref<Configured> peer;
  std::vector<int> numbers;
  std::vector<Ref<SceneObject>> items;
  std::shared_ptr<AudioClip> clip;
  Callbacks onTap;
  std::vector<std::string> heard;

  static void reflect(ClassBuilder<Configured>& c) {
    c.field("flag", &Configured::flag)
        .field("count", &Configured::count)
        .field("speed", &Configured::speed)
        .field("word", &Configured::word)
        .field("v2", &Configured::v2)
        .field("v3", &Configured::v3)
        .field("colour", &Configured::colour)
        .field("colour32", &Configured::colour32)
        .field("other", &Configured::other)
        .field("peer", &Configured::peer)
        .field("numbers", &Configured::numbers)
        .field("items", &Configured::items)
        .field("clip", &Configured::clip)
        .field("onTap", &Configured::onTap)
        .op("Hear", &Configured::Hear)
        .op("HearInt", &Configured::HearInt)
        .op("HearObject", &Configured::HearObject)
        .op("Plain", &Configured::Plain)
        .op("Place", &Configured::Place);
  }
  void Hear(std::string s) { heard.push_back(s); }
  void HearInt(int i) { heard.push_back(std::to_string(i)); }
  void HearObject(SceneObject* o) { heard.push_back(o ? o->name() : "null"); }
  void Plain() { heard.push_back("plain"); }
  void Place(float x, int y, std::string z) { heard.push_back(std::to_string(x).substr(0, 4) + " " + std::to_string(y) + " " + z); }
};

struct SceneFolder {
  fs::path root = harness::makeTempFolder("playnest-scenes");
  SceneFolder() { fs::create_directories(root / "scenes"); }
  ~SceneFolder() { fs::remove_all(root); }
  void write(const std::string& name, const std::string& text) const {
    std::ofstream(root / "scenes" / (name + ".json")) << text;
  }
};

class SceneTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Registry::global().add<Configured>("Configured"); }
};

TEST_F(SceneTest, CatalogueHoldsValidFileNamesAndCodeScenes) {
  SceneFolder f;
  f.write("Good_1", R"({"objects":[]})");
  f.write("bad-name", R"({"objects":[]})");
  f.write("with space", R"({"objects":[]})");
  harness::Harness h({.assetFolders = {f.root}});
  h->scenes().add("FromCode", [](Runtime&) {});

  auto names = h->scenes().names();

  EXPECT_EQ(names, (std::vector<std::string>{"FromCode", "Good_1"}));
}

TEST_F(SceneTest, LoadIsDeferredTheLatestRequestWinsAndUnknownNamesAreRefused) {
  harness::Harness h;
  for (std::string n : {"A", "B", "C"}) h->scenes().add(n, [n](Runtime& rt) { rt.createObject("in" + n); });
  h.loadScene("A");

  EXPECT_TRUE(h->loadScene("B"));
  EXPECT_TRUE(h->loadScene("C"));
  EXPECT_FALSE(h->loadScene("../etc/passwd"));
  EXPECT_EQ(h->activeSceneName(), "A");
  h.frame();

  EXPECT_EQ(h->activeSceneName(), "C");
  EXPECT_EQ(h.sceneLoads(), (std::vector<std::string>{"A", "C"}));
  EXPECT_NE(h->find("inC"), nullptr);
  EXPECT_EQ(h->find("inA"), nullptr);
  EXPECT_TRUE(h.logged("Scene '../etc/passwd' is not in the scene catalogue; staying in 'A'"));
}

TEST_F(SceneTest, EveryFieldKindLoadsFromAFile) {
  SceneFolder f;
  fs::create_directories(f.root / "audio");
  {
    // A one-sample 16-bit WAV.
    std::ofstream w(f.root / "audio" / "pop.wav", std::ios::binary);
    const unsigned char wav[] = {'R', 'I', 'F', 'F', 38, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0,
                                 1, 0, 0x22, 0x56, 0, 0, 0x44, 0xAC, 0, 0, 2, 0, 16, 0, 'd', 'a', 't', 'a', 2, 0, 0, 0, 1, 0};
    w.write(reinterpret_cast<const char*>(wav), sizeof wav);
  }
  f.write("Fields", R"({"objects":[
    {"name":"Target","id":"t","components":[{"type":"Configured","word":"peer"}]},
    {"name":"Holder","layer":3,"tag":"Animator","position":[1,2],"rotation":90,"scale":[2,2,1],
     "components":[{"type":"Configured","flag":true,"count":-7,"speed":2.5,"word":"hi","v2":[1,2],"v3":[1,2,3],
       "colour":"#FF000080","colour32":[0,128,255,255],"other":"#t","peer":"Target","numbers":[3,1,2],
       "items":["#t",null,"Holder"],"clip":"pop",
       "onTap":[{"target":"#t","component":"Configured","op":"Hear","arg":"x"},
                {"target":"#t","component":"Configured","op":"HearObject","arg":"Holder"},
                {"target":"#t","component":"Configured","op":"Plain"}]}]}]})");
  harness::Harness h({.assetFolders = {f.root}});

  h.loadScene("Fields");

  auto* holder = h->find("Holder");
  ASSERT_NE(holder, nullptr);
  auto* c = holder->getComponent<Configured>();
  auto* t = h->find("Target")->getComponent<Configured>();
  EXPECT_TRUE(c->flag);
  EXPECT_EQ(c->count, -7);
  EXPECT_FLOAT_EQ(c->speed, 2.5f);
  EXPECT_EQ(c->word, "hi");
  EXPECT_EQ(c->v2, (Vec2{1, 2}));
  EXPECT_EQ(c->v3, (Vec3{1, 2, 3}));
  EXPECT_FLOAT_EQ(c->colour.a, 128.f / 255.f);
  EXPECT_EQ(c->colour32, (Color32{0, 128, 255, 255}));
  EXPECT_EQ(c->other.tryGet(), &t->object());
  EXPECT_EQ(c->peer.tryGet(), t);
  EXPECT_EQ(c->numbers, (std::vector<int>{3, 1, 2}));
  ASSERT_EQ(c->items.size(), 3u);
  EXPECT_FALSE(c->items[1]);
  EXPECT_EQ(c->items[2].tryGet(), holder);
  ASSERT_TRUE(c->clip);
  EXPECT_NEAR(c->clip->length, 1.0 / 22050, 1e-9);
  EXPECT_EQ(holder->layer(), 3);
  EXPECT_EQ(holder->tag(), "Animator");
  EXPECT_FLOAT_EQ(holder->transform().localEulerAngles().z, 90.f);
  c->onTap.invoke();
  EXPECT_EQ(t->heard, (std::vector<std::string>{"x", "Holder", "plain"}));
}

// What replay scripts inspect: each field as a scene file writes it.
TEST_F(SceneTest, EveryFieldKindReadsBackAsTheFileWroteIt) {
  SceneFolder f;
  f.write("Fields", R"({"objects":[
    {"name":"Target","components":[{"type":"Configured"}]},
    {"name":"Holder","components":[{"type":"Configured","flag":true,"count":-7,"speed":2.5,"word":"hi","v2":[1,2],
       "v3":[1,2,3],"colour":[1,0,0,0.5],"colour32":[0,128,255,255],"other":"Target","peer":"Target",
       "numbers":[3,1,2],"items":["Target",null],
       "onTap":[{"target":"Target","component":"Configured","op":"Hear","arg":"x"}]}]}]})");
  harness::Harness h({.assetFolders = {f.root}});
  h.loadScene("Fields");
  auto* c = h->find("Holder")->getComponent<Configured>();
  const std::pair<const char*, Json> cases[] = {
      {"flag", true},
      {"count", -7},
      {"speed", 2.5},
      {"word", "hi"},
      {"v2", Json::array({1.0, 2.0})},
      {"v3", Json::array({1.0, 2.0, 3.0})},
      {"colour", Json::array({1.0, 0.0, 0.0, 0.5})},
      {"colour32", Json::array({0, 128, 255, 255})},
      {"other", "Target"},
      {"peer", "Target"},
      {"numbers", Json::array({3, 1, 2})},
      {"items", Json::array({"Target", nullptr})},
      {"clip", nullptr},
      {"onTap", Json::array({{{"target", "Target"}, {"component", "Configured"}, {"op", "Hear"}}})},
  };

  for (const auto& [name, expected] : cases) {
    const FieldInfo* field = c->classInfo()->field(name);
    ASSERT_TRUE(field && field->read) << name;
    EXPECT_EQ(field->read(*c), expected) << name;
  }
  h->destroy(*h->find("Target"));
  h.frame();
  EXPECT_EQ(c->classInfo()->field("other")->read(*c), Json()) << "a dead reference reads as null";
}

// Replay scripts give every argument; bindings the first, the rest empty.
TEST_F(SceneTest, AnOperationOfSeveralParametersTakesEveryArgument) {
  harness::Harness h;
  SceneObject& o = h->createObject("Holder");
  auto& c = o.addComponent<Configured>();
  const OpInfo* op = c.classInfo()->op("Place");
  ASSERT_NE(op, nullptr);

  op->callAll(c, {Arg(0.5f), Arg(3), Arg("z")});
  op->callAll(c, {Arg(2)});
  op->call(c, Arg(1.5f));

  EXPECT_EQ(op->params, (std::vector<ArgKind>{ArgKind::Float, ArgKind::Int, ArgKind::String}));
  EXPECT_EQ(c.heard, (std::vector<std::string>{"0.50 3 z", "2.00 0 ", "1.50 0 "}));
}

TEST_F(SceneTest, RefusedFilesNameTheFileTheObjectAndTheKey) {
  struct Case {
    const char* scene;
    const char* expected;  // part of the message
  };
  const Case cases[] = {
      {R"({"objects":[{"name":"A","components":[{"type":"NoSuchClass"}]}]})", "object 'A': key 'type': unknown component class 'NoSuchClass'"},
      {R"({"objects":[{"name":"A","components":[{"type":"Configured","nope":1}]}]})", "object 'A': key 'Configured.nope': unknown field"},
      {R"({"objects":[{"name":"A","colour":1}]})", "object 'A': key 'colour': unknown object key"},
      {R"({"objects":[{"name":"A","components":[{"type":"Configured","count":1.5}]}]})", "object 'A': Configured key 'count': expected a whole number"},
      {R"({"objects":[{"name":"A","components":[{"type":"Configured","other":"Missing"}]}]})", "key 'other': no object 'Missing'"},
      {R"({"objects":[{"name":"A","components":[{"type":"Configured","onTap":[{"target":"A","component":"Configured","op":"Fly"}]}]}]})", "Configured has no operation 'Fly'"},
      {R"({"objects":[{"name":"A","components":[{"type":"Configured","onTap":[{"target":"A","component":"Configured","op":"HearInt","arg":"x"}]}]}]})", "Configured.HearInt takes an int"},
      {R"({"objects":[{"name":"A","components":[{"type":"Configured","clip":"none"}]}]})", "no audio clip asset named 'none'"},
      {R"({"objects":[{"name":"A","position":[1e300,0]}]})", "object 'A': key 'position': number out of range"},
      {R"({"objects":[{"name":"A","layer":40}]})", "display layers run from 0 to 31"},
      {R"({"objects":[{"name":"A","tag":5}]})", "object 'A': key 'tag': expected a string, got number"},
      {R"({"objects":[{"name":"A","children":[{"name":"B","active":"yes"}]}]})", "object 'A/B': key 'active': expected true or false, got string"},
      {R"({"objects":[{"name":"A","survivesLoads":1}]})", "object 'A': key 'survivesLoads': expected true or false, got number"},
      {R"({"objects":[{"name":"A","layer":"top"}]})", "object 'A': key 'layer': expected a number, got string"},
      {R"({"objects":[{"name":"A","id":7}]})", "object 'A': key 'id': expected a string, got number"},
      {R"({"objects":[{"name":"A","components":[{"type":"Configured","enabled":"no"}]}]})", "object 'A': key 'Configured.enabled': expected true or false, got string"},
      // Of several faults the one first in key order is named, wherever the file puts it.
      {R"({"objects":[{"name":"A","zeta":1,"alpha":2}]})", "object 'A': key 'alpha': unknown object key"},
      {R"({"objects":[{"name":"A","components":[{"type":"Configured","zz":1,"aa":2}]}]})", "key 'Configured.aa': unknown field"},
      {R"({"objects":[{"name":"A","components":[{"type":"Configured","word":5,"count":1.5}]}]})", "Configured key 'count': expected a whole number"},
      // A whole number beyond 64 bits is a number, and out of range.
      {R"({"objects":[{"name":"A","position":[100000000000000000000000,0]}]})", "object 'A': key 'position': number out of range"},
      {R"({"things":[]})", "expected an object with an \"objects\" list"},
      {R"({"objects":[)", "not valid JSON"},
  };
  for (const Case& c : cases) {
    SceneFolder f;
    f.write("Broken", c.scene);
    harness::Harness h({.assetFolders = {f.root}});
    SceneLoader loader(h.runtime());

    std::string message;
    try {
      loader.loadFile(f.root / "scenes" / "Broken.json");
    } catch (const SceneError& e) {
      message = e.what();
    }

    EXPECT_NE(message.find("Broken.json"), std::string::npos) << c.scene << "\n got: " << message;
    EXPECT_NE(message.find(c.expected), std::string::npos) << c.scene << "\n expected: " << c.expected
                                                           << "\n got: " << message;
    EXPECT_TRUE(h->allObjects().empty()) << c.scene;
  }
}

// A file reads as the JSON tree of it would: a key written twice is its last
// value, a byte order mark is skipped.
TEST_F(SceneTest, ASceneFileReadsAsItsJsonTreeWould) {
  struct Case {
    const char* name;
    std::string scene;
    std::function<void(harness::Harness&)> expect;
  };
  const Case cases[] = {
      {"object keys written twice", R"({"objects":[{"name":"First","name":"Second","layer":1,"layer":2}]})",
       [](harness::Harness& h) {
         EXPECT_EQ(h->find("First"), nullptr);
         ASSERT_NE(h->find("Second"), nullptr);
         EXPECT_EQ(h->find("Second")->layer(), 2);
       }},
      {"children written twice", R"({"objects":[{"name":"P","children":[{"name":"Gone"}],"children":[{"name":"Kept"}]}]})",
       [](harness::Harness& h) {
         EXPECT_EQ(h->find("P/Gone"), nullptr);
         EXPECT_NE(h->find("P/Kept"), nullptr);
       }},
      {"a field written twice", R"({"objects":[{"name":"A","components":[{"type":"Configured","count":1,"count":5}]}]})",
       [](harness::Harness& h) { EXPECT_EQ(h->find("A")->getComponent<Configured>()->count, 5); }},
      {"a refused number hidden by a later one",
       R"({"objects":[{"name":"A","components":[{"type":"Configured","onTap":[
           {"target":"A","component":"Configured","op":"Hear","arg":1e300,"arg":"x"}]}]}]})",
       [](harness::Harness& h) {
         auto* c = h->find("A")->getComponent<Configured>();
         c->onTap.invoke();
         EXPECT_EQ(c->heard, (std::vector<std::string>{"x"}));
       }},
      {"a byte order mark", "\xEF\xBB\xBF" R"({"objects":[{"name":"Marked","position":[1,2]}]})",
       [](harness::Harness& h) {
         ASSERT_NE(h->find("Marked"), nullptr);
         EXPECT_EQ(h->find("Marked")->transform().localPosition(), (Vec3{1, 2, 0}));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneFolder f;
    f.write("Twice", c.scene);
    harness::Harness h({.assetFolders = {f.root}});

    h.loadScene("Twice");

    ASSERT_EQ(h->activeSceneName(), "Twice");
    c.expect(h);
  }
}

TEST_F(SceneTest, ASceneLoadedHookRunsUntilItIsRemoved) {
  harness::Harness h;
  h->scenes().add("A", [](Runtime&) {});
  h->scenes().add("B", [](Runtime&) {});
  std::vector<std::string> heard;
  int first = h->addSceneLoadedHook([&](const std::string& n) { heard.push_back("first " + n); });
  int second = h->addSceneLoadedHook([&](const std::string& n) { heard.push_back("second " + n); });
  EXPECT_NE(first, second);

  h->loadSceneNow("A");
  h->removeSceneLoadedHook(first);
  h->loadSceneNow("B");

  EXPECT_EQ(heard, (std::vector<std::string>{"first A", "second A", "second B"}));
}

TEST_F(SceneTest, DeeplyNestedFileIsRefused) {
  std::string s = R"({"objects":[)";
  for (int i = 0; i < 60; ++i) s += R"({"name":"n","children":[)";
  for (int i = 0; i < 60; ++i) s += "]}";
  s += "]}";
  SceneFolder f;
  f.write("Deep", s);
  harness::Harness h({.assetFolders = {f.root}});

  EXPECT_THROW(SceneLoader(h.runtime()).loadFile(f.root / "scenes" / "Deep.json"), SceneError);
}

TEST_F(SceneTest, ABrokenSceneFileKeepsTheCurrentScene) {
  SceneFolder f;
  f.write("Good", R"({"objects":[{"name":"Stay"}]})");
  f.write("Bad", R"({"objects":[{"name":"X","components":[{"type":"NoSuchClass"}]}]})");
  harness::Harness h({.assetFolders = {f.root}});
  h.expectFaults();
  h.loadScene("Good");

  h->loadScene("Bad");
  h.frame();

  EXPECT_EQ(h->activeSceneName(), "Good");
  EXPECT_NE(h->find("Stay"), nullptr);
  EXPECT_TRUE(h.logged("Scene 'Bad' was refused; staying in 'Good'"));
}

TEST_F(SceneTest, AssetNamesCannotClimbOutOfTheAssetFolders) {
  for (std::string bad : {"../secret", "/etc/passwd", "a/../../b", "", "-x", "a\\b", "name with space"})
    EXPECT_FALSE(Assets::safeName(bad)) << bad;
  for (std::string good : {"pop", "letters/A", "fx_pop.v2"}) EXPECT_TRUE(Assets::safeName(good)) << good;
}

TEST_F(SceneTest, ObjectsAreCreatedInFileOrderThenAwakeThenEnable) {
  static std::vector<std::string> order;
  struct Ordered : Component {
    std::string id;
    static void reflect(ClassBuilder<Ordered>& c) { c.field("id", &Ordered::id); }
    void awake() override { order.push_back("awake " + id); }
    void onEnable() override { order.push_back("enable " + id); }
  };
  Registry::global().add<Ordered>("Ordered");
  SceneFolder f;
  f.write("Order", R"({"objects":[{"name":"A","components":[{"type":"Ordered","id":"a"}],
      "children":[{"name":"B","components":[{"type":"Ordered","id":"b"}]}]},
      {"name":"C","active":false,"components":[{"type":"Ordered","id":"c"}]}]})");
  harness::Harness h({.assetFolders = {f.root}});
  order.clear();

  h.loadScene("Order");

  EXPECT_EQ(order, (std::vector<std::string>{"awake a", "awake b", "enable a", "enable b"}));
}

}  // namespace
