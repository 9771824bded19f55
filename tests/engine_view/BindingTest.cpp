/*
 * Checks that component fields are bound to template nodes by name, and that failures name the
 * template and the field. Two controllers with the same fields are registered, one by a
 * handwritten factory and one through RegisterBound, and the tests run both through the same
 * templates. Settings are read from the component's JSON, whereas fields wait until the whole
 * instance is built, since the nodes they name may not exist earlier.
 */
#include "ViewFixture.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

using namespace eng;

namespace {

// A widget holder as panels write them: fields bound by node name after the instance is built,
// panel settings read from its own data.
class SamplePanelCtrl : public Component {
 public:
  Ref<Button> close_btn;
  Ref<Text> title_txt;
  Ref<SceneObject> reward_obj;
  std::vector<Ref<Button>> objList;
  int Index = 100;
  bool NeedMask = false;
};

// Shared by both registrations, so a difference between them cannot come from the settings. The
// fallbacks repeat the member defaults, 100 and false.
void ReadSettings(SamplePanelCtrl& c, const nlohmann::json& d) {
  c.Index = json_read::Int(d, "Index", 100);
  c.NeedMask = json_read::Bool(d, "NeedMask", false);
}

Component* MakeCtrl(SceneObject& o, const nlohmann::json& d, BuildContext& ctx) {
  auto* c = o.AddComponent<SamplePanelCtrl>();
  ReadSettings(*c, d);
  Ref<SamplePanelCtrl> self(c);
  // Binding is put off because the children are built after this component. The lambda keeps its
  // own copy of the JSON and a Ref, so it does not lean on the factory's arguments still being
  // there.
  ctx.AfterBuild([self, d](Binder& b) {
    SamplePanelCtrl* p = self.Get();
    b.Bind(p->close_btn, "close_btn", p->Owner(), d);
    b.Bind(p->title_txt, "title_txt", p->Owner(), d);
    b.BindObject(p->reward_obj, "reward_obj", p->Owner(), d);
    // The list is optional and bound only when the data names it; the three fields above are
    // required.
    if (d.contains("objList")) b.BindList(p->objList, "objList", p->Owner(), d);
  });
  return c;
}

// The same holder registered the short way: fields listed once by name, settings read by the setup.
class FoldedPanelCtrl : public SamplePanelCtrl {};

void RegisterFoldedCtrl() {
  RegisterBound<FoldedPanelCtrl>(
      "FoldedPanelCtrl",
      [](FoldedPanelCtrl& p, Binder& b, const nlohmann::json& d) {
        // The fields are tried in the order listed, which decides the one reported when several
        // are missing.
        HS_BIND_IN(p, b, p.Owner(), d, close_btn, title_txt, reward_obj, objList);
      },
      [](FoldedPanelCtrl& p, const nlohmann::json& d) { ReadSettings(p, d); });
}

// Both holders must bind and fail alike.
const char* const kCtrlTypes[] = {"SamplePanelCtrl", "FoldedPanelCtrl"};

class BindingTest : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    ComponentRegistry::Register("SamplePanelCtrl", MakeCtrl);
    RegisterFoldedCtrl();
  }
  // ctrlData goes in right after the quoted type, so it must be empty or begin with a comma: with
  // , "Index": 500 the component reads {"type": "SamplePanelCtrl", "Index": 500}.
  std::string Panel(const std::string& ctrlType, const std::string& ctrlData, const std::string& children) {
    return R"({"name": "P", "rect": {"anchor": "stretch"}, "components": [{"type": ")" + ctrlType + "\"" + ctrlData +
           "}], \"children\": [" + children + "]}";
  }
};

// Some nodes sit inside box, so binding has to search below the direct children. No node is called
// reward_obj, so that field needs a rename in the data.
const char* kChildren = R"(
  {"name": "close_btn", "rect": {}, "components": [{"type": "Image"}, {"type": "Button"}]},
  {"name": "box", "rect": {}, "children": [
    {"name": "title_txt", "rect": {}, "components": [{"type": "Text", "text": "仓库"}]},
    {"name": "gift", "rect": {}},
    {"name": "a", "rect": {}, "components": [{"type": "Button"}]},
    {"name": "b", "rect": {}, "components": [{"type": "Button"}]}]})";

TEST_F(BindingTest, FieldsBindByNodeNameAndPanelDataIsReadable) {
  for (const std::string type : kCtrlTypes) {
    SCOPED_TRACE(type);
    // A separate address per type, so the two rounds use different template files.
    const std::string address = "GoodPanel" + type;
    WriteFile(
        "Templates/" + address + ".json",
        Panel(type, R"(, "Index": 500, "NeedMask": true, "fields": {"reward_obj": "gift"}, "objList": ["a", "b"])",
              kChildren));
    SceneObject* obj = AssetLoader::InstantiateNow(address, uiRoot_, nullptr);
    ASSERT_NE(obj, nullptr);
    // Asking for the base type finds FoldedPanelCtrl as well, because it derives from
    // SamplePanelCtrl.
    auto* ctrl = obj->GetComponent<SamplePanelCtrl>();
    EXPECT_EQ(ctrl->Index, 500);
    EXPECT_TRUE(ctrl->NeedMask);
    ASSERT_TRUE(ctrl->close_btn);
    EXPECT_EQ(ctrl->close_btn->Owner()->Name(), "close_btn");
    EXPECT_EQ(ctrl->title_txt->GetText(), "仓库");
    // The fields entry redirects reward_obj to the node gift; without it the field's own name
    // would be looked up.
    EXPECT_EQ(ctrl->reward_obj->Name(), "gift");
    ASSERT_EQ(ctrl->objList.size(), 2u);
    // The list keeps the order of the data, a before b.
    EXPECT_EQ(ctrl->objList[1]->Owner()->Name(), "b");
  }
}

TEST_F(BindingTest, BindingErrorsNameTemplateAndField) {
  struct Case {
    const char* name;
    std::string data, children, expected;
  };
  // NoClose misses reward_obj too: the first field listed is the one reported.
  const std::vector<Case> cases = {
      {"NoClose", "", R"({"name": "title_txt", "rect": {}, "components": [{"type": "Text"}]})",
       "field \"close_btn\": no node named \"close_btn\""},
      {"WrongKind", "", R"({"name": "close_btn", "rect": {}, "components": [{"type": "Text"}]})",
       "field \"close_btn\": node \"close_btn\" has no Button"},
      {"Renamed", R"(, "fields": {"reward_obj": "prize"})", kChildren, "field \"reward_obj\": no node named \"prize\""},
      {"BadList", R"(, "fields": {"reward_obj": "gift"}, "objList": ["a", "zz"])", kChildren,
       "field \"objList\": no node named \"zz\""},
  };
  for (const std::string type : kCtrlTypes) {
    for (const Case& c : cases) {
      const std::string address = c.name + type;
      // The full message is compared, for example: template "NoCloseSamplePanelCtrl", field
      // "close_btn": no node named "close_btn".
      const std::string expected = "template \"" + address + "\", " + c.expected;
      SCOPED_TRACE(address);
      WriteFile("Templates/" + address + ".json", Panel(type, c.data, c.children));
      LogCapture log;
      bool called = false;
      // A non-null marker that is never dereferenced. It shows that the callback really passed
      // null and did not just leave the variable alone.
      SceneObject* got = reinterpret_cast<SceneObject*>(1);
      AssetLoader::Instantiate(address, uiRoot_, [&](SceneObject* o) {
        called = true;
        got = o;
      });
      driver_.Step(2);
      EXPECT_TRUE(called);
      EXPECT_EQ(got, nullptr);
      EXPECT_EQ(AssetLoader::LastError(), expected);
      EXPECT_TRUE(log.Contains(expected));
    }
  }
  // Binding fails after the nodes were built, so this checks that the finished tree was taken down
  // again for both types and every case.
  EXPECT_EQ(uiRoot_->ChildCount(), 0u);
}

}  // namespace
