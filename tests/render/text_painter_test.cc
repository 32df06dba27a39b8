// Where the text painter puts each glyph: measured on the glyphs' outlines against the cells of
// the engine's text-box model.
#include <gtest/gtest.h>

#include <QPainterPath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/font_table.h"
#include "engine/text_box.h"
#include "platform/text.h"
#include "render/exports.h"
#include "render/text_painter.h"
#include "render_fixture.h"

namespace zelvart::render {
namespace {

// Every glyph's ink lies inside its own character's cell of the model box, so neighbours never
// overlap and the text stays in its box at any width factor; full-width characters keep their
// full size. In the Gothic face (the standard fonts) and the Mincho face.
TEST(TextPainterTest, EachGlyphKeepsToItsOwnCell) {
  testing::EnsureGuiApp();
  struct Case {
    std::string text;
    double width;
    double spacing;
    std::string font;
  };
  std::vector<Case> cases;
  for (const std::string font : {"", "ＭＳ 明朝"}) {
    for (const std::string text : {"G2", "D-1-7", "部品 PL-12 WM", "ﾌﾟﾚｰﾄ板", "K-100"}) {
      for (double width : {0.5, 1.0}) cases.push_back({text, width, 1.0, font});
    }
    cases.push_back({"G2 鋼", 1.0, 0.8, font});
    cases.push_back({"@100%", 1.0, 1.5, font});
  }
  constexpr double ref = TextPainter::kReferencePx;
  TextPainter painter;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " width " + std::to_string(c.width) + " spacing " +
                 std::to_string(c.spacing) + " font " + c.font);
    engine::EngineTextAttributes attrs;
    attrs.SetText(c.text);
    attrs.SetHeight(6);
    attrs.SetWidth(c.width);
    attrs.SetSpacing(c.spacing);
    const TextLayout layout = painter.LayOut(attrs, c.font);
    ASSERT_TRUE(layout.font.isValid());

    // The model's cells in reference pixels: character i spans the box lengths of the first i
    // and the first i + 1 characters.
    const std::u32string chars = QString::fromStdString(c.text).toStdU32String();
    std::vector<double> edges;
    std::string prefix;
    for (std::size_t i = 0; i <= chars.size(); ++i) {
      edges.push_back(engine::MeasureTextBox(prefix, ref, c.width, c.spacing, false).length);
      if (i < chars.size()) prefix += QString::fromStdU32String(chars.substr(i, 1)).toStdString();
    }
    ASSERT_DOUBLE_EQ(edges.back(), engine::MeasureTextBox(attrs).length / 6 * ref);

    std::size_t i = 0;
    for (const GlyphStretch& stretch : layout.stretches) {
      const QList<QPointF> advances = layout.font.advancesForGlyphIndexes(stretch.glyphs);
      for (qsizetype g = 0; g < stretch.glyphs.size(); ++g, ++i) {
        ASSERT_LT(i, chars.size()) << "more glyphs than characters";
        const QRectF ink = layout.font.pathForGlyph(stretch.glyphs[g]).boundingRect();
        const double x = stretch.positions[g].x();
        const double cell = edges[i + 1] - edges[i];
        if (!ink.isEmpty()) {
          const double left = (x + ink.left()) * stretch.x_scale;
          const double right = (x + ink.right()) * stretch.x_scale;
          EXPECT_GE(left, edges[i] - 1e-6) << "character " << i << " reaches into its left";
          EXPECT_LE(right, edges[i + 1] + 1e-6) << "character " << i << " reaches into its right";
        }
        if (platform::CharDisplayWidth(chars[i]) == 2 && c.spacing == 1.0) {
          EXPECT_DOUBLE_EQ(advances[g].x() * stretch.x_scale, cell)
              << "full-width character " << i << " drawn at its full size";
        }
      }
    }
    EXPECT_EQ(i, chars.size()) << "a glyph for every character";
  }
}

// Squeezed glyphs and the narrow ones between them still read back from a PDF as the words
// written, in the Gothic and the Mincho face, at narrow, normal and wide widths.
TEST(TextPainterTest, SqueezedTextsExtractFromAPdfAsWords) {
  testing::EnsureGuiApp();
  const std::vector<std::string> words = {"K-100", "A-12-7", "D-1-7", "L-13",  "G2",
                                          "PL-12", "W-1",    "ｱ-1",   "部品M3"};
  const int fonts[] = {1, engine::AddFont("ＭＳ 明朝")};
  engine::EngineDocument doc;
  double y = 10;
  for (int font : fonts) {
    for (double width : {0.5, 1.0, 1.3}) {
      double x = 10;
      for (const std::string& word : words) {
        engine::EngineTextAttributes attrs;
        attrs.SetX(x);
        attrs.SetY(y);
        attrs.SetHeight(3.5);
        attrs.SetWidth(width);
        engine::EngineElement el;
        el.Define(attrs, word, font);
        doc.AddElement(el, engine::EngineAttributes(0, 1, 1, font));
        x += 25;
      }
      y += 10;
    }
  }
  const auto path = std::filesystem::temp_directory_path() /
                    ("text_painter_test_" + std::to_string(::getpid()) + ".pdf");
  std::string error;
  ASSERT_TRUE(WritePdf(doc, path.string(), PdfOptions{}, &error)) << error;
  std::string text;
  if (FILE* pipe = popen(("pdftotext -enc UTF-8 '" + path.string() + "' - 2>&1").c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
    pclose(pipe);
  }
  std::filesystem::remove(path);
  for (const std::string& word : words) {
    std::size_t found = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
      ++found;
    }
    EXPECT_EQ(found, 6u) << word << " in\n" << text;
  }
}

}  // namespace
}  // namespace zelvart::render
