// Input arming: modes and pick filters, picks and snapping, buttons and entry fields, rubber
// bands, rubber box / line and drag previews.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/constants.h"
#include "engine/document.h"
#include "probe_command.h"
#include "support/user_texts.h"

namespace zelvart::engine::testing {
namespace {

// Drives the engine's input handling against a small drawing that holds a point, a line, an arc,
// an ellipse, a spline and a text. A test arms an input through a command, sends points, picks,
// clicks, buttons or field values, and compares the returned status with what the command's
// handler logged in inputs_ and values_. Previews are checked through the temporary elements and
// shapes the driver reports, which have to vanish on CancelInput and leave the drawing alone. The
// literal positions in the tests refer to the coordinates set up here, so moving an element
// changes the expected hits.
class InputTest : public EngineFixture {
 protected:
  // The elements lie side by side along y = 0 with gaps between them, so a position near one is
  // not also near its neighbour.
  void SetUp() override {
    auto doc = std::make_unique<EngineDocument>("plan.zrw");
    EngineElement el;
    EngineAttributes attrs(0, 1, 1, 1);
    el.Define(0.0, 0.0);
    point_ = doc->AddElement(el, attrs);
    el.Define(100.0, 0.0, 200.0, 0.0);
    line_ = doc->AddElement(el, attrs);
    el.Define(300.0, 0.0, 20.0, 0.0, kPi);
    arc_ = doc->AddElement(el, attrs);
    el.Define(500.0, 0.0, 40.0, 20.0, 0.0, 0.0, 2 * kPi);
    ellipse_ = doc->AddElement(el, attrs);
    EngineSplineData spline;
    spline.degree = 2;
    spline.control_points = {{600, 0}, {650, 50}, {700, 0}};
    el.DefineSpline(spline);
    spline_ = doc->AddElement(el, attrs);
    EngineTextAttributes ta;
    ta.SetX(800);
    ta.SetY(0);
    ta.SetHeight(10);
    ta.SetWidth(1);
    el.Define(ta, "ABC", 1);
    text_ = doc->AddElement(el, attrs);
    doc->CommitEdit();
    // The rubber band test expects IsModified() to be false after a preview, so the additions
    // above must not count as changes.
    doc->SetModified(false);  // as if just opened
    // Ownership of the document goes to the application; doc_ is a plain pointer into it for the
    // tests to use.
    doc_ = &app_.AddDocument(std::move(doc));
    app_.ViewControl().transform().Set(400, 0, 1.0);  // 1 pixel per unit
  }

  // A command that arms (mode, filter) with `prompt` and logs every input it gets.
  void AddArmed(std::int32_t mode, std::int32_t filter, std::string prompt = "要素を指示") {
    // Dropping the earlier registration lets one test arm again and again with another mode,
    // filter or prompt. The log of inputs starts empty each time, but values_ is not cleared, so
    // tests read only its last entry.
    app_.CommandTable().Remove("mTest");
    inputs_.clear();
    EngineCommand& cmd = app_.CommandTable().Add("ARM", "mTest");
    // Mode, filter and prompt are captured by value because the handler still runs after this
    // helper has returned.
    cmd.OnProc([this, mode, filter, prompt](std::int16_t& state, const EngineInput& in) {
      // The start call only arms the input and moves on to state 0. Later calls log and never set
      // a finishing state, so the command keeps waiting and a test can send several inputs in a
      // row.
      if (state == kStateStart) {
        app_.CancelInput();
        app_.SetPrompt(prompt);
        app_.SetInputMode(mode, in.Document(), filter);
        state = 0;
        return;
      }
      inputs_.push_back(in.data());
      // The text of field 100 is read at the moment of the input, which shows what a command would
      // see from inside its handler.
      values_.push_back(app_.GetPromptValue(100));
    });
    drv_.Exec("ARM");
  }

  EngineDocument* doc_ = nullptr;
  std::int32_t point_ = 0, line_ = 0, arc_ = 0, ellipse_ = 0, spline_ = 0, text_ = 0;
  std::vector<EngineInput::Data> inputs_;
  std::vector<std::string> values_;
};

TEST_F(InputTest, ModesAndFiltersDecideWhatIsAccepted) {
  enum Action { kPoint, kPick, kClickLeft, kClickOther };
  struct Case {
    std::int32_t mode;
    std::int32_t filter;
    Action action;
    // Only the kPick rows use the index; rows with other actions carry 0 as a filler.
    int id_index;  // into {point, line, arc, ellipse, spline, text}
    InputStatus expected;
  };
  const InputStatus ok = InputStatus::kDelivered, no = InputStatus::kRefused;
  const Case cases[] = {
      {kModeFreePoint, 0, kPoint, 0, ok},
      {kModeFreePoint, 0, kPick, 1, no},
      {kModePlainPoint, 0, kClickLeft, 0, no},
      {kModeElementPick, kFilterLines, kPoint, 0, no},
      {kModeElementPick, kFilterLines, kPick, 1, ok},
      {kModeElementPick, kFilterLines, kPick, 2, no},
      {kModeElementPick, kFilterKinds2To5, kPick, 0, no},
      {kModeElementPick, kFilterKinds2To5, kPick, 4, ok},
      {kModeElementPick, kFilterKinds2To5, kPick, 5, no},
      {kModePickOrPoint, kFilterPoints, kPick, 0, ok},
      {kModePickOrPoint, kFilterPoints, kPick, 1, no},
      {kModePickOrPoint, kFilterPoints, kPoint, 0, ok},
      // The curve split arms filter 111 to pick splines and ellipses.
      {kModePickOrPoint, kFilterAnyElement, kPick, 4, ok},
      {kModePickOrPoint, kFilterAnyElement, kPick, 3, ok},
      {kModePickOrPoint, kFilterAnyElement, kPick, 5, ok},
      {kModeElementPick, kFilterAll, kPick, 5, ok},
      {kModeMouseClick, 0, kClickLeft, 0, ok},
      {kModeMouseClick, 0, kClickOther, 0, no},
      {kModeMouseClick, 0, kPoint, 0, no},
  };
  // Many rows expect a refusal, and the test wants it back as a status to compare.
  drv_.SetStrict(false);
  // The order has to match the one named at id_index, since the rows pick their element by
  // position.
  const std::int32_t ids[] = {point_, line_, arc_, ellipse_, spline_, text_};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " filter " << c.filter << " action "
                                      << c.action << " element " << c.id_index);
    // Arming afresh for each row empties inputs_, so the count below is 0 or 1 for this row alone.
    AddArmed(c.mode, c.filter);
    InputStatus got = no;
    switch (c.action) {
      case kPoint:
        got = drv_.Point(1, 2);
        break;
      case kPick:
        got = drv_.Pick(ids[c.id_index]);
        break;
      case kClickLeft:
        got = drv_.Click(1, 3, 4);
        break;
      case kClickOther:
        got = drv_.Click(3, 3, 4);
        break;
    }
    EXPECT_EQ(got, c.expected);
    // Status and log must agree: a refused input must never reach the command's handler.
    EXPECT_EQ(inputs_.size(), c.expected == ok ? 1u : 0u);
  }
  // A dead id is refused.
  AddArmed(kModeElementPick, kFilterAll);
  // With the filter for all elements armed, the filter cannot be the cause of the refusal; only
  // the id can.
  EXPECT_EQ(drv_.Pick(999, 0, 0), InputStatus::kRefused);
  EXPECT_TRUE(inputs_.empty());
}

// A position a reader of the saved drawing would skip is not taken: the input waits on, and the
// refusal says why in the user's words (the window's status line shows it).
TEST_F(InputTest, PositionsOutsideTheCoordinateRangeAreRefusedAndTheInputWaitsOn) {
  enum Action { kPoint, kPick, kPickAt, kClick };
  // The limit itself still counts as inside: 1e15 and -1e15 are taken, -1.5e15 is not. Either
  // coordinate alone is enough to refuse, and a pick with a live id is refused too when its
  // position is out of range, as in the row (150, 2e15).
  const struct {
    Action action;
    double x, y;
    bool taken;
  } cases[] = {
      {kPoint, 1e15, -1e15, true}, {kPoint, 2e15, 0, false},  {kPoint, 0, -1.5e15, false},
      {kPoint, 1e308, 0, false},   {kPickAt, 2e15, 0, false}, {kPick, 150, 2e15, false},
      {kClick, -1e15, 1e15, true}, {kClick, 0, 3e15, false},
  };
  drv_.SetStrict(false);
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.action << " at " << c.x << ", " << c.y);
    // Clicks need their own mode. The other actions share the mode that takes both picks and
    // points, so a refusal comes from the position and not from the mode.
    AddArmed(c.action == kClick ? kModeMouseClick : kModePickOrPoint, kFilterAll);
    // Sends the row's action at a given position. It is called twice without arming in between:
    // first with the row's position, then with one in range, to prove that the refusal left the
    // input armed.
    const auto send = [&](double x, double y) {
      switch (c.action) {
        case kPoint:
          return drv_.Point(x, y);
        case kPick:
          return drv_.Pick(line_, x, y);
        case kPickAt:
          return drv_.PickAt(x, y);
        default:
          return drv_.Click(1, x, y);
      }
    };
    EXPECT_EQ(send(c.x, c.y), c.taken ? InputStatus::kDelivered : InputStatus::kRefused);
    EXPECT_EQ(inputs_.size(), c.taken ? 1u : 0u);
    if (c.taken) continue;
    EXPECT_EQ(app_.last_refusal(), "指示した点が座標の範囲(±1E+15)の外です!!");
    // The position (150, 0) lies on the fixture's line, so it suits each action, including the hit
    // test of kPickAt.
    EXPECT_EQ(send(150, 0), InputStatus::kDelivered);  // still asked for
    // One entry, not two: the refused attempt left no trace in the log.
    EXPECT_EQ(inputs_.size(), 1u);
  }
}

TEST_F(InputTest, PickFillsTheInputAndSnapsToElementPoints) {
  AddArmed(kModePickOrPoint, kFilterAll);
  drv_.Pick(line_, 103, 2);  // within the aperture of the start point
  drv_.Pick(line_, 150, 3);  // no element point near: the foot on the line
  ASSERT_EQ(inputs_.size(), 2u);
  const auto& a = inputs_[0];
  EXPECT_EQ(a.event_code, kEventPick);
  EXPECT_EQ(a.picked_id, line_);
  EXPECT_EQ(a.picked_kind, kKindLine);
  // The input keeps two positions apart: x and picked_element hold the cursor, 103, while
  // picked_point holds the snapped start point, (100, 0).
  EXPECT_DOUBLE_EQ(a.x, 103);
  EXPECT_EQ(a.picked_point, EnginePoint(100, 0));
  EXPECT_DOUBLE_EQ(a.picked_element.X(), 103);
  EXPECT_EQ(a.snap_element.Kind(), kKindLine);
  EXPECT_EQ(a.document, doc_);
  EXPECT_EQ(a.view, &app_.ViewControl());
  // Screen position from the view: centre (400, 0) is mid-window.
  const ViewTransform& v = app_.ViewControl().transform();
  // At one pixel per unit, x = 103 lies 103 - 400 = -297 pixels from the centre. Screen y grows
  // downwards, so y = 2 lies 2 pixels above the middle.
  EXPECT_EQ(a.screen_x, v.width() / 2 - 297);
  EXPECT_EQ(a.screen_y, v.height() / 2 - 2);
  EXPECT_EQ(inputs_[1].picked_point, EnginePoint(150, 0));

  // PickAt: hit test with the filter, else a free point when points are armed.
  inputs_.clear();
  // The distance from the arc's centre (300, 0) is about 19.03 and the radius is 20, so the cursor
  // is about one unit off the curve.
  drv_.PickAt(301, 19);  // near the arc's top
  drv_.PickAt(50, 300);  // nothing there
  ASSERT_EQ(inputs_.size(), 2u);
  EXPECT_EQ(inputs_[0].picked_id, arc_);
  EXPECT_EQ(inputs_[1].event_code, kEventPoint);
  EXPECT_EQ(inputs_[1].picked_point, EnginePoint(50, 300));
  AddArmed(kModeElementPick, kFilterLines);
  // The pick on the arc is now meant to be refused. In this mode there is no fall back to a free
  // point either, unlike the pick at (50, 300) above.
  drv_.SetStrict(false);
  EXPECT_EQ(drv_.PickAt(301, 19), InputStatus::kRefused);  // only lines are pickable
  EXPECT_EQ(drv_.PickAt(150, 1), InputStatus::kDelivered);
  EXPECT_EQ(inputs_.back().picked_id, line_);
}

// A pick finds the element the drawing's places hold where it lies now: of two at the same
// distance the later one, a long line near its middle, an element moved there or away, undone.
TEST_F(InputTest, HitTestFollowsEditsAndKeepsItsTieRule) {
  const EngineAttributes attrs(0, 1, 1, 1);
  EngineElement el;
  el.Define(0.0, 1000.0, 100.0, 1000.0);
  // Both elements get the same geometry, so each position is equally far from them and only the
  // tie rule decides.
  const std::int32_t first = doc_->AddElement(el, attrs);
  const std::int32_t twin = doc_->AddElement(el, attrs);
  // Two million units long: a hit at x = 5e5 is far from both ends and from the middle, so a
  // search by end points or by a small neighbourhood would miss it.
  el.Define(-1e6, 2000.0, 1e6, 2000.0);
  const std::int32_t rule = doc_->AddElement(el, attrs);
  // Closes the additions as one step, so that the Undo further down takes back the later edits but
  // not these elements.
  doc_->CommitEdit();
  struct Case {
    double x, y;
    std::int32_t want;
  };
  // Runs a set of positions against the current state of the drawing; a wanted id of 0 means that
  // nothing is hit.
  auto expect = [&](const char* when, std::vector<Case> cases) {
    for (const Case& c : cases) {
      EXPECT_EQ(app_.HitTest(*doc_, c.x, c.y, kFilterAll), c.want)
          << when << " " << c.x << "," << c.y;
    }
  };
  expect("added", {{50, 1001, twin},
                   {5e5, 2001, rule},
                   {-999999, 1999, rule},
                   {50, 1100, 0},
                   {301, 19, arc_},
                   {800, 3, text_}});
  // The later twin moves away, so the position (50, 1001), which it used to win, must now give the
  // first element.
  el.Define(5e5, 1000.0, 5e5 + 100, 1000.0);
  ASSERT_TRUE(doc_->ReplaceGeometry(twin, el));
  el.Define(400.0, 1100.0, 500.0, 1100.0);
  // The arc's id stays while its geometry becomes a line elsewhere, so the old place has to be
  // forgotten and the new one found under the same id.
  ASSERT_TRUE(doc_->ReplaceElement(arc_, el, attrs));
  expect("moved", {{50, 1001, first}, {5e5 + 50, 1001, twin}, {301, 19, 0}, {450, 1101, arc_}});
  ASSERT_TRUE(doc_->DeleteElement(first));
  expect("deleted", {{50, 1001, 0}});
  // No commit came between the two replacements and the deletion, so one Undo reverts all three:
  // the twin wins at (50, 1001) again and the arc is back at its old place.
  doc_->Undo();
  expect("undone", {{50, 1001, twin}, {5e5 + 50, 1001, 0}, {301, 19, arc_}, {450, 1101, 0}});
  // One Redo repeats the three edits together, including the deletion that leaves (50, 1001)
  // empty.
  doc_->Redo();
  expect("redone", {{50, 1001, 0}, {5e5 + 50, 1001, twin}, {450, 1101, arc_}});
}

// A dimension is picked near what it shows, not anywhere in its box: a long diagonal one with
// a line, an arc, a text and a filled arrowhead; a pick on it snaps to the points of its parts.
TEST_F(InputTest, ADimensionIsPickedNearItsPartsAndSnapsToThem) {
  EngineDimensionData d;
  d.text = "1414";
  d.text_point = {540, 2445};
  d.parts.resize(4);
  // Runs at 45 degrees, so the box around it is mostly empty. Its length is about 1414, which is
  // the text shown.
  d.parts[0].Define(0.0, 2000.0, 1000.0, 3000.0);    // dimension line
  d.parts[1].Define(0.0, 2000.0, 100.0, -0.5, 0.8);  // arc of radius 100
  d.parts[2].Define(20.0, 2300.0);                   // a defining point
  EngineTextAttributes ta;
  ta.SetX(520);
  ta.SetY(2440);
  ta.SetHeight(10);
  ta.SetWidth(1);
  d.parts[3].Define(ta, "1414", 1);
  d.solids = {{{{{950, 2050}, {990, 2050}, {990, 2090}, {950, 2090}}}}};
  EngineElement el;
  // Asserted, because the hits and snaps below mean nothing if the dimension was not built.
  ASSERT_TRUE(el.DefineDimension(d));
  const std::int32_t dim = doc_->AddElement(el, EngineAttributes(0, 1, 1, 1));
  doc_->CommitEdit();
  // Taken from the part itself, since the start lies at the angle -0.5 and has no round
  // coordinates: about (87.8, 1952.1).
  const Vec2 arc_start = d.parts[1].StartPoint();
  struct Case {
    const char* where;
    double x, y;
    bool picked;
  };
  // The misses are far from the diagonal: (800, 2300) is about 354 units away and (700, 1990)
  // about 502. The hit at (600, 2602) is about 1.4 units away. The position in the arrowhead is 20
  // units from each of its edges, so it tests the filled area and not the outline.
  const Case cases[] = {
      {"inside the box, far from every part", 800, 2300, false},
      {"inside the box, near its lower edge", 700, 1990, false},
      {"beside the dimension line", 600, 2602, true},
      {"beside the arc", arc_start.x + 2, arc_start.y - 1, true},
      {"on the text", 530, 2445, true},
      {"inside the arrowhead", 970, 2070, true},
      {"beside a defining point", 22, 2301, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(app_.HitTest(*doc_, c.x, c.y, kFilterAll), c.picked ? dim : 0) << c.where;
  }

  struct Snap {
    const char* what;
    double x, y;
    Vec2 taken;
  };
  // The text row snaps to the dimension's own text_point, (540, 2445), and not to the origin of
  // the text part, (520, 2440).
  const Snap snaps[] = {
      {"the dimension line's end", 998, 2997, {1000, 3000}},
      {"the dimension line's middle", 501, 2503, {500, 2500}},
      {"the arc's start", arc_start.x + 2, arc_start.y - 1, arc_start},
      {"the text point", 541, 2447, {540, 2445}},
  };
  AddArmed(kModeElementPick, kFilterAll);
  for (const Snap& s : snaps) {
    SCOPED_TRACE(s.what);
    // The input is armed once before the loop and stays armed, so the log grows and the newest
    // entry belongs to this position.
    ASSERT_EQ(drv_.PickAt(s.x, s.y), InputStatus::kDelivered);
    EXPECT_EQ(inputs_.back().picked_id, dim);
    EXPECT_NEAR(inputs_.back().picked_point.X(), s.taken.x, 1e-9);
    EXPECT_NEAR(inputs_.back().picked_point.Y(), s.taken.y, 1e-9);
  }
}

TEST_F(InputTest, ButtonsAndFields) {
  AddArmed(kModePickOrPoint, kFilterPoints,
           "移動位置を指示\r\n{F15/255D100 ` X = `0}   {F15/255D101 ` Y = `7}  {MD1 ` 終了 }");
  // The number after D names the field and the text after the last backquote is its first value. F
  // marks a field for numbers and S one for text; the number after the slash limits the length.
  EXPECT_EQ(app_.GetPromptValue(100), "0");
  EXPECT_EQ(app_.GetPromptValue(101), "7");
  // A field that the prompt does not have reads as empty text.
  EXPECT_EQ(app_.GetPromptValue(102), "");

  // Strict: a button the prompt does not show is a fault of the test.
  EXPECT_THROW(drv_.Button(2), InputDriverError);
  // A button arrives with its own number as event code, while a field arrives with its field
  // number, as with 100 below.
  EXPECT_EQ(drv_.Button(1), InputStatus::kDelivered);
  EXPECT_EQ(inputs_.back().event_code, 1);

  EXPECT_EQ(drv_.Field(100, " 12.5 "), InputStatus::kDelivered);
  EXPECT_EQ(inputs_.back().event_code, 100);
  EXPECT_DOUBLE_EQ(inputs_.back().picked_value, 12.5);
  // Blanks around a number do not stop it from being read, yet the stored text keeps them.
  EXPECT_EQ(values_.back(), " 12.5 ");

  drv_.SetStrict(false);
  std::size_t before = inputs_.size();
  // The whole text has to be a number: "12x" is not cut down to 12, a comma is no decimal sign,
  // and empty text does not count as 0. The full-width forms fail for the same reasons.
  for (const char* bad : {"abc", "", "1,5", "12x", "１，５", "１２ｘ"}) {
    EXPECT_EQ(drv_.Field(100, bad), InputStatus::kRefused) << bad;
  }
  EXPECT_EQ(drv_.Field(102, "1"), InputStatus::kRefused);  // not on the prompt
  EXPECT_EQ(inputs_.size(), before);
  EXPECT_EQ(app_.GetPromptValue(100), " 12.5 ");  // the field keeps its value
  EXPECT_EQ(drv_.Running(), "ARM");

  // Full-width digits and signs, as a Japanese keyboard gives them, count as their ASCII forms.
  const struct {
    const char* typed;
    double value;
    // What a number field stores: wide digits and signs are turned into ASCII, and blanks stay
    // where they were typed.
    const char* kept;
  } wide[] = {{"１２３", 123, "123"}, {"－１２．５", -12.5, "-12.5"}, {" ＋7 ", 7, " +7 "}};
  for (const auto& w : wide) {
    SCOPED_TRACE(w.typed);
    ASSERT_EQ(drv_.Field(100, w.typed), InputStatus::kDelivered);
    EXPECT_DOUBLE_EQ(inputs_.back().picked_value, w.value);
    EXPECT_EQ(values_.back(), w.kept);
  }

  // Text fields take any text (within their length); PickedValue is the number when numeric.
  AddArmed(kModeElementPick, kFilterAll, "追加、削除要素を指示  END→Hit Enter key {S1/10D100 `}");
  EXPECT_EQ(drv_.Field(100, "ｴﾝﾄﾞ"), InputStatus::kDelivered);
  EXPECT_EQ(values_.back(), "ｴﾝﾄﾞ");
  // Text that is no number is still delivered, with 0 as its value. A command that must tell it
  // from a typed 0 has to look at the text.
  EXPECT_DOUBLE_EQ(inputs_.back().picked_value, 0);
  EXPECT_EQ(drv_.Field(100, "１２"), InputStatus::kDelivered);
  EXPECT_EQ(values_.back(), "１２");  // as typed
  // Eleven characters, one more than the field's limit of 10.
  EXPECT_EQ(drv_.Field(100, "12345678901"), InputStatus::kRefused);

  // A prompt with broken markup is shown as plain text: no button to press.
  AddArmed(kModePlainPoint, 0, "{MD1 ` 終了 ");
  // The closing brace is missing, so the whole text is shown as it stands.
  EXPECT_EQ(drv_.CurrentPrompt().PlainText(), "{MD1 ` 終了 ");
  // Strict mode is needed again, because there a button that is not on the prompt throws.
  drv_.SetStrict(true);
  EXPECT_THROW(drv_.Button(1), InputDriverError);
}

// Every refusal says why in Japanese: the window shows it on its status line.
TEST_F(InputTest, RefusalsSayWhyInJapanese) {
  struct Case {
    const char* what;
    std::int32_t mode;
    std::function<InputStatus()> send;
  };
  // The prompt offers a number field, a text field of up to 10 characters and button 1, so that
  // each row below goes wrong in just the one way it names.
  const std::string prompt = "移動位置を指示 {F5/255D100 ` X = `0} {S3/10D101 `} {MD1 ` 終了 }";
  const double nan = std::nan("");
  // The rows call the application directly instead of going through the driver. The lambdas
  // capture by reference and run only while this test's locals are alive.
  const Case cases[] = {
      {"a pick where nothing lies", kModeElementPick, [&] { return app_.SendPickAt(50, 300); }},
      {"a point while picks are armed", kModeElementPick, [&] { return app_.SendPoint(1, 2); }},
      {"a point that is not finite", kModeFreePoint, [&] { return app_.SendPoint(nan, 2); }},
      {"a pick while points are armed", kModePlainPoint,
       [&] { return app_.SendPick(line_, 150, 0); }},
      {"a pick of a dead element", kModeElementPick, [&] { return app_.SendPick(999, 0, 0); }},
      {"a pick of a kind not armed", kModeElementPick, [&] { return app_.SendPick(line_, 1, 0); }},
      {"a pick at no finite point", kModeElementPick,
       [&] { return app_.SendPick(point_, nan, 0); }},
      {"a button beyond 9", kModeElementPick, [&] { return app_.SendButton(12, false); }},
      {"a button the prompt lacks", kModeElementPick, [&] { return app_.SendButton(2, true); }},
      {"a field the prompt lacks", kModeElementPick, [&] { return app_.SendField(7, "1"); }},
      {"a value too long", kModeElementPick, [&] { return app_.SendField(101, "12345678901"); }},
      {"a value that is no number", kModeElementPick, [&] { return app_.SendField(100, "ｘ"); }},
      {"a click while none is armed", kModeElementPick, [&] { return app_.SendClick(1, 0, 0); }},
      {"a click of a third button", kModeMouseClick, [&] { return app_.SendClick(3, 0, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One row needs a live element that the filter rejects, so it alone arms points only and then
    // picks the line. The name is compared as a std::string because two char pointers would
    // compare addresses.
    AddArmed(c.mode,
             c.what == std::string("a pick of a kind not armed") ? kFilterPoints : kFilterAll,
             prompt);
    // Asserted first, so that the reason read next belongs to this row's refusal.
    ASSERT_EQ(c.send(), InputStatus::kRefused);
    EXPECT_TRUE(zelvart::testing::ReadsAsJapanese(app_.last_refusal())) << app_.last_refusal();
  }
}

// A rubber band that follows the cursor with a small cross and counts its calls.
struct Cross {
  std::shared_ptr<EngineRubberBand> rb = std::make_shared<EngineRubberBand>();
  int updates = 0;
  int draws = 0;
  bool accept = true;
  // Optional hook that runs inside each update, before the new position is stored; tests use it to
  // run a command or to throw.
  std::function<void()> in_update;

  // Both callbacks capture this, so a Cross must stay at its address and outlive the running band.
  // The update stores the cursor in the band's arguments and the draw reads it from there; nothing
  // else passes between them.
  Cross() {
    rb->OnUpdate([this](EngineDocument*, double x, double y, double, bool& ok) {
      ++updates;
      // Stays false if the hook throws, so a failed update never reads as accepted.
      ok = false;
      if (in_update) in_update();
      rb->Args().SetItem("x", x);
      rb->Args().SetItem("y", y);
      ok = accept;
    });
    rb->OnDraw([this](EngineDocument* doc, EngineDrawEnv& env) {
      ++draws;
      double x = rb->Args().ItemDouble("x"), y = rb->Args().ItemDouble("y");
      EngineElement el;
      EngineAttributes attrs(0, 3, 1, 1);
      // The horizontal stroke is drawn first and the vertical one second. Tests rely on this order
      // when they index the temporary elements.
      el.Define(x - 5, y, x + 5, y);
      doc->DrawTemp(env, attrs, el);
      el.Define(x, y - 5, x, y + 5);
      doc->DrawTemp(env, attrs, el);
    });
  }
};

TEST_F(InputTest, RubberBandRunsUntilTheNextCancelInput) {
  Cross cross;
  // Gives the band a cursor position before it starts, which its first drawing uses.
  drv_.Move(10, 20);
  probe_.Add("RB", {{kStateStart,
                     [&](std::int16_t& state, const EngineInput& in) {
                       app_.CancelInput();
                       app_.SetPrompt("作図基準点を指示");
                       app_.SetInputMode(kModeFreePoint, nullptr, 0);
                       app_.StartRubberBand(in.Document(), 1, cross.rb);
                       state = 10;
                     }},
                    {10, [&](std::int16_t& state, const EngineInput& in) {
                       if (in.EventCode() == kEventPoint) {
                         app_.CancelInput();
                         state = kStateFinish;
                       }
                     }}});
  std::int32_t count = doc_->ElementCount();
  drv_.Exec("RB");
  // Drawn once at the start, at the last cursor position.
  EXPECT_EQ(cross.updates, 1);
  EXPECT_EQ(cross.draws, 1);
  ASSERT_EQ(drv_.TempElements().size(), 2u);
  // The horizontal stroke starts 5 to the left of the cursor at (10, 20).
  EXPECT_DOUBLE_EQ(drv_.TempElements()[0].element.StartX(), 5);
  EXPECT_DOUBLE_EQ(drv_.TempElements()[0].element.StartY(), 20);

  drv_.Move(100, 50);
  EXPECT_EQ(cross.draws, 2);
  EXPECT_DOUBLE_EQ(drv_.TempElements()[1].element.EndY(), 55);
  EXPECT_EQ(drv_.TempElements()[1].attrs.Colour(), 3);
  // A refused update draws nothing new.
  cross.accept = false;
  drv_.Move(200, 50);
  // The update was called and counted, but its refusal kept the draw from following.
  EXPECT_EQ(cross.updates, 3);
  EXPECT_EQ(cross.draws, 2);
  cross.accept = true;

  // The drawing never sees the temporary elements.
  EXPECT_EQ(doc_->ElementCount(), count);
  EXPECT_FALSE(doc_->IsModified());

  // The point reaches state 10, whose handler calls CancelInput; that call is what ends the band.
  drv_.Point(1, 1);
  EXPECT_FALSE(drv_.RubberBandActive());
  EXPECT_TRUE(drv_.TempElements().empty());
  EXPECT_EQ(fe_.last_temp_count, 0u);
  drv_.Move(5, 5);
  // Still 3: the move after the cancel no longer reaches the band.
  EXPECT_EQ(cross.updates, 3);
}

// A preview that only translates is drawn once; a move shows it where the cursor went, a
// refused update leaves it, and the next start draws it afresh.
TEST_F(InputTest, TranslatingRubberBandIsDrawnOnceAndShifted) {
  Cross cross;
  cross.rb->SetTranslatesOnly(true);
  drv_.Move(10, 20);
  probe_.Add("RB", {{kStateStart,
                     [&](std::int16_t& state, const EngineInput& in) {
                       app_.CancelInput();
                       app_.SetInputMode(kModeFreePoint, nullptr, 0);
                       app_.StartRubberBand(in.Document(), 1, cross.rb);
                       state = 10;
                     }},
                    {10, [&](std::int16_t& state, const EngineInput&) {
                       app_.CancelInput();
                       state = kStateFinish;
                     }}});
  drv_.Exec("RB");
  // Taken after the start, so that only the moves count in the comparison below.
  const int updates = fe_.temp_updates;
  drv_.Move(100, 50);
  drv_.Move(-40, 75);
  // One update at the start and one for each of the two moves, but a single draw.
  EXPECT_EQ(cross.updates, 3);
  EXPECT_EQ(cross.draws, 1);
  EXPECT_EQ(fe_.temp_updates, updates + 2) << "each move reaches the front end";
  ASSERT_EQ(drv_.TempElements().size(), 2u);
  // The strokes were drawn for (10, 20) and shifted by (-50, 55) to the cursor at (-40, 75): 5 -
  // 50 = -45 and 20 + 55 = 75. The tolerance allows for rounding in the shift.
  EXPECT_NEAR(drv_.TempElements()[0].element.StartX(), -45, 1e-9);
  EXPECT_NEAR(drv_.TempElements()[0].element.StartY(), 75, 1e-9);
  EXPECT_NEAR(drv_.TempElements()[1].element.EndX(), -40, 1e-9);
  EXPECT_NEAR(drv_.TempElements()[1].element.EndY(), 80, 1e-9);
  cross.accept = false;
  drv_.Move(500, 500);
  EXPECT_NEAR(drv_.TempElements()[0].element.StartX(), -45, 1e-9);
  cross.accept = true;

  drv_.Point(0, 0);
  EXPECT_TRUE(drv_.TempElements().empty());
  // No band is running here; the move only sets the cursor from which the next start draws, so its
  // first stroke begins at 7 - 5 = 2.
  drv_.Move(7, 8);
  drv_.Exec("RB");
  EXPECT_EQ(cross.draws, 2);
  EXPECT_DOUBLE_EQ(drv_.TempElements()[0].element.StartX(), 2);
  EXPECT_DOUBLE_EQ(drv_.TempElements()[0].element.StartY(), 8);
}

TEST_F(InputTest, RubberBandCallbacksMayRunCommandsAndFailSafely) {
  Cross cross;
  // Cancels its own input on purpose: run from inside an update, that must not end the input or
  // the preview of the command around it.
  probe_.Add("STOP", {{kStateStart, [&](std::int16_t& state, const EngineInput&) {
                         app_.CancelInput();
                         state = kStateFinish;
                       }}});
  // Never finishes, so it is still the running command when its preview calls STOP or fails.
  probe_.Add("RB", {{kStateStart, [&](std::int16_t& state, const EngineInput& in) {
                       app_.SetInputMode(kModeFreePoint, nullptr, 0);
                       app_.StartRubberBand(in.Document(), 1, cross.rb);
                       state = 0;
                     }}});
  drv_.Exec("RB");
  // A nested command from Update runs and leaves the caller and its preview alone.
  cross.in_update = [&] { EXPECT_EQ(app_.ExecCommand("STOP"), ExecStatus::kOk); };
  // The hook was set after the start, so this move is the first update that runs it.
  drv_.Move(1, 1);
  EXPECT_EQ(drv_.Running(), "RB");
  EXPECT_TRUE(drv_.RubberBandActive());
  EXPECT_EQ(drv_.TempElements().size(), 2u);

  // A failing Update stops the preview, reports it and keeps the command.
  cross.in_update = [] { throw std::runtime_error("preview broke"); };
  // The exception must not escape from the move; it ends up as one entry in the front end's error
  // list.
  drv_.Move(2, 2);
  EXPECT_FALSE(drv_.RubberBandActive());
  EXPECT_TRUE(drv_.TempElements().empty());
  ASSERT_EQ(fe_.errors.size(), 1u);
  EXPECT_NE(fe_.errors[0].find("preview broke"), std::string::npos);
  EXPECT_EQ(drv_.Running(), "RB");
}

TEST_F(InputTest, RubberBoxLineAndDrag) {
  drv_.Move(10, 10);
  app_.StartRubberBox(doc_, 1, EnginePoint(0, 0));
  EXPECT_EQ(drv_.Temp().shape.kind, RubberShape::Kind::kBox);
  EXPECT_EQ(drv_.Temp().shape.style, 1);
  drv_.Move(30, 40);
  // The corner given at the start stays fixed, and the other one follows the cursor.
  EXPECT_EQ(drv_.Temp().shape.to, (Vec2{30, 40}));
  app_.CancelInput();
  EXPECT_EQ(drv_.Temp().shape.kind, RubberShape::Kind::kNone);
  app_.StartRubberLine(doc_, 0, EnginePoint(5, 5));
  EXPECT_EQ(drv_.Temp().shape.kind, RubberShape::Kind::kLine);
  EXPECT_EQ(drv_.Temp().shape.from, (Vec2{5, 5}));
  app_.CancelInput();

  // Drag: the preview follows, the result carries base to target.
  app_.StartDragElements(doc_, EngineEntySet({line_}), 100, 0, 2.0, 0.5, 2.0);
  // The drag started with scale and rotation arguments; after this call the result is a pure
  // translation.
  app_.ResetDrag(0, 0, 0, 0);
  EXPECT_TRUE(drv_.DragActive());
  drv_.Move(110, 5);
  ASSERT_EQ(drv_.Temp().drag_preview.size(), 1u);
  // The base is (100, 0) and the cursor (110, 5), so the line from 100 to 200 is shown 10 further
  // right.
  EXPECT_DOUBLE_EQ(drv_.Temp().drag_preview[0].element.StartX(), 110);
  EXPECT_DOUBLE_EQ(drv_.Temp().drag_preview[0].element.EndX(), 210);
  // Sets the target directly, without a cursor move; the result is measured from the base to this
  // point.
  app_.SetDragPosition(doc_, 150, -20);
  EngineMatrix m;
  EngineDocument* target = nullptr;
  EXPECT_EQ(app_.GetDragResult(&target, m), doc_);
  EXPECT_EQ(target, doc_);
  Vec2 moved = m.Apply({100, 0});
  EXPECT_NEAR(moved.x, 150, 1e-12);
  EXPECT_NEAR(moved.y, -20, 1e-12);
  EXPECT_NEAR(m.Item(0, 0), 1, 1e-12);  // ResetDrag dropped scale and rotation
  EXPECT_NEAR(m.Item(1, 0), 0, 1e-12);
  app_.CancelInput();
  EXPECT_FALSE(drv_.DragActive());
  // After the cancel there is no drag left, and a null source document says so.
  EXPECT_EQ(app_.GetDragResult(&target, m), nullptr);
  EXPECT_DOUBLE_EQ(doc_->PeekElement(line_)->StartX(), 100);  // the drawing is untouched
}

TEST_F(InputTest, DecorationsLastUntilTheNextRedraw) {
  doc_->ShowElement(line_, 2);
  EngineMarker marker;
  marker.SetValue1(1);
  marker.SetValue2(2);
  marker.SetValue3(0.5);
  doc_->ShowMarker(1007, marker);
  // A reference to the live list, so the checks after each redraw see it emptied without fetching
  // it again.
  const std::vector<ShownEntry>& shown = app_.Shown().Entries();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].kind, ShownEntry::Kind::kElement);
  EXPECT_EQ(shown[0].style, 2);
  EXPECT_EQ(shown[1].kind, ShownEntry::Kind::kMarker);
  EXPECT_EQ(shown[1].marker_kind, 1007);
  // The marker's third value comes back as its angle.
  EXPECT_DOUBLE_EQ(shown[1].angle, 0.5);
  doc_->RefreshView(0, nullptr, 1, 0, 0, 0);
  EXPECT_TRUE(shown.empty());
  // Shown once more so that Repaint, the second way to redraw, has something to clear.
  doc_->ShowElement(line_, 2);
  app_.ViewControl().Repaint();
  EXPECT_TRUE(shown.empty());
}

TEST_F(InputTest, ZoomAllShowsEveryElement) {
  EngineViewControl& view = app_.ViewControl();
  view.ZoomAll();
  const ViewTransform& t = view.transform();
  // The walk over the drawing ends when the next id is 0.
  for (std::int32_t id = doc_->FirstElementId(); id != 0; id = doc_->NextElementId(id)) {
    auto box = doc_->PeekElement(id)->Extents();
    ASSERT_TRUE(box.has_value());
    // Two opposite corners are enough: the view only shifts and scales, so the rest of the box
    // lies between them on the screen.
    for (Vec2 p : {box->min, box->max}) {
      ScreenPoint s = t.ToScreen(p.x, p.y);
      EXPECT_GE(s.x, 0);
      EXPECT_LE(s.x, t.width());
      EXPECT_GE(s.y, 0);
      EXPECT_LE(s.y, t.height());
    }
  }
  EXPECT_GT(fe_.repaints, 0);
}

}  // namespace
}  // namespace zelvart::engine::testing
