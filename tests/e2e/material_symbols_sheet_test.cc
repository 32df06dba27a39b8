// The material symbols of sets A, B and C side by side on one sheet, each at the size an order
// sheet draws it: A as on the sketch-note sheet, B in a sketch sheet's row and in its legend
// (factor 0.3), C as on the plating-kind table (a template in tenths of a millimetre). Every
// symbol must stay inside its cell; the sheet is left in the drawing with its print area, so that
// the export checks render it (e2e_exports) for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/element.h"
#include "engine/io/drawing_files.h"
#include "host/drawing_wrappers.h"
#include "host/host_test_env.h"
#include "platform/files.h"
#include "sheets/frame/output_items.h"
#include "sheets/layouts/material_symbols.h"

namespace zelvart {
namespace {

const std::string kOut = ZELVART_E2E_OUT;

// A4 landscape in millimetres: a heading row, then one 18 high row per material; the columns'
// centres.
constexpr double kWidth = 297, kHeight = 210, kRowHeight = 18, kFirstRowY = 160;
constexpr std::array<double, 4> kColumnX = {120, 160, 200, 240};
constexpr std::array<const char*, 4> kColumnTitle = {"A", "B", "B ×0.3", "C"};
constexpr int kSymbolColour = 5, kTextColour = 7;

void Text(double x, double y, std::string text, double height, int h_align = 1) {
  DrawText(x, y, 0, text, height, 1, h_align, 1, kTextColour, 1);
}

// What a cell holds, in drawing order: "A" an arc, "L" a line, the text of a text.
std::string Summary(const engine::EngineDocument& doc, std::int32_t after) {
  std::string out;
  for (std::int32_t id = after + 1; id <= doc.ElementCount(); ++id) {
    const engine::EngineElement* el = doc.PeekElement(id);
    if (el == nullptr) continue;
    if (!out.empty()) out += " ";
    if (el->Kind() == engine::kKindArc) out += "A";
    if (el->Kind() == engine::kKindLine) out += "L";
    if (el->Kind() == engine::kKindText) out += el->TextString();
  }
  return out;
}

// The smallest box round what was drawn after `after`: {min x, min y, max x, max y}.
std::array<double, 4> Extent(const engine::EngineDocument& doc, std::int32_t after) {
  std::array<double, 4> box = {1e300, 1e300, -1e300, -1e300};
  const auto add = [&box](double x, double y) {
    box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
  };
  for (std::int32_t id = after + 1; id <= doc.ElementCount(); ++id) {
    const engine::EngineElement* el = doc.PeekElement(id);
    if (el == nullptr) continue;
    if (el->Kind() == engine::kKindArc) {
      add(el->X() - el->Radius(), el->Y() - el->Radius());
      add(el->X() + el->Radius(), el->Y() + el->Radius());
    } else if (el->Kind() == engine::kKindLine) {
      add(el->StartX(), el->StartY());
      add(el->EndX(), el->EndY());
    } else if (el->Kind() == engine::kKindText) {
      for (int k = 0; k < 9; ++k) add(el->Vertex(k).X(), el->Vertex(k).Y());
    }
  }
  return box;
}

class MaterialSymbolsSheetTest : public testing::HostTest {};

TEST_F(MaterialSymbolsSheetTest, EachSetDrawsItsGradesInsideTheirCells) {
  engine::EngineDocument& doc = NewDrawing(kOut + "/material-symbols.zrw");
  SetTarget("図面");
  // Set C's labels take anchor 24's text attributes (as the shipped plating-kind template has
  // them) and its outlines anchor 4's colour; that template is in tenths of a millimetre
  // (drawing scale 0.1), and its sheet puts the symbol 24 units left of the column point.
  std::array<ColumnAnchor, 100> anchors{};
  anchors[4].Colour = kSymbolColour;
  anchors[24] = ColumnAnchor{0, 0, 20, 0.8, 0, 0, kSymbolColour};
  using Draw = std::function<int(double, double, const std::string&)>;
  const std::array<Draw, 4> sets = {
      [](double x, double y, const std::string& m) {
        return DrawMaterialSymbolA(x, y, m, kSymbolColour, 1, 1);
      },
      [](double x, double y, const std::string& m) {
        return DrawMaterialSymbolB(x, y, m, kSymbolColour, 1, 1);
      },
      [](double x, double y, const std::string& m) {
        return DrawMaterialSymbolB(x, y, m, kSymbolColour, 1, 0.3);
      },
      [&anchors](double x, double y, const std::string& m) {
        return DrawMaterialSymbolC(x - 2.4, y, m, anchors, 0.1, 1);
      },
  };
  struct Case {
    const char* material;
    std::array<const char*, 4> drawn;  // A, B, B at 0.3, C
  } cases[] = {
      {"SS400", {"", "", "", ""}},
      {"SM490A", {"A", "A", "A", "A"}},
      {"SN490B", {"L L L L", "L L L L", "L L L L", "N B A"}},
      {"SN400A", {"", "L L L L L L", "L L L L L L", "※"}},
      {"SN400B", {"L L L", "L L L", "L L L", "L L L L N B"}},
      {"SN490C", {"L L L L", "L L L L", "L L L L", "N C A"}},
      {"SS490", {"", "", "", "※"}},
      {"Ｍ：SN490B", {"L L L L", "L L L L", "L L L L", "N B A"}},
  };

  for (const auto& [x1, y1, x2, y2] :
       std::vector<std::array<double, 4>>{{0, 0, kWidth, 0},
                                          {kWidth, 0, kWidth, kHeight},
                                          {kWidth, kHeight, 0, kHeight},
                                          {0, kHeight, 0, 0}}) {
    DrawLine(x1, y1, x2, y2, 1, kTextColour);
  }
  Text(kWidth / 2, 192, "材質記号", 7);
  Text(20, kFirstRowY + kRowHeight, "材質", 4, 0);
  for (std::size_t c = 0; c < kColumnX.size(); ++c) {
    Text(kColumnX[c], kFirstRowY + kRowHeight, kColumnTitle[c], 4);
  }
  double y = kFirstRowY;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.material);
    Text(20, y, k.material, 4, 0);
    for (std::size_t c = 0; c < sets.size(); ++c) {
      SCOPED_TRACE(kColumnTitle[c]);
      const std::int32_t before = doc.ElementCount();
      sets[c](kColumnX[c], y, k.material);
      EXPECT_EQ(Summary(doc, before), k.drawn[c]);
      if (doc.ElementCount() == before) continue;
      // Inside the cell: 40 wide round the column point, the row's height round the row point.
      const std::array<double, 4> box = Extent(doc, before);
      EXPECT_GT(box[0], kColumnX[c] - 20);
      EXPECT_LT(box[2], kColumnX[c] + 20);
      EXPECT_GT(box[1], y - kRowHeight / 2);
      EXPECT_LT(box[3], y + kRowHeight / 2);
    }
    y -= kRowHeight;
  }
  WriteOutputItem(doc, PrintAreaName(1, "材質記号", kWidth, kHeight, {{0, 0}}, 1), 0, 0);

  ASSERT_TRUE(platform::CreateFolders(kOut));
  // Saved as the program saves a drawing (a drawing's own file is written by its save alone).
  std::string error;
  EXPECT_EQ(engine.SaveAsQuietly(doc, doc.FilePath(), 0, error), engine::ExecStatus::kOk) << error;
}

}  // namespace
}  // namespace zelvart
