// Tests of the element-drawing wrappers: the output-target gate, layers, fonts and text forms.
#include "host/drawing_wrappers.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/text_format.h"
#include "host/drawing_layers.h"
#include "host/host_test_env.h"

namespace zelvart {
namespace {

using testing::HostTest;

class DrawingWrappersTest : public HostTest {};

TEST_F(DrawingWrappersTest, OnlyTargetsNamingTheDrawingDraw) {
  struct Case {
    const char* target;
    bool draws;
  } cases[] = {{"図面", true}, {"図面とｴｸｾﾙ", true}, {"ｴｸｾﾙ", false}, {"", false}};
  // A new drawing for each target lets the element count start from zero, so 5 and 0 hold for each
  // case on its own.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    engine::EngineDocument& doc = NewDrawing();
    SetTarget(c.target);
    std::string text = "A";
    std::int32_t ids[] = {DrawPoint(1, 2, 3), DrawLine(0, 0, 10, 0, 1, 2),
                          DrawText(0, 0, 0, text, 5, 1, 0, 0, 1, 1),
                          DrawTextWithFont(0, 0, 0, text, 5, 1, 0, 0, 1, 1, 1)};
    // A refused arc is an empty optional, while the other wrappers report a refusal as id 0.
    std::optional<std::int32_t> arc = DrawArc(0, 0, 5, 0, 1, 1, 1);
    for (std::int32_t id : ids) EXPECT_EQ(id != 0, c.draws);
    EXPECT_EQ(arc.has_value(), c.draws);
    // The four ids above plus the arc make five elements.
    EXPECT_EQ(doc.LiveElementCount(), c.draws ? 5 : 0);
  }
}

// A sink takes what the target keeps out of the drawing, without results and without widening
// the caller's text; with the drawing in the target the sink is passed by.
TEST_F(DrawingWrappersTest, ASinkTakesWhatTheTargetKeepsOutOfTheDrawing) {
  for (const char* target : {"ｴｸｾﾙ", "図面とｴｸｾﾙ"}) {
    SCOPED_TRACE(target);
    engine::EngineDocument& doc = NewDrawing();
    // Declared outside the scope below, so the sink outlives it and can still be counted after the
    // scope has ended.
    engine::EngineDocument sink;
    SetTarget(target);
    const bool drawing = std::string(target).starts_with("図面");
    // With this sheet font DrawText widens the text it draws and writes it back. That makes the
    // text a witness: "G5" comes back as "Ｇ５" when drawn, and unchanged when the sink took it.
    Globals().SheetFontName = "標準ﾌｫﾝﾄ2";
    std::string text = "G5";
    {
      DrawingSinkScope scope(sink);
      EXPECT_EQ(DrawLine(0, 0, 10, 0, 1, 2) != 0, drawing);
      EXPECT_EQ(DrawArc(0, 0, 5, 0, 1, 1, 1).has_value(), drawing);
      EXPECT_EQ(DrawText(0, 0, 0, text, 5, 1, 0, 0, 1, 1) != 0, drawing);
    }
    EXPECT_EQ(text, drawing ? "Ｇ５" : "G5");
    // Counted before the extra line below, which adds a fourth element when the drawing is in the
    // target.
    EXPECT_EQ(doc.LiveElementCount(), drawing ? 3 : 0);
    EXPECT_EQ(sink.LiveElementCount(), drawing ? 0 : 3);
    // Without the scope an Excel-only target has nowhere to draw, so the line returns 0 and the
    // sink stays at three elements.
    EXPECT_EQ(DrawLine(0, 0, 10, 0, 1, 2) != 0, drawing);  // the scope has ended
    EXPECT_EQ(sink.LiveElementCount(), drawing ? 0 : 3);
  }
}

// No SetTarget call comes first, so this covers the default: the target reads as the drawing and
// the point gets a real id.
TEST_F(DrawingWrappersTest, WithoutAnOutputTargetSourceTheDrawingIsTheTarget) {
  EXPECT_EQ(OutputTarget(), "図面");
  NewDrawing();
  EXPECT_NE(DrawPoint(0, 0, 1), 0);
}

TEST_F(DrawingWrappersTest, NoOpenDrawingDrawsNothing) {
  std::string text = "A";
  EXPECT_EQ(DrawLine(0, 0, 1, 1, 1, 1), 0);
  EXPECT_EQ(DrawText(0, 0, 0, text, 5, 1, 0, 0, 1, 1), 0);
  EXPECT_FALSE(DrawArc(0, 0, 5, 0, 1, 1, 1).has_value());
}

TEST_F(DrawingWrappersTest, LineTypeComesBeforeColourAndNewElementsGoToTheTargetLayer) {
  engine::EngineDocument& doc = NewDrawing();
  // The last two arguments are line type 3 and colour 7. They differ so that swapping them would
  // show in the attributes below.
  std::int32_t first = DrawLine(0, 0, 10, 0, 3, 7);
  // Changes the target for later elements but not for the line already drawn, which stays on layer
  // 1.
  SetCurrentLayer(doc, "作図");
  std::int32_t second = DrawArc(0, 0, 5, 0, 1, 2, 4).value();
  std::int32_t point = DrawPoint(1, 1, 5);
  EXPECT_EQ(doc.GetAttributes(first)->LineType(), 3);
  EXPECT_EQ(doc.GetAttributes(first)->Colour(), 7);
  EXPECT_EQ(doc.GetAttributes(first)->Layer(), 1);
  EXPECT_EQ(doc.GetAttributes(second)->LineType(), 2);
  EXPECT_EQ(doc.GetAttributes(second)->Colour(), 4);
  EXPECT_EQ(doc.GetLayerName(doc.GetAttributes(second)->Layer()), "作図");
  EXPECT_EQ(doc.GetAttributes(point)->Layer(), doc.GetAttributes(second)->Layer());
}

TEST_F(DrawingWrappersTest, TextFontsAndFullWidthForms) {
  struct Case {
    const char* sheet_font;
    // Layout 8 leaves some half-width texts alone even with the sheet font set: ｼｬｰ and ﾃﾞｰﾀ stay
    // as they are, but ｼｬｰ1 becomes シャー１, so starting with such a text is not enough to be left
    // alone.
    int layout;
    const char* text;
    const char* drawn;
    bool known_font;  // false: expect a font index beyond the two standard fonts
  } cases[] = {
      {"", 0, "ABC", "ABC", true},
      {"標準ﾌｫﾝﾄ2", 0, "ABC", "ＡＢＣ", true},
      {"標準ﾌｫﾝﾄ2", 0, "ｼｬｰ", "シャー", true},
      {"標準ﾌｫﾝﾄ2", 8, "ｼｬｰ", "ｼｬｰ", true},
      {"標準ﾌｫﾝﾄ2", 8, "ﾃﾞｰﾀ", "ﾃﾞｰﾀ", true},
      {"標準ﾌｫﾝﾄ2", 8, "ｼｬｰ1", "シャー１", true},
      {"ＭＳ 明朝", 0, "ABC", "ABC", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sheet_font) + " / " + c.text);
    engine::EngineDocument& doc = NewDrawing();
    Globals().SheetFontName = c.sheet_font;
    Globals().LayoutNumber = c.layout;
    // A modifiable copy, because DrawText writes the drawn form back into the caller's string.
    std::string text = c.text;
    std::int32_t id = DrawText(10, 20, 90, text, 5, 0.8, 1, 2, 3, 2);
    ASSERT_NE(id, 0);
    EXPECT_EQ(text, c.drawn);  // written back
    engine::EngineElement el = *doc.GetElement(id);
    EXPECT_EQ(el.TextString(), c.drawn);
    // An empty sheet font name gives index 1 and 標準ﾌｫﾝﾄ2 gives 2. For another name the expected
    // index is whatever FindFont returns.
    int expected_font = c.sheet_font[0] == 0 ? 1
                        : c.known_font       ? 2
                                             : engine::FindFont(c.sheet_font);
    EXPECT_EQ(el.FontIndex(), expected_font);
    EXPECT_EQ(doc.GetAttributes(id)->FontIndex(), expected_font);
    // The expected index came from FindFont itself, so equality alone would also pass if the
    // lookup fell back to a standard font. Requiring more than 2 rules that out.
    if (!c.known_font) {
      EXPECT_GT(expected_font, 2);
    }
  }
}

TEST_F(DrawingWrappersTest, TextAttributesSpacingAndFormatFlag) {
  engine::EngineDocument& doc = NewDrawing();
  std::string text = "ｶﾞｾｯﾄ";
  // Drawn before the two globals change and read back after, so it also shows that they do not
  // reach text already in the drawing.
  std::int32_t plain = DrawText(10, 20, 90, text, 5, 0.8, 1, 2, 3, 2);
  Globals().TextSpacingOverride = 0.8;
  Globals().TextStyleFlag = -1;
  std::int32_t spaced = DrawText(0, 0, 0, text, 5, 1, 0, 0, 1, 1);
  std::int32_t with_font = DrawTextWithFont(0, 0, 0, text, 5, 1, 0, 0, 1, 1, 0);

  engine::EngineTextAttributes a = *doc.GetTextAttributes(plain);
  EXPECT_DOUBLE_EQ(a.X(), 10);
  EXPECT_DOUBLE_EQ(a.Y(), 20);
  // The height argument 5 times the last argument, 2.
  EXPECT_DOUBLE_EQ(a.Height(), 10);  // height x scale
  EXPECT_DOUBLE_EQ(a.Width(), 0.8);
  EXPECT_DOUBLE_EQ(a.Spacing(), 1.0);
  // The wrapper takes degrees and the attributes hold radians: 90 becomes pi / 2.
  EXPECT_NEAR(a.Angle(), M_PI / 2, 1e-12);
  // The voicing mark after ｶ counts as a character of its own, which makes five; in UTF-8 the same
  // text takes 15 bytes.
  EXPECT_EQ(a.Length(), 5);  // characters, not bytes
  EXPECT_EQ(engine::TextFormatHAlign(a.Format()), 1);
  EXPECT_EQ(engine::TextFormatVAlign(a.Format()), 2);
  EXPECT_FALSE(engine::TextFormatFlag(a.Format()));

  engine::EngineTextAttributes s = *doc.GetTextAttributes(spaced);
  EXPECT_DOUBLE_EQ(s.Spacing(), 0.8);
  EXPECT_TRUE(engine::TextFormatFlag(s.Format()));

  engine::EngineTextAttributes f = *doc.GetTextAttributes(with_font);
  EXPECT_DOUBLE_EQ(f.Spacing(), 1.0);  // always 1.0 with a font given
  // The given index 0 stays on the element while the attributes hold 1, so the two font indices
  // need not agree when a font is passed.
  EXPECT_EQ(doc.GetElement(with_font)->FontIndex(), 0);
  EXPECT_EQ(doc.GetAttributes(with_font)->FontIndex(), 1);
}

TEST_F(DrawingWrappersTest, TextWithFontTurnsFullWidthWheneverASheetFontIsSet) {
  NewDrawing();
  Globals().LayoutNumber = 8;
  std::string unchanged = "ｼｬｰ";
  // Layout 8 plays no part in this result: with no sheet font set the text is left half-width.
  DrawTextWithFont(0, 0, 0, unchanged, 5, 1, 0, 0, 1, 1, 3);
  EXPECT_EQ(unchanged, "ｼｬｰ");
  Globals().SheetFontName = "標準ﾌｫﾝﾄ2";
  std::string text = "ｼｬｰ";  // no exception for layout 8 here
  // The passed font is 3, yet the sheet font name still decides the widening.
  DrawTextWithFont(0, 0, 0, text, 5, 1, 0, 0, 1, 1, 3);
  EXPECT_EQ(text, "シャー");
}

TEST_F(DrawingWrappersTest, ExcelOnlyTargetStillCreatesLayers) {
  engine::EngineDocument& doc = NewDrawing();
  SetTarget("ｴｸｾﾙ");
  SetCurrentLayer(doc, "部品表");
  EXPECT_EQ(DrawLine(0, 0, 1, 1, 1, 1), 0);
  EXPECT_EQ(doc.LiveElementCount(), 0);
  // A new drawing already has layer 1, so the added one is number 2. Creating and selecting it
  // does not go through the output target, unlike the line above.
  EXPECT_EQ(FindLayer(doc, "部品表"), 2);
  EXPECT_EQ(Globals().CurrentLayerIndex, 2);
}

}  // namespace
}  // namespace zelvart
