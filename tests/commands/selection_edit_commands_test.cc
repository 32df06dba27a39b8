// The line colour and type change and the move and copy commands: single picks, window
// selections with added and removed picks, cancels, and the typed offsets of a move.
#include "commands/selection_edit_commands.h"

#include <functional>

#include "edit_command_fixture.h"
#include "host/globals.h"

namespace zelvart::testing {
namespace {

// Tests of SENSYU, which takes the new colour and line type from two globals. Choose fills them
// before the command is started, and a 0 in either leaves that attribute of the picked elements as
// it was.
class SensyuTest : public EditCommandTest {
 protected:
  void Choose(int colour, int line_type) {
    Globals().LineColourChoice = static_cast<std::int16_t>(colour);
    Globals().LineTypeChoice = static_cast<std::int16_t>(line_type);
  }
};

TEST_F(SensyuTest, SinglePickChangesAtOnceKeepingGeometryFontAndUnchosenValues) {
  // Both elements start with colour 7, and the line with type 2. The choice 0/3 therefore gives
  // the line colour 7 and type 3, while 5/0 gives colour 5 and type 2.
  struct Case {
    int colour_choice, type_choice, colour, line_type;
  } cases[] = {{5, 3, 5, 3}, {0, 3, 7, 3}, {5, 0, 5, 2}, {0, 0, 7, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.colour_choice << "/" << c.type_choice);
    engine::EngineElement el;
    el.Define(0, 0, 10, 0);
    const std::int32_t line = Add(el, 7, 2);
    const std::int32_t text = Text(0, 20, "SS400", 3.5, 1.0, 7, 2);
    Choose(c.colour_choice, c.type_choice);
    driver_->Exec("SENSYU");
    EXPECT_EQ(driver_->PromptText(), " 個別選択  {MD1 ` 範囲選択 }\r\n要素を指示");
    driver_->Pick(line);
    // The second pick needs no new Exec: after changing one element the command goes back to
    // asking for the next.
    driver_->Pick(text);
    EXPECT_EQ(Attributes(line).Colour(), c.colour);
    EXPECT_EQ(Attributes(line).LineType(), c.line_type);
    // The text was added with 2 as its last value and must still read 2 when the type choice is 3,
    // so a line type choice must not reach a text's font.
    EXPECT_EQ(Attributes(text).FontIndex(), 2);
    EXPECT_EQ(Attributes(text).Colour(), c.colour);
    // Compares the whole element with the one that was added, so any change to the geometry fails,
    // not only a moved end.
    EXPECT_EQ(Element(line), el);
    EXPECT_EQ(Request(), "要素を指示");
    driver_->Cancel();
    EXPECT_EQ(driver_->Running(), "");
  }
}

TEST_F(SensyuTest, WindowSelectionTogglesPicksAndEnterChangesAllInOneStep) {
  const std::int32_t a = Line(0, 0, 10, 0);
  const std::int32_t b = Line(0, 5, 10, 5);
  const std::int32_t outside = Line(100, 0, 110, 0);
  const std::int32_t stale = Line(200, 0, 210, 0);
  doc_->SetEntySign(stale, 1, true);  // left marked by an earlier command
  Choose(4, 2);
  driver_->Exec("SENSYU");
  driver_->Button(1);
  EXPECT_EQ(driver_->PromptText(), "{MD0 ` 個別選択 } 範囲選択  \r\n点１を指示");
  driver_->Point(-1, -1);
  EXPECT_EQ(Request(), "点２を指示");
  driver_->Point(20, 20);
  EXPECT_EQ(driver_->PromptText(), kAddRemovePrompt);
  ASSERT_NE(driver_->CurrentPrompt().EnterField(), nullptr);  // Enter over the drawing ends it
  EXPECT_EQ(driver_->CurrentPrompt().EnterField()->number, 100);
  EXPECT_TRUE(doc_->GetEntySign(a, 1));
  // The window has to clear marks left from before. Otherwise the stale line, far outside it,
  // would be recoloured with the selection.
  EXPECT_FALSE(doc_->GetEntySign(stale, 1));
  // The window has already marked b, so its three picks run out, in, out and leave it unmarked.
  // The line outside the window is picked once and ends up marked.
  driver_->Pick(b);        // out again
  driver_->Pick(outside);  // in
  driver_->Pick(b);        // in again
  driver_->Pick(b);        // and out
  driver_->Field(100, "");
  for (std::int32_t id : {a, outside}) EXPECT_EQ(Attributes(id).Colour(), 4) << id;
  for (std::int32_t id : {b, stale}) EXPECT_EQ(Attributes(id).Colour(), 1) << id;
  EXPECT_TRUE(doc_->GatherSignedEntys(1).Ids().empty());
  EXPECT_EQ(Request(), "点１を指示");
  // A single undo must restore both lines, which shows that the whole selection was changed in one
  // step.
  doc_->Undo();
  for (std::int32_t id : {a, outside}) EXPECT_EQ(Attributes(id).Colour(), 1) << id;
}

TEST_F(SensyuTest, EscAbandonsAWindowSelectionWithoutChangingIt) {
  const std::int32_t a = Line(0, 0, 10, 0);
  Choose(4, 2);
  driver_->Exec("SENSYU");
  driver_->Button(1);
  driver_->Point(-1, -1);
  driver_->Point(20, 20);
  driver_->Cancel();
  EXPECT_EQ(driver_->Running(), "");
  EXPECT_EQ(Attributes(a).Colour(), 1);
  // The window had marked this line, so a cancel has to remove the mark as well as leave the
  // colour alone.
  EXPECT_FALSE(doc_->GetEntySign(a, 1));
}

TEST_F(SensyuTest, AModeButtonDropsAHalfChosenWindow) {
  const std::int32_t a = Line(0, 0, 10, 0);
  Choose(4, 2);
  driver_->Exec("SENSYU");
  driver_->Button(1);
  driver_->Point(-1, -1);
  driver_->Button(0);
  EXPECT_EQ(driver_->PromptText(), " 個別選択  {MD1 ` 範囲選択 }\r\n要素を指示");
  driver_->Button(1);
  // The first corner given before the mode change must be forgotten. If it were kept, the next
  // point would be taken as the second corner.
  EXPECT_EQ(Request(), "点１を指示");
  driver_->Point(-1, -1);
  driver_->Point(20, 20);
  driver_->Field(100, "");
  EXPECT_EQ(Attributes(a).Colour(), 4);
}

class MoveFreeTest : public EditCommandTest {};

TEST_F(MoveFreeTest, SinglePickMovesOrCopiesByTheClickedVector) {
  for (const bool copy : {false, true}) {
    SCOPED_TRACE(copy ? "copy" : "move");
    const std::int32_t line = Line(0, 0, 10, 0);
    const std::int32_t before = doc_->LiveElementCount();
    driver_->Exec("MOVEFREE");
    EXPECT_EQ(driver_->PromptText(),
              " 個別選択  {MD1 ` 範囲選択 }     移動モード  {MD6 ` 複写モード }\r\n要素を指示");
    if (copy) {
      driver_->Button(6);
      EXPECT_EQ(driver_->PromptText(),
                " 個別選択  {MD1 ` 範囲選択 }    {MD5 ` 移動モード } 複写モード\r\n要素を指示");
    }
    // The pick position is the base of the move: from (5, 0) to the point (25, 30) gives the
    // vector (20, 30), so the line's start goes from (0, 0) to (20, 30).
    driver_->Pick(line, 5, 0);
    EXPECT_TRUE(driver_->DragActive());
    EXPECT_EQ(Request(), "{F15/255D100 ` X = `}   {F15/255D101 ` Y = `}");
    driver_->Cancel();  // ignored while dragging
    EXPECT_EQ(driver_->Step(), 5);
    driver_->Point(25, 30);
    EXPECT_EQ(doc_->LiveElementCount(), before + (copy ? 1 : 0));
    // The element count serves as the id of the newest element, which is the copy. A move keeps
    // the id of the picked line.
    const std::int32_t moved = copy ? doc_->ElementCount() : line;
    EXPECT_DOUBLE_EQ(Element(moved).StartX(), 20);
    EXPECT_DOUBLE_EQ(Element(moved).StartY(), 30);
    if (copy) {
      EXPECT_DOUBLE_EQ(Element(line).StartX(), 0);
    }
    EXPECT_TRUE(doc_->GatherSignedEntys(1).Ids().empty());
    EXPECT_EQ(driver_->Step(), 0);  // asks again in the same modes
    driver_->Cancel();
    doc_->DeleteElement(moved);
    if (copy) doc_->DeleteElement(line);
  }
}

TEST_F(MoveFreeTest, WindowSelectionAsksForABasePointAndTypedOffsetsPersist) {
  const std::int32_t a = Line(0, 0, 10, 0);
  const std::int32_t stale = Line(200, 0, 210, 0);
  doc_->SetEntySign(stale, 1, true);
  driver_->Exec("MOVEFREE");
  driver_->Button(1);
  EXPECT_EQ(driver_->PromptText(),
            "{MD0 ` 個別選択 } 範囲選択     移動モード  {MD6 ` 複写モード }\r\n点１を指示");
  driver_->Point(-1, -1);
  driver_->Point(20, 20);
  ASSERT_NE(driver_->CurrentPrompt().EnterField(), nullptr);
  EXPECT_EQ(driver_->CurrentPrompt().EnterField()->number, 100);
  driver_->Pick(a);  // out, and in again: the prompt shown anew keeps its Enter field
  driver_->Pick(a);
  ASSERT_NE(driver_->CurrentPrompt().EnterField(), nullptr);
  driver_->Field(100, "");
  EXPECT_EQ(driver_->PromptText(), "基準点を指示");
  driver_->Point(0, 0);
  // Field 100 has two roles: during the selection it is the Enter field that ends it, and during
  // the drag it is the X offset. Field 101 is the Y offset.
  driver_->Field(100, "10");
  EXPECT_DOUBLE_EQ(Element(a).StartX(), 0);  // waits for the other offset
  driver_->Field(101, "0");
  EXPECT_DOUBLE_EQ(Element(a).StartX(), 10);
  EXPECT_DOUBLE_EQ(Element(stale).StartX(), 200);
  // The same command object: the X field shows 10, and Y alone moves at once.
  driver_->Point(-1, -1);
  // The line now runs from x 10 to 20, so this window reaches to 30 to enclose it.
  driver_->Point(30, 20);
  driver_->Field(100, "");
  driver_->Point(0, 0);
  EXPECT_EQ(Request(), "{F15/255D100 ` X = `10}   {F15/255D101 ` Y = `0}");
  // The kept X of 10 is applied together with the typed Y: the start goes from (10, 0) to (20, 5).
  driver_->Field(101, "5");
  EXPECT_DOUBLE_EQ(Element(a).StartX(), 20);
  EXPECT_DOUBLE_EQ(Element(a).StartY(), 5);
}

TEST_F(MoveFreeTest, ACancelBeforeTheDragFinishesWithoutMoving) {
  const std::int32_t a = Line(0, 0, 10, 0);
  const auto to_pick = [this] { driver_->Exec("MOVEFREE"); };
  // Goes as far as the base point prompt, where the window's marks are set but no drag has begun.
  const auto to_base = [this] {
    driver_->Exec("MOVEFREE");
    driver_->Button(1);
    driver_->Point(-1, -1);
    driver_->Point(20, 20);
    driver_->Field(100, "");
  };
  // The two lambdas have different types, so each is wrapped in std::function to give the braced
  // list one element type.
  for (const auto& reach : {std::function<void()>(to_pick), std::function<void()>(to_base)}) {
    reach();
    driver_->Cancel();
    EXPECT_EQ(driver_->Running(), "");
    EXPECT_DOUBLE_EQ(Element(a).StartX(), 0);
    EXPECT_TRUE(doc_->GatherSignedEntys(1).Ids().empty());
  }
}

TEST_F(EditCommandTest, EveryEditCommandFinishesWithoutADrawing) {
  engine_.CloseDocument(doc_, false);
  for (const char* name : {"SENSYU", "MOVEFREE", "SINSYUKU", "MojiInput", "MojiSizeEdit",
                           "CurveBunkai", "KYORI", "KAKUDO", "YousoInfo"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(driver_->Exec(name), engine::ExecStatus::kOk);
    // No cancel is sent: without a drawing each command must end by itself, still reporting kOk,
    // and not stay waiting for input.
    EXPECT_EQ(driver_->Running(), "");
  }
}

}  // namespace
}  // namespace zelvart::testing
