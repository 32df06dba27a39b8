// Where the text painter puts each glyph: measured on the glyphs' outlines against the cells of
// the engine's text-box model.
#include <gtest/gtest.h>

#include <QDir>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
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
// full size. The shipped faces (Gothic for the standard fonts, Mincho) are fixed-pitch: at the
// model's spacing or wider no glyph of theirs is squeezed. A proportional face the system has
// squeezes its wide Latin letters into their cells instead.
TEST(TextPainterTest, EachGlyphKeepsToItsOwnCell) {
  testing::EnsureGuiApp();
  struct Case {
    std::string text;
    double width;
    double spacing;
    std::string font;
  };
  std::vector<Case> cases;
  // The Latin letters, digits and signs the sheets write, marks and materials made of them, and
  // mixed texts.
  const std::vector<std::string> texts = {"ABCDEFGHIJKLMNOPQRSTUVWXYZ",
                                          "abcdefghijklmnopqrstuvwxyz",
                                          "0123456789",
                                          "-.,/()x*+=#@:;%&_'\"[]<>",
                                          "WM-12 SS400",
                                          "SM490A",
                                          "TMCP325B",
                                          "K-100",
                                          "G2",
                                          "D-1-7",
                                          "部品 PL-12 WM",
                                          "ﾌﾟﾚｰﾄ板"};
  for (const std::string font : {"", "ＭＳ 明朝", "IPAexGothic"}) {
    for (const std::string& text : texts) {
      for (double width : {0.5, 1.0}) cases.push_back({text, width, 1.0, font});
    }
    cases.push_back({"G2 鋼", 1.0, 0.8, font});
    cases.push_back({"WM-12", 0.5, 1.5, font});
    cases.push_back({"@100%", 1.0, 1.5, font});
  }
  const bool proportional_installed = QFontDatabase::hasFamily("IPAexGothic");
  constexpr double ref = TextPainter::kReferencePx;
  TextPainter painter;
  for (const Case& c : cases) {
    if (c.font == "IPAexGothic" && !proportional_installed) continue;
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

    const bool fixed_pitch = c.font != "IPAexGothic";
    double least_squeeze = 1.0;
    std::size_t i = 0;
    for (const GlyphStretch& stretch : layout.stretches) {
      EXPECT_DOUBLE_EQ(stretch.x_scale, c.width * stretch.squeeze);
      least_squeeze = std::min(least_squeeze, stretch.squeeze);
      if (fixed_pitch && c.spacing >= 1.0) {
        EXPECT_EQ(stretch.squeeze, 1.0) << "glyphs from character " << i << " squeezed";
      }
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
    if (!fixed_pitch && c.text.starts_with("WM")) {
      EXPECT_LT(least_squeeze, 1.0) << "the proportional W squeezed into its half-width cell";
    }
  }
}

// Squeezed glyphs and the narrow ones between them still read back from a PDF as the words
// written, in the Gothic and the Mincho face, at narrow, normal and wide widths.
TEST(TextPainterTest, SqueezedTextsExtractFromAPdfAsWords) {
  testing::EnsureGuiApp();
  const std::vector<std::string> words = {"K-100", "A-12-7", "D-1-7",   "L-13",   "G2",
                                          "PL-12", "W-1",    "ｱ-1",     "部品M3", "WM-12",
                                          "SS400", "SM490A", "TMCP325B"};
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
        x += 22;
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

// "WM-12 SS400" drawn at width factors 1 and 0.5 in the shipped Gothic and Mincho faces and, for
// comparison, in a proportional Gothic face whose wide letters are squeezed; each picture is saved
// (text_cells_<face>.png, cell edges ticked below the texts). The ink of every line stays in its
// box and every character but the blank inks its own cell.
TEST(TextPainterTest, SheetMarksDrawnInTheirCells) {
  testing::EnsureGuiApp();
  const std::string text = "WM-12 SS400";
  const std::u32string chars = QString::fromStdString(text).toStdU32String();
  constexpr double kHeightPx = 60;
  constexpr double kLeft = 20;
  const double widths[] = {1.0, 0.5};
  struct Face {
    std::string font;
    std::string picture;
  };
  const Face faces[] = {
      {"", "gothic"}, {"ＭＳ 明朝", "mincho"}, {"IPAexGothic", "proportional_gothic"}};
  TextPainter painter;
  for (const Face& face : faces) {
    if (face.font.starts_with("IPAex") &&
        !QFontDatabase::hasFamily(QString::fromStdString(face.font))) {
      continue;
    }
    SCOPED_TRACE(face.picture);
    QImage image(400, 220, QImage::Format_RGB32);
    image.fill(Qt::white);
    std::vector<std::vector<double>> cell_edges;
    {
      QPainter p(&image);
      p.setRenderHint(QPainter::Antialiasing);
      for (std::size_t row = 0; row < std::size(widths); ++row) {
        const double base = 90.0 + 100.0 * static_cast<double>(row);
        engine::EngineTextAttributes attrs;
        attrs.SetText(text);
        attrs.SetWidth(widths[row]);
        painter.Draw(p, QPointF(kLeft, base), 0.0, kHeightPx, attrs, face.font, Qt::black);
        std::vector<double> edges;
        std::string prefix;
        for (std::size_t i = 0; i <= chars.size(); ++i) {
          edges.push_back(
              kLeft + engine::MeasureTextBox(prefix, kHeightPx, widths[row], 1.0, false).length);
          if (i < chars.size()) {
            prefix += QString::fromStdU32String(chars.substr(i, 1)).toStdString();
          }
        }
        p.setPen(QColor(255, 0, 0));
        for (double x : edges) p.drawLine(QPointF(x, base + 4), QPointF(x, base + 10));
        cell_edges.push_back(std::move(edges));
      }
    }
    QDir().mkpath(ZELVART_SCREENSHOT_DIR);
    ASSERT_TRUE(image.save(QString::fromStdString(std::string(ZELVART_SCREENSHOT_DIR) +
                                                  "/text_cells_" + face.picture + ".png")));

    for (std::size_t row = 0; row < cell_edges.size(); ++row) {
      const std::vector<double>& edges = cell_edges[row];
      const int top = static_cast<int>(90.0 + 100.0 * static_cast<double>(row) - kHeightPx);
      const int bottom = static_cast<int>(90.0 + 100.0 * static_cast<double>(row));
      std::vector<bool> inked(static_cast<std::size_t>(image.width()), false);
      for (int y = top - 2; y <= bottom + 2; ++y) {
        for (int x = 0; x < image.width(); ++x) {
          if (!testing::IsWhite(image.pixel(x, y))) inked[static_cast<std::size_t>(x)] = true;
        }
      }
      for (int x = 0; x < image.width(); ++x) {
        if (!inked[static_cast<std::size_t>(x)]) continue;
        EXPECT_GE(x, edges.front() - 1) << "row " << row << ": ink left of the box";
        EXPECT_LE(x, edges.back() + 1) << "row " << row << ": ink right of the box";
      }
      for (std::size_t i = 0; i < chars.size(); ++i) {
        if (chars[i] == U' ') continue;
        bool any = false;
        for (int x = static_cast<int>(std::ceil(edges[i])); x < edges[i + 1]; ++x) {
          any = any || inked[static_cast<std::size_t>(x)];
        }
        EXPECT_TRUE(any) << "row " << row << ": no ink in the cell of character " << i;
      }
    }
  }
}

}  // namespace
}  // namespace zelvart::render
