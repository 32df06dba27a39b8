// The renderer as its users see it: pixels of colours, line types, texts in their model boxes,
// culling that changes nothing on screen, decorations, and PNG / PDF files checked with
// poppler's own tools.
#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QRawFont>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/output_items.h"
#include "engine/text_box.h"
#include "platform/files.h"
#include "platform/temp_dir.h"
#include "render/drawing_renderer.h"
#include "render/exports.h"
#include "render/font_data.h"
#include "render_fixture.h"

namespace zelvart::render {
namespace {

using testing::AddLine;
using testing::AddText;
using testing::IsWhite;

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::EnsureGuiApp(); }

  // A view with one pixel per drawing unit and the origin at the bottom-left corner.
  static engine::ViewTransform UnitView(int w, int h) {
    return engine::ViewTransform(w, h, w / 2.0, h / 2.0, 1.0);
  }
  static QImage Paint(const engine::EngineDocument& doc, const engine::ViewTransform& view,
                      RenderOptions options = {}) {
    QImage image(view.width(), view.height(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    DrawingRenderer renderer(options);
    renderer.PaintDocument(painter, doc, view);
    return image;
  }
  static std::string Run(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
    return out;
  }
  std::filesystem::path TempDir() {
    auto dir = std::filesystem::temp_directory_path() /
               ("render_test_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    return dir;
  }
};

TEST_F(RenderTest, ColoursOnWhitePaper) {
  struct Case {
    int colour;
    QColor expected;
  };
  const Case cases[] = {
      {1, QColor(0, 0, 0)},    // black
      {2, QColor(255, 0, 0)},  // red
      {5, QColor(0, 0, 255)},  // blue
      {8, QColor(0, 0, 0)},    // white would vanish on white paper: drawn black
  };
  for (const Case& c : cases) {
    engine::EngineDocument doc;
    for (int k = 0; k < 5; ++k) AddLine(doc, 10, 40 + k, 90, 40 + k, c.colour);
    RenderOptions options;
    options.antialias = false;
    QImage image = Paint(doc, UnitView(100, 80), options);
    const QColor got = image.pixelColor(50, 80 - 42);
    EXPECT_EQ(got.rgb(), c.expected.rgb()) << "colour " << c.colour;
    EXPECT_TRUE(IsWhite(image.pixel(50, 10))) << "background of colour " << c.colour;
  }
  // Pale colours are darkened until they read against the paper; hue stays.
  const QColor yellow = DisplayColour(DefaultColourTable(), 4, true);
  EXPECT_LT(yellow.lightnessF(), 0.5);
  EXPECT_EQ(yellow.blue(), 0);
  EXPECT_EQ(yellow.red(), yellow.green());
  EXPECT_EQ(DisplayColour(DefaultColourTable(), 8, false), QColor(255, 255, 255));
}

TEST_F(RenderTest, LineTypesShowTheirGapsSolidHasNone) {
  for (int type = 1; type <= 8; ++type) {
    engine::EngineDocument doc;
    AddLine(doc, 0, 20, 200, 20, 1, type);
    RenderOptions options;
    options.antialias = false;
    QImage image = Paint(doc, UnitView(200, 40), options);
    int inked = 0;
    for (int x = 10; x < 190; ++x) inked += IsWhite(image.pixel(x, 20)) ? 0 : 1;
    if (type == 1) {
      EXPECT_EQ(inked, 180) << "solid";
    } else {
      EXPECT_GT(inked, 20) << "type " << type;
      EXPECT_LT(inked, 170) << "type " << type;
    }
  }
  EXPECT_TRUE(LineTypePattern(1).isEmpty());
  EXPECT_TRUE(LineTypePattern(9).isEmpty());
  EXPECT_NE(LineTypePattern(2), LineTypePattern(3));
  // As the engine names them: 2 dotted, 3 and 6 dashes (small, large), 4 and 7 chains of one
  // dot, 5 and 8 of two.
  EXPECT_LT(LineTypePattern(2)[0], LineTypePattern(3)[0]);
  EXPECT_LT(LineTypePattern(3)[0], LineTypePattern(6)[0]);
  for (int type : {3, 6}) EXPECT_EQ(LineTypePattern(type).size(), 2) << type;
  for (int type : {4, 7}) EXPECT_EQ(LineTypePattern(type).size(), 4) << type;
  for (int type : {5, 8}) EXPECT_EQ(LineTypePattern(type).size(), 6) << type;
}

// The ink of a text lies inside the box the engine's model gives it and fills its length, so a
// text fitted into a table cell by the model stays in the cell on screen and paper.
TEST_F(RenderTest, TextInkFillsTheModelBox) {
  struct Case {
    std::string text;
    int format;
    double width;
  };
  const Case cases[] = {{"部品リスト", 0, 1.0}, {"PL-9 12x300", 0, 1.0},    {"ﾌﾟﾚｰﾄ板", 0, 1.0},
                        {"縦書き", 16, 1.0},    {"狭い文字 PL-22", 0, 0.6}, {"中央寄せ", 4, 1.4}};
  for (const Case& c : cases) {
    engine::EngineDocument doc;
    engine::EngineTextAttributes set;
    set.SetX(c.format == 4 ? 200 : 20);
    set.SetY(c.format == 4 ? 100 : 30);
    set.SetHeight(30);
    set.SetWidth(c.width);
    set.SetFormat(c.format);
    engine::EngineElement el;
    el.Define(set, c.text, 1);
    doc.AddElement(el, engine::EngineAttributes(0, 1, 1, 1));
    const engine::ViewTransform view = UnitView(400, 200);
    QImage image = Paint(doc, view);
    engine::EngineTextAttributes attrs = doc.GetTextAttributes(1).value();
    const auto v = engine::TextBoxVertices(attrs);
    const double left = v[0].x, right = v[2].x, bottom = 200 - v[0].y, top = 200 - v[6].y;
    int min_x = 1 << 30, max_x = -1, min_y = 1 << 30, max_y = -1;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if (qGray(image.pixel(x, y)) > 128) continue;
        min_x = std::min(min_x, x);
        max_x = std::max(max_x, x);
        min_y = std::min(min_y, y);
        max_y = std::max(max_y, y);
      }
    }
    ASSERT_GE(max_x, 0) << c.text << ": nothing drawn";
    EXPECT_GE(min_x, left - 2) << c.text;
    EXPECT_LE(max_x, right + 2) << c.text;
    EXPECT_GE(min_y, top - 2) << c.text;
    EXPECT_LE(max_y, bottom + 2) << c.text;
    const double box_length = c.format == 16 ? bottom - top : right - left;
    const double ink_length = c.format == 16 ? max_y - min_y : max_x - min_x;
    EXPECT_GT(ink_length, 0.8 * box_length) << c.text;
  }
}

// Culling by the drawing's places draws exactly what the elements meeting the view draw, found
// by a walk over every element, through moves, deletions and undo; zoomed in, it visits a small
// part of a large drawing.
TEST_F(RenderTest, CulledPaintMatchesTheElementsInViewAndVisitsFewElements) {
  engine::EngineDocument doc;
  for (int i = 0; i < 100; ++i) {
    for (int j = 0; j < 100; ++j) {
      const double x = i * 10, y = j * 10;
      AddLine(doc, x, y, x + 8, y + 3, 1 + (i + j) % 16);
      if ((i + j) % 7 == 0) AddText(doc, "板", x, y, 4);
    }
  }
  AddLine(doc, -50, -50, 1050, 1050, 2);  // spans the whole drawing
  doc.CommitEdit();
  const engine::ViewTransform zoomed(300, 200, 505, 505, 6.0);
  const engine::EngineBox world{{505 - 25.0, 505 - 50 / 3.0}, {505 + 25.0, 505 + 50 / 3.0}};
  // The same drawing holding only what meets the view (with a margin), in id order.
  auto in_view = [&] {
    engine::EngineDocument part;
    for (std::int32_t id = doc.FirstElementId(); id != 0; id = doc.NextElementId(id)) {
      const std::optional<engine::EngineBox> box = doc.PeekElement(id)->Extents();
      if (box && box->Overlaps({world.min - engine::Vec2{2, 2}, world.max + engine::Vec2{2, 2}})) {
        part.AddElement(*doc.PeekElement(id), *doc.GetAttributes(id));
      }
    }
    return part;
  };
  DrawingRenderer renderer;
  auto paint = [&](const engine::EngineDocument& d) {
    QImage image(300, 200, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    renderer.PaintDocument(p, d, zoomed);
    return image;
  };
  const QImage culled = paint(doc);
  const std::size_t visited = renderer.last_visited();
  EXPECT_EQ(culled, paint(in_view()));
  EXPECT_LT(visited, 200u);
  EXPECT_GT(visited, 20u);

  // Lines moved into the view and out of it, one deleted, a new one: the next paint has them.
  const std::int32_t far = doc.FirstElementId();  // at (0, 0)
  engine::EngineElement moved;
  moved.Define(500, 500, 515, 512);
  ASSERT_TRUE(doc.ReplaceGeometry(far, moved));
  std::vector<std::int32_t> shown;  // lines and texts meeting the view
  for (std::int32_t id = doc.FirstElementId(); id != 0; id = doc.NextElementId(id)) {
    if (id != far && doc.PeekElement(id)->Extents()->Overlaps(world)) shown.push_back(id);
  }
  ASSERT_GE(shown.size(), 2u);
  ASSERT_EQ(doc.PeekElement(shown[0])->Kind(), engine::kKindLine);
  moved.Define(-500, -500, -490, -490);
  ASSERT_TRUE(doc.ReplaceGeometry(shown[0], moved));
  ASSERT_TRUE(doc.DeleteElement(shown[1]));
  AddLine(doc, 490, 495, 520, 500, 3);
  const QImage edited = paint(doc);
  EXPECT_NE(edited, culled);
  EXPECT_EQ(edited, paint(in_view()));
  doc.Undo();
  EXPECT_EQ(paint(doc), culled);
}

TEST_F(RenderTest, EnormousCoordinatesAndTinyViewsDrawWithoutHarm) {
  engine::EngineDocument doc;
  AddLine(doc, -1e15, 50, 1e15, 50, 2);
  engine::EngineElement huge_arc;
  huge_arc.Define(0, -1e9, 1e9 + 20, 0.0, M_PI);
  doc.AddElement(huge_arc, engine::EngineAttributes(0, 5, 1, 1));
  RenderOptions options;
  options.antialias = false;
  QImage image = Paint(doc, UnitView(200, 100), options);
  EXPECT_EQ(image.pixelColor(5, 50).rgb(), QColor(255, 0, 0).rgb());
  EXPECT_EQ(image.pixelColor(195, 50).rgb(), QColor(255, 0, 0).rgb());
  int blue = 0;
  for (int x = 0; x < 200; ++x)
    blue += image.pixelColor(x, 80).blue() > 200 && image.pixelColor(x, 80).red() < 50;
  EXPECT_GT(blue, 150) << "the top of the huge arc crosses the view";

  std::unique_ptr<engine::EngineDocument> test = testing::TestDrawing();
  QImage one = RenderImage(*test, 1, 1);
  EXPECT_EQ(one.size(), QSize(1, 1));
  engine::EngineDocument empty;
  QImage blank = RenderImage(empty, 50, 50);
  EXPECT_TRUE(IsWhite(blank.pixel(25, 25)));
}

// A dimension shows what its drawn block holds, in its colour: its lines and arcs, its text, and
// its arrowheads filled, inked inside and not beyond their edges.
TEST_F(RenderTest, ADimensionShowsItsPartsWithFilledArrowheads) {
  engine::EngineDimensionData d;
  d.text = "100";
  d.text_point = {100, 60};
  d.parts.resize(3);
  d.parts[0].Define(20, 40, 180, 40);        // dimension line
  d.parts[1].Define(100, 40, 60, 0.3, 0.9);  // an arc of an angular one
  engine::EngineTextAttributes t;
  t.SetX(100);
  t.SetY(50);
  t.SetHeight(16);
  t.SetFormat(engine::MakeTextFormat(1, 0, 0));
  d.parts[2].Define(t, "100", 1);
  // Arrowheads 20 long and 10 wide at both ends; the left one a triangle, the right a quad.
  d.solids = {{{{{20, 40}, {40, 45}, {40, 35}, {40, 35}}}},
              {{{{180, 40}, {160, 35}, {155, 40}, {160, 45}}}}};
  engine::EngineElement dim;
  ASSERT_TRUE(dim.DefineDimension(d));
  engine::EngineDocument doc;
  doc.AddElement(dim, engine::EngineAttributes(0, 2, 1, 1));
  RenderOptions options;
  options.antialias = false;
  const QImage image = Paint(doc, UnitView(200, 140), options);
  const auto red = [&](double x, double y) {
    const QColor c = image.pixelColor(static_cast<int>(x), 140 - static_cast<int>(y));
    return c.red() > 200 && c.green() < 60 && c.blue() < 60;
  };
  for (const auto& [x, y] : {std::pair{33.0, 41.5},
                             {33.0, 38.5},
                             {36.0, 42.5},
                             {165.0, 42.5},
                             {160.0, 38.0},
                             {170.0, 41.5}}) {
    EXPECT_TRUE(red(x, y)) << "inside an arrowhead at " << x << ", " << y;
  }
  for (const auto& [x, y] : {std::pair{25.0, 46.0}, {25.0, 34.0}, {175.0, 46.0}, {175.0, 34.0}}) {
    EXPECT_FALSE(red(x, y)) << "beside an arrowhead at " << x << ", " << y;
  }
  const auto red_near = [&](double x, double y) {
    int ink = 0;
    for (int dx = -1; dx <= 1; ++dx) {
      for (int dy = -1; dy <= 1; ++dy) ink += red(x + dx, y + dy) ? 1 : 0;
    }
    return ink > 0;
  };
  EXPECT_TRUE(red_near(100, 40)) << "the dimension line";
  EXPECT_TRUE(red_near(100 + 60 * std::cos(0.6), 40 + 60 * std::sin(0.6))) << "the arc";
  int text_ink = 0;
  for (int x = 85; x < 115; ++x) {
    for (int y = 51; y < 66; ++y) text_ink += red(x, y) ? 1 : 0;
  }
  EXPECT_GT(text_ink, 20) << "the text";
}

TEST_F(RenderTest, HighlightsMarkersAndPreviewsDrawOverTheDrawing) {
  engine::EngineDocument doc;
  AddLine(doc, 20, 50, 180, 50, 1);
  const engine::ViewTransform view = UnitView(200, 100);
  QImage image = Paint(doc, view);
  DrawingRenderer renderer;
  QPainter painter(&image);
  // The engine's record: line 1 highlighted and a marker on this drawing, a marker on another.
  engine::EngineDocument other;
  engine::ShownRecord shown;
  shown.ShowElement(doc, 1, 2);
  shown.ShowMarker(doc, 1001, 100, 80, 0);
  shown.ShowMarker(other, 1001, 60, 80, 0);
  renderer.PaintShown(painter, doc, view, shown);
  engine::TemporaryDrawing temp;
  temp.shape = {engine::RubberShape::Kind::kBox, 0, {150, 10}, {190, 30}};
  engine::EngineElement preview;
  preview.Define(20, 20, 60, 20);
  temp.items.push_back({engine::EngineAttributes(0, 2, 1, 1), preview});
  renderer.PaintTemporary(painter, view, temp);
  painter.end();
  const QColor halo = image.pixelColor(100, 48);  // beside the line, inside the halo
  EXPECT_GT(halo.red(), 200);
  EXPECT_LT(halo.blue(), 150);
  EXPECT_FALSE(IsWhite(image.pixel(100, 20))) << "marker cross";
  EXPECT_TRUE(IsWhite(image.pixel(60, 20))) << "another drawing's marker";
  EXPECT_GT(image.pixelColor(40, 80).red(), 200) << "rubber-band element";
  EXPECT_FALSE(IsWhite(image.pixel(150, 80))) << "rubber box edge";
  EXPECT_FALSE(IsWhite(image.pixel(170, 80))) << "rubber box fill";
}

// The highlight is painted once and kept while nothing it comes from changes: after each change
// a renderer that painted before paints what a new one paints, and the highlight moves with it.
TEST_F(RenderTest, AKeptHighlightFollowsEveryChangeItComesFrom) {
  engine::EngineDocument doc;
  const std::int32_t line = AddLine(doc, 20, 50, 180, 50, 2);
  AddLine(doc, 20, 80, 180, 80, 1);
  engine::ViewTransform view = UnitView(200, 100);
  engine::ShownRecord shown;
  shown.ShowElement(doc, line, 2);
  DrawingRenderer kept;
  const auto paint = [&](DrawingRenderer& renderer) {
    QImage image = Paint(doc, view);
    QPainter painter(&image);
    renderer.PaintShown(painter, doc, view, shown);
    return image;
  };
  const auto halo_at = [](const QImage& image, int y) {
    const QColor c = image.pixelColor(100, y);
    return c.red() > 200 && c.green() > 100 && c.green() < 230 && c.blue() < 150;
  };
  const QImage first = paint(kept);
  ASSERT_TRUE(halo_at(first, 48)) << "the halo beside the highlighted line";
  EXPECT_EQ(paint(kept), first) << "painted again from what it keeps";
  struct Change {
    const char* what;
    std::function<void()> make;
    std::vector<int> halos;  // the rows of the column x = 100 with a halo beside a line
  };
  const Change changes[] = {
      {"the other line highlighted as well", [&] { shown.ShowElement(doc, 2, 2); }, {18, 48}},
      {"the highlight taken back",
       [&] {
         shown.ShowElement(doc, line, 1);
         shown.ShowElement(doc, 2, 1);
       },
       {}},
      {"highlighted again", [&] { shown.ShowElement(doc, line, 2); }, {48}},
      {"the line moved",
       [&] {
         engine::EngineElement moved;
         moved.Define(20, 30, 180, 30);
         doc.ReplaceGeometry(line, moved);
       },
       {68}},
      {"the view moved", [&] { view = engine::ViewTransform(200, 100, 100, 40, 1.0); }, {58}},
      {"the colours changed", [&] { kept.options().colours[2] = 0x00ff00; }, {58}},
      {"everything dropped", [&] { shown.Clear(); }, {}},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    change.make();
    DrawingRenderer fresh(std::as_const(kept).options());
    const QImage image = paint(kept);
    EXPECT_EQ(image, paint(fresh));
    for (int y : {18, 48, 58, 68}) {
      const bool expected =
          std::find(change.halos.begin(), change.halos.end(), y) != change.halos.end();
      EXPECT_EQ(halo_at(image, y), expected) << "row " << y;
    }
  }
}

// A sheet highlighted whole while it runs past the view's bottom (and past its sides, zoomed in),
// as the output dialogs show it: every rule and column of it in view is inked bold with its halo
// on both sides along all its length, on screens of 1 and 1.5 device pixels a pixel, with few
// elements shown and with so many more elsewhere that those in view are found through the
// drawing's places. The layer kept is no larger than the part of the view the sheet covers, with
// its halo.
TEST_F(RenderTest, AHighlightedSheetRunningPastTheViewIsInkedAlongEveryLine) {
  engine::EngineDocument doc;
  engine::ShownRecord shown;
  const auto show = [&](std::int32_t id) { shown.ShowElement(doc, id, 2); };
  std::vector<double> rules = {0, 297}, columns = {0, 420};
  for (int r = 1; r < 27; ++r) rules.push_back(r * 11.0);
  for (int c = 1; c < 7; ++c) columns.push_back(c * 60.0);
  for (double y : rules) show(AddLine(doc, 420, y, 0, y));  // drawn leftwards, as frames are
  for (double x : columns) show(AddLine(doc, x, 0, x, 297));
  for (int r = 0; r < 26; ++r) show(AddText(doc, "PL-12", 64, r * 11.0 + 3, 5));
  const auto elsewhere = [&] {
    for (int i = 0; i < 5000; ++i)
      show(AddLine(doc, 5000 + i % 100 * 8.0, i / 100 * 8.0, 5004 + i % 100 * 8.0,
                   i / 100 * 8.0 + 4));
  };
  struct Case {
    const char* what;
    double cx, cy, scale;  // the view of 600 x 400 pixels
    qreal ratio;
    bool many;
  };
  const Case cases[] = {
      {"the whole sheet in view", 210, 148.5, 1.0, 1.0, false},
      {"the bottom rows below the view", 210, 250, 2.2, 1.0, false},
      {"past the bottom and both sides", 210, 280, 3.1, 1.0, false},
      {"past the bottom, 1.5 device pixels a pixel", 200, 260, 2.2, 1.5, false},
      {"past the bottom, many shown elsewhere", 210, 250, 2.2, 1.0, true},
  };
  const auto halo = [](QColor c) { return c.red() > 230 && c.green() < 235 && c.blue() < 200; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.many) elsewhere();
    const engine::ViewTransform view(600, 400, c.cx, c.cy, c.scale);
    QImage image(static_cast<int>(600 * c.ratio), static_cast<int>(400 * c.ratio),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(c.ratio);
    image.fill(Qt::white);
    DrawingRenderer renderer;
    QPainter painter(&image);
    renderer.PaintShown(painter, doc, view, shown);
    painter.end();
    // The device pixel at view point p moved by d device pixels across the line.
    const auto at = [&](QPointF p, QPoint d) {
      return image.pixelColor(
          QPoint(static_cast<int>(p.x() * c.ratio), static_cast<int>(p.y() * c.ratio)) + d);
    };
    // Along a line, at the points given (away from the lines crossing it) that lie in view (less
    // the halo's width at the edges): dark ink on the line, the halo on both sides of it within 5
    // device pixels. The number of points seen.
    const auto inked = [&](const std::vector<engine::Vec2>& points, QPoint across) {
      int seen = 0;
      for (const engine::Vec2 w : points) {
        const engine::WorldPoint v = view.ToScreenExact(w.x, w.y);
        const QPointF p(v.x, v.y);
        if (p.x() < 8 || p.y() < 8 || p.x() > 592 || p.y() > 392) continue;
        ++seen;
        bool ink = false, before = false, after = false;
        for (int k = -5; k <= 5; ++k) {
          const QColor px = at(p, across * k);
          ink = ink || px.lightness() < 100;
          (k < 0 ? before : after) = (k < 0 ? before : after) || halo(px);
        }
        if (!ink || !before || !after) {
          ADD_FAILURE() << "at (" << w.x << ", " << w.y << "), pixel " << p.x() << ", " << p.y()
                        << ": ink " << ink << ", halo " << before << " " << after;
          break;
        }
      }
      return seen;
    };
    int in_view = 0;
    for (double y : rules) {
      std::vector<engine::Vec2> points;
      for (double x = 0; x < 420; x += 15) {
        if (std::fmod(x, 60) != 0) points.push_back({x, y});
      }
      in_view += inked(points, QPoint(0, 1)) > 0;
    }
    for (double x : columns) {
      std::vector<engine::Vec2> points;
      for (int r = 0; r < 27; ++r) points.push_back({x, r * 11.0 + 5.5});
      in_view += inked(points, QPoint(1, 0)) > 0;
    }
    EXPECT_GE(in_view, 10) << "lines seen in view";
    // The sheet where the view shows it, widened by its halo (8 pixels, whole device pixels) and
    // clipped to the view: a few pixels past the sheet's lines on every side, nothing beyond.
    const engine::WorldPoint a = view.ToScreenExact(0, 0), b = view.ToScreenExact(420, 297);
    const QRectF covered = QRectF(QPointF(a.x, a.y), QPointF(b.x, b.y))
                               .normalized()
                               .adjusted(-8, -8, 8, 8)
                               .intersected(QRectF(0, 0, 600, 400));
    const double device_pixels =
        std::ceil(covered.width() * c.ratio + 1) * std::ceil(covered.height() * c.ratio + 1);
    EXPECT_LE(static_cast<double>(renderer.shown_layer_bytes()), device_pixels * 4)
        << "of " << image.sizeInBytes() << " for the view";
  }
}

// A rubber band's items are shown moved by the temporary drawing's offset; a drag preview is not.
TEST_F(RenderTest, PreviewItemsAreShownAtTheirOffset) {
  engine::EngineDocument doc;
  const engine::ViewTransform view = UnitView(200, 100);
  QImage image = Paint(doc, view);
  DrawingRenderer renderer;
  QPainter painter(&image);
  engine::TemporaryDrawing temp;
  engine::EngineElement line;
  line.Define(20, 20, 60, 20);
  temp.items.push_back({engine::EngineAttributes(0, 2, 1, 1), line});
  temp.drag_preview.push_back({engine::EngineAttributes(0, 2, 1, 1), line});
  temp.offset = {100, 40};
  renderer.PaintTemporary(painter, view, temp);
  painter.end();
  EXPECT_GT(image.pixelColor(140, 40).red(), 200) << "the item moved by the offset";
  EXPECT_GT(image.pixelColor(40, 80).red(), 200) << "the drag preview where it is";
  EXPECT_TRUE(IsWhite(image.pixel(140, 80)));
  EXPECT_TRUE(IsWhite(image.pixel(40, 40)));
}

TEST_F(RenderTest, PngFileAndFailedWrite) {
  std::unique_ptr<engine::EngineDocument> doc = testing::TestDrawing();
  const auto dir = TempDir();
  const std::string path = (dir / "drawing.png").string();
  std::string error;
  ASSERT_TRUE(WritePng(*doc, path, 800, 560, {}, &error)) << error;
  QImage back(QString::fromStdString(path));
  ASSERT_EQ(back.size(), QSize(800, 560));
  int inked = 0;
  for (int y = 0; y < back.height(); y += 2) {
    for (int x = 0; x < back.width(); x += 2) inked += IsWhite(back.pixel(x, y)) ? 0 : 1;
  }
  EXPECT_GT(inked, 500);

  // A write that cannot happen (a file-size limit stops the superuser too) reports why and
  // leaves the old file alone.
  const auto before = std::filesystem::file_size(path);
  error.clear();
  bool ok = true;
  {
    zelvart::testing::FileSizeLimit limit(16);
    ok = WritePng(*doc, path, 100, 100, {}, &error);
  }
  EXPECT_FALSE(ok);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(std::filesystem::file_size(path), before);
  EXPECT_FALSE(WritePng(*doc, (dir / "missing" / "x.png").string(), 10, 10, {}, &error));
  std::filesystem::remove_all(dir);
}

TEST_F(RenderTest, PdfIsVectorWithJapaneseText) {
  std::unique_ptr<engine::EngineDocument> doc = testing::TestDrawing();
  // Ideographs whose glyphs the font shares with radical code points read back as themselves.
  AddText(*doc, "工事名 長さ 金物 一覧 文字", 10, 80, 8);
  const auto dir = TempDir();
  const std::string path = (dir / "drawing.pdf").string();
  std::string error;
  PdfOptions options;
  options.title = "test";
  ASSERT_TRUE(WritePdf(*doc, path, options, &error)) << error;

  const std::string text = Run("pdftotext -enc UTF-8 '" + path + "' - 2>&1");
  EXPECT_NE(text.find("部品リスト"), std::string::npos) << text;
  EXPECT_NE(text.find("ﾌﾟﾚｰﾄ 12x300"), std::string::npos) << text;
  EXPECT_NE(text.find("工事名 長さ 金物 一覧 文字"), std::string::npos) << text;
  EXPECT_NE(text.find("存在しない書体"), std::string::npos) << text;
  // The embedded font is the renamed, changed copy of the shipped one.
  const std::string fonts = Run("pdffonts '" + path + "' 2>&1");
  EXPECT_NE(fonts.find("ZvFGothic"), std::string::npos) << fonts;
  // Vector output: no raster images inside.
  const std::string images = Run("pdfimages -list '" + path + "' 2>&1");
  EXPECT_EQ(images.find("image "), std::string::npos) << images;
  const std::string info = Run("pdfinfo '" + path + "' 2>&1");
  EXPECT_NE(info.find("(A3)"), std::string::npos) << info;

  // Rasterised by poppler, the page shows the drawing.
  Run("pdftoppm -r 40 -png -singlefile '" + path + "' '" + (dir / "page").string() + "'");
  QImage page(QString::fromStdString((dir / "page.png").string()));
  ASSERT_FALSE(page.isNull());
  int inked = 0;
  for (int y = 0; y < page.height(); ++y) {
    for (int x = 0; x < page.width(); ++x) inked += IsWhite(page.pixel(x, y)) ? 0 : 1;
  }
  EXPECT_GT(inked, 300);
  std::filesystem::remove_all(dir);
}

// The shipped fixed-pitch face is the installed one renamed, with the same glyphs (it maps no
// radical code points); the proportional stand-in loses its radical code points and nothing else.
TEST_F(RenderTest, ShippedFontsLoseOnlyTheRadicalCodePoints) {
  const QString fixed_path = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
  const QString stand_in_path = "/usr/share/fonts/opentype/ipaexfont-gothic/ipaexg.ttf";
  if (!QFile::exists(fixed_path) || !QFile::exists(stand_in_path)) {
    GTEST_SKIP() << "the shipped fonts are not installed";
  }
  auto glyph = [](const QRawFont& f, const QString& s) {
    QList<quint32> g = f.glyphIndexesForString(s);
    return g.isEmpty() ? 0u : g.front();
  };
  const char* kept[] = {"文", "工", "長", "A", "W", "ｱ", "鋼"};

  const QByteArray data = ShippedFontData("IPAGothic");
  QRawFont changed(data, 32);
  ASSERT_TRUE(changed.isValid());
  QRawFont original(fixed_path, 32);
  ASSERT_TRUE(original.isValid());
  EXPECT_EQ(glyph(changed, "⽂"), 0u);  // U+2F42
  for (const char* s : kept) EXPECT_EQ(glyph(changed, s), glyph(original, s)) << s;
  // Renamed in its names, the Japanese one too; the copyright notice still names its maker.
  EXPECT_EQ(changed.familyName(), "ZvFGothic");
  const auto utf16 = [](const QString& s) {
    QByteArray bytes;
    for (QChar c : s) {
      bytes.append(static_cast<char>(c.unicode() >> 8))
          .append(static_cast<char>(c.unicode() & 0xFF));
    }
    return bytes;
  };
  EXPECT_TRUE(data.contains(utf16("ZvFゴシック")));
  EXPECT_FALSE(data.contains(utf16("IPAゴシック")));
  EXPECT_TRUE(data.contains(utf16("Promotion Agency, Japan (IPA)")));

  QFile file(stand_in_path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray stand_in_data = file.readAll();
  QRawFont stand_in(stand_in_data, 32);
  QRawFont dropped(DropCodePoints(stand_in_data, 0x2E80, 0x2FDF), 32);
  ASSERT_TRUE(dropped.isValid());
  EXPECT_NE(glyph(stand_in, "⽂"), 0u);
  EXPECT_EQ(glyph(dropped, "⽂"), 0u);
  EXPECT_EQ(glyph(dropped, "⼯"), 0u);  // U+2F2F
  for (const char* s : kept) EXPECT_EQ(glyph(dropped, s), glyph(stand_in, s)) << s;

  // Data that is not a font is handed back unchanged.
  EXPECT_EQ(DropCodePoints("not a font", 0x2E80, 0x2FDF), QByteArray("not a font"));
  EXPECT_EQ(RenameFont("xx", "a", "bb"), QByteArray("xx"));
}

TEST_F(RenderTest, PaperMappingFollowsTheLayerGroupScale) {
  engine::EngineDocument doc;
  AddLine(doc, 0, 0, 1000, 500);
  engine::EngineLayerGroup g = doc.GetLayerGroup(0);
  g.SetScaleX(0.1);  // 1:10 drawing
  g.SetScaleY(0.1);
  doc.UpdateLayerGroup(g);
  std::optional<PaperRect> paper = DrawingPaperExtents(doc);
  ASSERT_TRUE(paper.has_value());
  EXPECT_DOUBLE_EQ(paper->width, 100.0);
  EXPECT_DOUBLE_EQ(paper->height, 50.0);
  EXPECT_DOUBLE_EQ(FitFactor(*paper, 420, 297, 10), 1.0);  // fits: own scale
  EXPECT_DOUBLE_EQ(FitFactor({0, 0, 800, 100}, 420, 297, 10), 400.0 / 800.0);
  EXPECT_FALSE(DrawingPaperExtents(engine::EngineDocument()).has_value());
}

// An "@" font is its face written downwards: an unflagged text in "@ＭＳ ゴシック" paints as the
// same text flagged vertical in "ＭＳ ゴシック", and not as that text written across.
TEST_F(RenderTest, AnAtFontWritesItsFaceDownwards) {
  const int upright = engine::AddFont("ＭＳ ゴシック");
  const int downwards = engine::AddFont("@ＭＳ ゴシック");
  const auto paint = [&](int font, bool flagged) {
    engine::EngineDocument doc;
    AddText(doc, "タナカ", 20, 10, 12, 1, 0.0, font,
            engine::MakeTextFormat(0, 0, flagged ? -1 : 0));
    return Paint(doc, UnitView(80, 80));
  };
  const QImage at_font = paint(downwards, false);
  EXPECT_EQ(at_font, paint(upright, true));
  EXPECT_EQ(at_font, paint(downwards, true));
  EXPECT_NE(at_font, paint(upright, false));
}

// A page leaves out the elements it is told to (the item points of a sheet) and paints the rest,
// points included, on paper and in a PDF.
TEST_F(RenderTest, APageLeavesOutTheElementsItIsToldTo) {
  engine::EngineDocument doc;
  AddLine(doc, 0, 40, 100, 40);
  std::int32_t points[2] = {};
  for (int i = 0; i < 2; ++i) {
    engine::EngineElement p;
    p.Define(10 + 40 * i, 25);
    points[i] = doc.AddElement(p, {});
  }
  const double px_per_mm = 8;
  RenderOptions options;
  options.line_width = 3;
  options.left_out = {points[0]};
  QImage image(100 * px_per_mm, 50 * px_per_mm, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    PaintPaperRect(painter, QRectF(0, 0, image.width(), image.height()), px_per_mm, doc,
                   {0, 0, 100, 50}, 1.0, options);
  }
  const auto inked_near = [&](double x_mm, double y_mm) {
    const int cx = static_cast<int>(x_mm * px_per_mm);
    const int cy = image.height() - static_cast<int>(y_mm * px_per_mm);
    int inked = 0;
    for (int y = cy - 4; y <= cy + 4; ++y) {
      for (int x = cx - 4; x <= cx + 4; ++x) inked += IsWhite(image.pixel(x, y)) ? 0 : 1;
    }
    return inked;
  };
  EXPECT_EQ(inked_near(10, 25), 0) << "the left-out point";
  EXPECT_GT(inked_near(50, 25), 0) << "the other point";
  EXPECT_GT(inked_near(70, 40), 0) << "the rule";
}

// The point of a print area or CSV table item (green, at its sheet's corner) marks the sheet for
// the output; no page shows it, whoever asks for the page (印刷 names it, PDF出力 and the window's
// PDFに出力 do not), while a point of the drawing itself is printed.
TEST_F(RenderTest, NoPageShowsTheOutputItemsPoints) {
  engine::EngineDocument doc;
  AddLine(doc, 0, 50, 100, 50);  // the drawing spans the page: the whole drawing is the range
  const auto add_point = [&doc](double x, double y, const char* group) {
    engine::EngineElement p;
    p.Define(x, y);
    if (*group != '\0') doc.BeginGroup(group);
    doc.AddElement(p, engine::EngineAttributes(0, 3, 1, 1));
    if (*group != '\0') doc.EndGroup(group);
  };
  add_point(0, 0, "PArea,1 [A],100,50,0,0");
  add_point(100, 0, "CArea,1,2");
  add_point(50, 25, "");  // the drawing's own point

  const auto greens_near = [](const QImage& image, double x_mm, double y_mm, double px_per_mm) {
    const int cx = static_cast<int>(x_mm * px_per_mm);
    const int cy = image.height() - 1 - static_cast<int>(y_mm * px_per_mm);
    int greens = 0;
    for (int y = std::max(cy - 6, 0); y <= std::min(cy + 6, image.height() - 1); ++y) {
      for (int x = std::max(cx - 6, 0); x <= std::min(cx + 6, image.width() - 1); ++x) {
        const QColor c = image.pixelColor(x, y);
        greens += c.green() > 120 && c.red() < 100 && c.blue() < 100 ? 1 : 0;
      }
    }
    return greens;
  };

  // On paper (a printer's page).
  const double px_per_mm = 8;
  QImage paper(100 * px_per_mm, 50 * px_per_mm, QImage::Format_RGB32);
  paper.fill(Qt::white);
  {
    QPainter painter(&paper);
    RenderOptions options;
    options.line_width = 3;
    PaintPaperRect(painter, QRectF(0, 0, paper.width(), paper.height()), px_per_mm, doc,
                   {0, 0, 100, 50}, 1.0, options);
  }
  EXPECT_EQ(greens_near(paper, 0, 0, px_per_mm), 0) << "the print area's point";
  EXPECT_EQ(greens_near(paper, 100, 0, px_per_mm), 0) << "the CSV table's point";
  EXPECT_GT(greens_near(paper, 50, 25, px_per_mm), 0) << "the drawing's point";

  // In a PDF file of the range and of the whole drawing, rasterised by poppler.
  const auto dir = TempDir();
  struct Case {
    const char* name;
    std::optional<PaperRect> range;
  } cases[] = {{"range", PaperRect{0, 0, 100, 50}}, {"whole", std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = (dir / (std::string(c.name) + ".pdf")).string();
    PdfOptions options;
    options.page_width_mm = 100;
    options.page_height_mm = 50;
    options.margin_mm = 0;
    options.factor = 1.0;
    options.paper = c.range;
    std::string error;
    ASSERT_TRUE(WritePdf(doc, path, options, &error)) << error;
    const std::string png = (dir / c.name).string();
    Run("pdftoppm -r 203 -png -singlefile '" + path + "' '" + png + "'");
    QImage page(QString::fromStdString(png + ".png"));
    ASSERT_FALSE(page.isNull());
    const double page_px_per_mm = page.width() / 100.0;
    EXPECT_EQ(greens_near(page, 0, 0, page_px_per_mm), 0) << "the print area's point";
    EXPECT_EQ(greens_near(page, 100, 0, page_px_per_mm), 0) << "the CSV table's point";
    EXPECT_GT(greens_near(page, 50, 25, page_px_per_mm), 0) << "the drawing's point";
  }
  // Nor is a PDF written into the drawing's own file under a name of it.
  const std::string own = (dir / "plan.zrw").string();
  ASSERT_TRUE(platform::WriteFileKeepingOldBytes(own, "drawing"));
  std::filesystem::create_symlink(own, dir / "plan.pdf");
  engine::EngineDocument named(own);
  std::string error;
  EXPECT_FALSE(WritePdf(named, (dir / "plan.pdf").string(), {}, &error));
  EXPECT_EQ(error, "開いている図面のﾌｧｲﾙです");
  EXPECT_EQ(zelvart::testing::TempDir::Get(own), "drawing");
  std::filesystem::remove_all(dir);
}

// A dimension's defining points (the points of its drawn block) show as dots in the window but
// on no page, on paper or in a PDF, while its lines print; a point of the drawing itself prints.
TEST_F(RenderTest, ADimensionsDefiningPointsStayOffPaper) {
  engine::EngineDocument doc;
  AddLine(doc, 0, 50, 100, 50);  // the drawing spans the page
  engine::EngineDimensionData d;
  d.text_point = {50, 45};
  d.parts.resize(3);
  d.parts[0].Define(20, 40, 80, 40);  // dimension line
  d.parts[1].Define(20, 10);          // defining points
  d.parts[2].Define(80, 10);
  engine::EngineElement dim;
  ASSERT_TRUE(dim.DefineDimension(d));
  doc.AddElement(dim, engine::EngineAttributes(0, 3, 1, 1));
  engine::EngineElement point;
  point.Define(50, 25);
  doc.AddElement(point, engine::EngineAttributes(0, 3, 1, 1));

  const auto greens_near = [](const QImage& image, double x_mm, double y_mm, double px_per_mm) {
    const int cx = static_cast<int>(x_mm * px_per_mm);
    const int cy = image.height() - 1 - static_cast<int>(y_mm * px_per_mm);
    int greens = 0;
    for (int y = std::max(cy - 6, 0); y <= std::min(cy + 6, image.height() - 1); ++y) {
      for (int x = std::max(cx - 6, 0); x <= std::min(cx + 6, image.width() - 1); ++x) {
        const QColor c = image.pixelColor(x, y);
        greens += c.green() > 120 && c.red() < 100 && c.blue() < 100 ? 1 : 0;
      }
    }
    return greens;
  };
  const auto expect_on_page = [&](const QImage& page, double px_per_mm) {
    EXPECT_EQ(greens_near(page, 20, 10, px_per_mm), 0) << "a defining point";
    EXPECT_EQ(greens_near(page, 80, 10, px_per_mm), 0) << "a defining point";
    EXPECT_GT(greens_near(page, 50, 40, px_per_mm), 0) << "the dimension line";
    EXPECT_GT(greens_near(page, 50, 25, px_per_mm), 0) << "the drawing's point";
  };

  // The window shows them.
  const QImage window = Paint(doc, UnitView(100, 60));
  EXPECT_GT(greens_near(window, 20, 10, 1), 0) << "a defining point in the window";
  EXPECT_GT(greens_near(window, 80, 10, 1), 0) << "a defining point in the window";

  // On paper (a printer's page).
  const double px_per_mm = 8;
  QImage paper(100 * px_per_mm, 50 * px_per_mm, QImage::Format_RGB32);
  paper.fill(Qt::white);
  {
    QPainter painter(&paper);
    RenderOptions options;
    options.line_width = 3;
    PaintPaperRect(painter, QRectF(0, 0, paper.width(), paper.height()), px_per_mm, doc,
                   {0, 0, 100, 50}, 1.0, options);
  }
  {
    SCOPED_TRACE("on paper");
    expect_on_page(paper, px_per_mm);
  }

  // In a PDF file, rasterised by poppler.
  const auto dir = TempDir();
  const std::string path = (dir / "dimension.pdf").string();
  PdfOptions options;
  options.page_width_mm = 100;
  options.page_height_mm = 50;
  options.margin_mm = 0;
  options.factor = 1.0;
  options.paper = PaperRect{0, 0, 100, 50};
  std::string error;
  ASSERT_TRUE(WritePdf(doc, path, options, &error)) << error;
  const std::string png = (dir / "dimension").string();
  Run("pdftoppm -r 203 -png -singlefile '" + path + "' '" + png + "'");
  QImage page(QString::fromStdString(png + ".png"));
  ASSERT_FALSE(page.isNull());
  {
    SCOPED_TRACE("in a PDF");
    expect_on_page(page, page.width() / 100.0);
  }
  std::filesystem::remove_all(dir);
}

// A print run's pages look at what lies on them: neither a page on paper nor a PDF file of many
// pages walks the whole drawing again per page for the output items' points, which still stay
// off (a sheet of many pages over a big drawing would visit every element for every page).
TEST_F(RenderTest, APrintRunWalksTheDrawingAtMostOnce) {
  engine::EngineDocument doc;
  constexpr int kPages = 12;
  for (int i = 0; i < 400; ++i)
    AddLine(doc, i % 20 * 60.0, i / 20 * 5.0, i % 20 * 60.0 + 40, i / 20 * 5.0);
  engine::EngineElement point;
  point.Define(0, 0);
  doc.BeginGroup("PArea,1 [A],100,50,0,0");
  const std::int32_t item = doc.AddElement(point, engine::EngineAttributes(0, 3, 1, 1));
  doc.EndGroup("PArea,1 [A],100,50,0,0");
  const std::uint64_t live = static_cast<std::uint64_t>(doc.LiveElementCount());

  const double px_per_mm = 2;
  std::vector<PlacedPage> pages;
  const std::uint64_t before = doc.WalkSteps();
  for (int p = 0; p < kPages; ++p) {
    const PaperRect sheet{p * 100.0, 0, 100, 50};
    pages.push_back(PlacePage(sheet, 1.0, 297, 210));
    QImage image(static_cast<int>(297 * px_per_mm), static_cast<int>(210 * px_per_mm),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintPaperRect(painter, QRectF(0, 0, image.width(), image.height()), px_per_mm, doc, sheet, 1.0,
                   {});
  }
  const std::uint64_t on_paper = doc.WalkSteps() - before;
  const auto dir = TempDir();
  std::string error;
  ASSERT_TRUE(WritePdfPages(doc, (dir / "run.pdf").string(), pages, "run", &error)) << error;
  const std::uint64_t in_pdf = doc.WalkSteps() - before - on_paper;
  EXPECT_LE(on_paper, live + 1) << "steps over " << live << " elements for " << kPages << " pages";
  EXPECT_LE(in_pdf, live + 1) << "steps over " << live << " elements for " << kPages << " pages";
  EXPECT_EQ(engine::FindOutputItemPoints(doc), std::vector<std::int32_t>{item});
  std::filesystem::remove_all(dir);
}

// Two sheets 10 apart, each framed on its own edges, printed as pages: a page shows its own
// frame whole (the same as a page of a wider rectangle shows) and nothing of its neighbour, not
// even as hidden text in the PDF.
TEST_F(RenderTest, APrintedSheetShowsItsFrameWholeAndNothingOfItsNeighbour) {
  engine::EngineDocument doc;
  for (const double x : {0.0, 110.0}) {
    AddLine(doc, x, 0, x + 100, 0);
    AddLine(doc, x + 100, 0, x + 100, 50);
    AddLine(doc, x + 100, 50, x, 50);
    AddLine(doc, x, 50, x, 0);
  }
  AddText(doc, "甲板", 40, 20, 8);
  AddText(doc, "乙板", 150, 20, 8);
  std::vector<PlacedPage> pages;
  for (const double x : {0.0, 110.0}) pages.push_back(PlacePage({x, 0, 100, 50}, 0.95, 297, 210));
  EXPECT_EQ(pages[0].page_width_mm, 297);  // turned to the sheet: landscape
  EXPECT_DOUBLE_EQ(pages[0].factor, 0.95);

  const double px_per_mm = 8;
  const auto paint = [&](PaperRect sheet) {
    QImage image(static_cast<int>(297 * px_per_mm), static_cast<int>(210 * px_per_mm),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintPaperRect(painter, QRectF(0, 0, image.width(), image.height()), px_per_mm, doc, sheet,
                   0.95, {});
    return image;
  };
  const QImage page = paint(pages[0].sheet);
  EXPECT_EQ(page, paint({-3, -3, 106, 56}));  // a wider rectangle about the same middle
  int inked = 0;
  for (int y = 0; y < page.height(); ++y) {
    for (int x = 0; x < page.width(); ++x) inked += IsWhite(page.pixel(x, y)) ? 0 : 1;
  }
  EXPECT_GT(inked, 4 * 100 * 0.95 * px_per_mm);  // the frame at least

  const auto dir = TempDir();
  const std::string path = (dir / "pages.pdf").string();
  std::string error;
  ASSERT_TRUE(WritePdfPages(doc, path, pages, "test", &error)) << error;
  for (const auto& [n, own, other] : {std::tuple{1, "甲板", "乙板"}, {2, "乙板", "甲板"}}) {
    const std::string text = Run("pdftotext -enc UTF-8 -f " + std::to_string(n) + " -l " +
                                 std::to_string(n) + " '" + path + "' - 2>&1");
    EXPECT_NE(text.find(own), std::string::npos) << n << ": " << text;
    EXPECT_EQ(text.find(other), std::string::npos) << n << ": " << text;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zelvart::render
