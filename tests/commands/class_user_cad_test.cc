// Tests of the command classes: registration, release, unbuilt commands and failures inside a
// command callback.
#include "commands/class_user_cad.h"

#include <gtest/gtest.h>

#include "engine/headless/input_driver.h"
#include "engine/runtime/protocol.h"
#include "host/host_test_env.h"

namespace zelvart {
namespace {

using testing::HostTest;

// These tests drive the command classes through the engine and host that the HostTest fixture
// supplies, and read the results back from the command table, the document and the front end's
// error list. The first two build the command groups directly and look at the names held under
// "mCAD" and "mCAD2". The last two run commands by name through an InputDriver and check that
// nothing is left running, even after a callback throws.
class ClassUserCADTest : public HostTest {};

TEST_F(ClassUserCADTest, RegistersBothGroupsInOrderAndReleasesThemWhole) {
  auto first = std::make_unique<ClassUserCAD>(engine);
  auto second = std::make_unique<ClassUserCAD2>(engine);
  std::vector<std::string> expected = {"@DNEWZRW",  "@OPNZRW",     "@STOP",        "_UNDO",
                                       "_REDO",     "_REFRESH",    "_BASEVIEW",    "_SCROOL",
                                       "_ZOOMING",  "_ZOOM",       "SENSYU",       "MOVEFREE",
                                       "SINSYUKU",  "Buhinzu",     "HaniSelect",   "GasetDisp",
                                       "MojiInput", "CurveBunkai", "MojiSizeEdit", "GasetSakuzu"};
  EXPECT_EQ(engine.CommandTable().Names("mCAD"), expected);
  EXPECT_EQ(engine.CommandTable().Names("mCAD2"),
            (std::vector<std::string>{"KYORI", "KAKUDO", "YousoInfo"}));
  // A group answers for its own names alone: "_ZOOM" is in the table, yet the second group returns
  // null for it.
  EXPECT_NE(first->Command("_ZOOM"), nullptr);
  EXPECT_EQ(second->Command("_ZOOM"), nullptr);

  // Destroying one object takes out its own group only, so the three "mCAD2" names stay until the
  // second object goes.
  first.reset();
  EXPECT_TRUE(engine.CommandTable().Names("mCAD").empty());
  EXPECT_EQ(engine.CommandTable().Names("mCAD2").size(), 3u);
  second.reset();
  EXPECT_TRUE(engine.CommandTable().Names().empty());
}

TEST_F(ClassUserCADTest, AFailedRegistrationLeavesNoHalfGroup) {
  // Three names can already be in the table when "_UNDO" clashes. A constructor that throws gets
  // no destructor call for its object, so the names entered so far must be withdrawn on the way
  // out.
  engine.CommandTable().Add("_UNDO", "other");  // the fourth name is taken
  EXPECT_THROW(ClassUserCAD cad(engine), std::invalid_argument);
  EXPECT_TRUE(engine.CommandTable().Names("mCAD").empty());
}

TEST_F(ClassUserCADTest, CommandsWithoutADrawingFinishAtOnce) {
  ClassUserCAD cad(engine);
  ClassUserCAD2 cad2(engine);
  engine::InputDriver driver(engine, &host);
  for (const char* name : {"GasetSakuzu"}) {
    SCOPED_TRACE(name);
    driver.Exec(name);
    EXPECT_EQ(driver.Running(), "");
  }
}

// A command whose callback opens output groups and then fails in the engine.
void FailingProc(engine::EngineApp& engine, engine::EngineCommand&, std::int16_t& state,
                 const engine::EngineInput&) {
  if (state != engine::kStateStart) return;
  engine::EngineDocument* doc = engine.ActiveDocument();
  doc->BeginGroup("Action,1");
  doc->BeginGroup("PArea,1");
  engine::EngineLongList ids;
  // Both groups are still open at this point and nothing after it closes them, so closing falls to
  // the handling of the failure.
  ids.Item(-1);  // an engine call that fails
}

TEST_F(ClassUserCADTest, FailureInACallbackIsReportedFinishesAndClosesItsGroups) {
  engine::EngineDocument& doc = NewDrawing();
  ConnectProc(engine, engine.CommandTable().Add("FAILS", "test"), FailingProc);
  engine::InputDriver driver(engine, &host);
  driver.SetStrict(false);
  EXPECT_EQ(driver.Exec("FAILS"), engine::ExecStatus::kFailed);
  EXPECT_EQ(driver.Running(), "");
  EXPECT_TRUE(doc.OpenGroups().empty());
  ASSERT_EQ(front_end.errors.size(), 1u);
  // A search that starts at position 0 can match only at the front, so this checks the prefix and
  // leaves the rest of the message free.
  EXPECT_EQ(front_end.errors[0].rfind("ｴﾗｰ: ", 0), 0u) << front_end.errors[0];

  engine::EngineElement el;  // later elements are in no output group
  el.Define(0, 0);
  std::int32_t id = doc.AddElement(el, {});
  EXPECT_EQ(doc.GetElementGroupName(id, 0), "");
}

}  // namespace
}  // namespace zelvart
