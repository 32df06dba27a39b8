// A sheet template that cannot give rows, as a shop might leave it after editing one of the
// shipped templates: every layout and option refuses it through the dispatcher with one box that
// names the file and what is wrong, before anything is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "host/globals.h"
#include "panel/template_loader.h"
#include "platform/files.h"
#include "platform/text.h"
#include "sheets/frame/order_sheet_frame.h"
#include "sheets/frame/template_builder.h"
#include "sheets/frame/template_parameters.h"
#include "sheets/output_dispatcher.h"
#include "sheets/sheets_fixture.h"

namespace zelvart {
namespace {

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The text of a template file's text line (its last field, in double quotes), half width; ""
// for other lines.
std::string TextOf(const std::string& line) {
  if (line.size() < 2 || line.back() != '"') return "";
  const std::size_t open = line.rfind('"', line.size() - 2);
  if (open == std::string::npos) return "";
  return platform::ToHalfWidth(line.substr(open + 1, line.size() - open - 2));
}

// The template file's lines with every text line whose text `is` says so given the text
// `replacement` (the line dropped when it is null); whether any line was.
bool EditTexts(std::vector<std::string>& lines, bool (*is)(const std::string& text),
               const char* replacement) {
  bool matched = false;
  std::vector<std::string> out;
  for (const std::string& line : lines) {
    if (!is(TextOf(line))) {
      out.push_back(line);
      continue;
    }
    matched = true;
    if (replacement != nullptr) {
      out.push_back(line.substr(0, line.rfind('"', line.size() - 2)) + '"' + replacement + '"');
    }
  }
  lines = std::move(out);
  return matched;
}

bool IsRowsText(const std::string& text) { return text.rfind("$行数=", 0) == 0; }
bool IsRowHeightText(const std::string& text) { return text.rfind("$行高さ=", 0) == 0; }
bool IsSheetHeightText(const std::string& text) { return text.rfind("$縦幅=", 0) == 0; }
bool IsSheetWidthText(const std::string& text) { return text.rfind("$横幅=", 0) == 0; }
bool IsColumnWidthText(const std::string& text) { return text.rfind("$列幅=", 0) == 0; }
bool IsMarginText(const std::string& text) { return text.rfind("$余白=", 0) == 0; }
bool IsCellWidthText(const std::string& text) { return text.rfind("$図形領域横幅=", 0) == 0; }
bool IsCellHeightText(const std::string& text) { return text.rfind("$図形領域縦幅=", 0) == 0; }
bool IsMagnificationText(const std::string& text) { return text.rfind("$倍率=", 0) == 0; }
bool IsAnchorText(const std::string& text) {
  const std::string n = platform::Trim(text.substr(std::min<std::size_t>(1, text.size())));
  return text.rfind('$', 0) == 0 && !n.empty() &&
         std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The anchor number of a template text ("$n" or "＄ｎ"), -1 for another text.
int AnchorOf(const std::string& text) {
  return IsAnchorText(text) ? std::atoi(platform::Trim(text.substr(1)).c_str()) : -1;
}

// The y of a template file's text line (its 9th field); none for another line.
std::optional<double> TextLineY(const std::string& line) {
  std::istringstream in(line);
  std::string field;
  for (int i = 0; i < 9 && in >> field; ++i) {
    if (i == 0 && field != "T") return std::nullopt;
  }
  return in ? std::optional<double>(std::atof(field.c_str())) : std::nullopt;
}

// The template file's lines without the anchor texts of its rows: those standing less than a
// row height above or below "$1" (a row may have two storeys), the others (page totals, the
// heads of pages) kept; whether it holds "$1" and a row height.
bool DropRowAnchors(std::vector<std::string>& lines) {
  std::optional<double> row_y;
  double row_height = 0;
  for (const std::string& line : lines) {
    const std::string text = TextOf(line);
    if (AnchorOf(text) == 1) row_y = TextLineY(line);
    if (IsRowHeightText(text)) row_height = std::atof(text.substr(text.find('=') + 1).c_str());
  }
  if (!row_y || !(row_height > 0)) return false;
  std::vector<std::string> out;
  for (const std::string& line : lines) {
    const std::optional<double> y = TextLineY(line);
    if (AnchorOf(TextOf(line)) >= 0 && y && std::fabs(*y - *row_y) < row_height) continue;
    out.push_back(line);
  }
  lines = std::move(out);
  return true;
}

using P = SheetParameter;
using F = ParameterFault;

struct Damage {
  const char* what;
  std::function<bool(std::vector<std::string>&)> edit;  // false: the template has no such text
  std::string message;
  const char* names;  // the parameter as the box shows it; null: none
};

std::vector<Damage> Damages() {
  const auto set_rows = [](const char* text) {
    return [text](std::vector<std::string>& l) { return EditTexts(l, IsRowsText, text); };
  };
  const auto set_height = [](const char* text) {
    return [text](std::vector<std::string>& l) { return EditTexts(l, IsRowHeightText, text); };
  };
  // The page sizes: every order sheet writes them into its print area item.
  const auto set_size = [](bool (*is)(const std::string&), const char* text) {
    return [is, text](std::vector<std::string>& l) { return EditTexts(l, is, text); };
  };
  return {
      {"rows missing",
       [](std::vector<std::string>& l) { return EditTexts(l, IsRowsText, nullptr); },
       ParameterFaultMessage(P::kRowsPerPage, F::kMissing), nullptr},
      {"rows 0", set_rows("$行数=0"), ParameterFaultMessage(P::kRowsPerPage, F::kRowsRange),
       "$行数=0"},
      {"rows negative", set_rows("$行数=-3"), ParameterFaultMessage(P::kRowsPerPage, F::kRowsRange),
       "$行数=-3"},
      {"rows not a number", set_rows("$行数=十五"),
       ParameterFaultMessage(P::kRowsPerPage, F::kNotNumber), "$行数=十五"},
      {"rows too many", set_rows("$行数=100000"),
       ParameterFaultMessage(P::kRowsPerPage, F::kRowsRange), "$行数=100000"},
      {"row height 0", set_height("$行高さ=0"),
       ParameterFaultMessage(P::kRowHeight, F::kNotAboveZero), "$行高さ=0"},
      {"row height negative", set_height("$行高さ=-12"),
       ParameterFaultMessage(P::kRowHeight, F::kNotAboveZero), "$行高さ=-12"},
      {"row height not a number", set_height("$行高さ=十二"),
       ParameterFaultMessage(P::kRowHeight, F::kNotAboveZero), "$行高さ=十二"},
      {"row height huge", set_height("$行高さ=1e300"),
       ParameterFaultMessage(P::kRowHeight, F::kTooLarge), "$行高さ=1e300"},
      {"row height beyond a double", set_height("$行高さ=1e400"),
       ParameterFaultMessage(P::kRowHeight, F::kTooLarge), "$行高さ=1e400"},
      // Written as a plain text, it is no parameter: the rows of a page would lie on one line.
      {"row height missing", set_height("行高さ=12"),
       ParameterFaultMessage(P::kRowHeight, F::kMissing), nullptr},
      {"width missing", set_size(IsSheetWidthText, nullptr),
       ParameterFaultMessage(P::kSheetWidth, F::kMissing), nullptr},
      {"width 0", set_size(IsSheetWidthText, "$横幅=0"),
       ParameterFaultMessage(P::kSheetWidth, F::kNotAboveZero), "$横幅=0"},
      {"width negative", set_size(IsSheetWidthText, "$横幅=-420"),
       ParameterFaultMessage(P::kSheetWidth, F::kNotAboveZero), "$横幅=-420"},
      {"width not a number", set_size(IsSheetWidthText, "$横幅=A3"),
       ParameterFaultMessage(P::kSheetWidth, F::kNotAboveZero), "$横幅=A3"},
      {"width huge", set_size(IsSheetWidthText, "$横幅=1e300"),
       ParameterFaultMessage(P::kSheetWidth, F::kTooLarge), "$横幅=1e300"},
      {"width beyond a double", set_size(IsSheetWidthText, "$横幅=1e400"),
       ParameterFaultMessage(P::kSheetWidth, F::kTooLarge), "$横幅=1e400"},
      {"height missing", set_size(IsSheetHeightText, nullptr),
       ParameterFaultMessage(P::kSheetHeight, F::kMissing), nullptr},
      {"height 0", set_size(IsSheetHeightText, "$縦幅=0"),
       ParameterFaultMessage(P::kSheetHeight, F::kNotAboveZero), "$縦幅=0"},
      {"height negative", set_size(IsSheetHeightText, "$縦幅=-297"),
       ParameterFaultMessage(P::kSheetHeight, F::kNotAboveZero), "$縦幅=-297"},
      {"height not a number", set_size(IsSheetHeightText, "$縦幅=nan"),
       ParameterFaultMessage(P::kSheetHeight, F::kNotAboveZero), "$縦幅=nan"},
      {"height huge", set_size(IsSheetHeightText, "$縦幅=1e300"),
       ParameterFaultMessage(P::kSheetHeight, F::kTooLarge), "$縦幅=1e300"},
      {"no column anchors",
       [](std::vector<std::string>& l) { return EditTexts(l, IsAnchorText, nullptr); },
       kNoColumnAnchorsMessage, nullptr},
      // Texts that head the page or its totals do not make rows.
      {"only other anchors than the rows'", DropRowAnchors, kNoColumnAnchorsMessage, nullptr},
      {"cut off half way",
       [](std::vector<std::string>& l) {
         l.resize(l.size() / 2);
         return true;
       },
       kTemplateReadInPartMessage, nullptr},
  };
}

struct Sheet {
  int layout;
  const char* option;
  const char* name;  // frm/<name>.zrw
};

constexpr Sheet kSheets[] = {
    {1, "", "f1-1"},   {2, "", "f2-1"},  {3, "", "f3-1"},   {4, "1", "f4-1"},  {4, "2", "f4-2"},
    {4, "3", "f4-3"},  {4, "4", "f4-4"}, {4, "5", "f4-5"},  {4, "6", "f4-6"},  {4, "7", "f4-7"},
    {5, "1", "f5-1"},  {5, "2", "f5-2"}, {5, "3", "f5-3"},  {6, "", "f6-1"},   {7, "", "f7-1"},
    {8, "", "f8-1"},   {9, "", "f9-1"},  {10, "", "f10-1"}, {11, "", "f11-1"}, {12, "", "f12-1"},
    {13, "", "f13-1"},
};

class TemplateCheckTest : public testing::SheetsTest {
 protected:
  TemplateCheckTest() {
    for (int i = 0; i < 4; ++i) {
      AddRect(300.0 * i, 0, 120 + 10 * i, 60, {"G" + std::to_string(i + 1)});
    }
    GroupEach();
    settings.project_name = "工事A";
    settings.running_number = "5";
    settings.list_number = "7";
  }

  // Loads `text` as the template frm/<name>.zrw of the test's program folder.
  void LoadTemplate(const std::string& name, const std::string& text) {
    const std::string frm = platform::JoinPath(folder.path(), "frm");
    std::filesystem::create_directories(frm);
    const std::string path = platform::JoinPath(frm, name + ".zrw");
    std::ofstream(path, std::ios::binary) << text;
    const TemplateLoadResult r =
        LoadSheetTemplateFrom(engine, "切板発注書 $" + name, folder.path(), nullptr);
    ASSERT_EQ(r.outcome, TemplateLoadOutcome::kLoaded) << path;
    ASSERT_EQ(engine.ActiveDocument(), &doc);
    ASSERT_EQ(LoadedTemplate().path, path);
  }

  // The shipped template of `sheet`, its file's lines.
  static std::vector<std::string> Shipped(const Sheet& sheet) {
    return Lines(ReadText(
        platform::JoinPath(platform::JoinPath(ZELVART_INSTALL_DIR, "frm"), sheet.name) + ".zrw"));
  }

  // Gives `lines` the parameter text `text` in place of those `is` picks, or (none there) in a copy
  // of the "$行数=" text's line; with a null `text` drops them.
  static void SetText(std::vector<std::string>& lines, bool (*is)(const std::string&),
                      const char* text) {
    if (EditTexts(lines, is, text) || text == nullptr) return;
    const std::string rows = *std::find_if(
        lines.begin(), lines.end(), [](const std::string& l) { return IsRowsText(TextOf(l)); });
    lines.push_back(rows.substr(0, rows.rfind('"', rows.size() - 2)) + '"' + text + '"');
  }

  // Runs `sheet` from `lines` through the dispatcher. With a `message`: one box ("ｴﾗｰ") says it,
  // then `names` (the parameter as written; "": nothing) and the file, and nothing is drawn; the
  // placement's check before its first prompt says the same. Without: the sheet is drawn and
  // says 作図完了 once.
  void ExpectSheet(const Sheet& sheet, const std::vector<std::string>& lines,
                   const std::string& message, const std::string& names = "") {
    ASSERT_NO_FATAL_FAILURE(LoadTemplate(sheet.name, Joined(lines)));
    settings.layout_number = sheet.layout;
    settings.layout_option = sheet.option;
    Globals().LayoutNumber = sheet.layout;
    Globals().OutputBlockCounter = 3;
    const std::int32_t elements = doc.ElementCount();
    const std::string box =
        message + (names.empty() ? "" : "\r" + names) + "\rﾃﾝﾌﾟﾚｰﾄ: " + LoadedTemplate().path;
    boxes.ClearLog();
    if (!message.empty()) {
      boxes.Expect("ｴﾗｰ", message, ui::Answer::kOk);
      EXPECT_FALSE(CheckOutputTemplate(tally, settings));
      ASSERT_EQ(boxes.Log().size(), 1u);
      EXPECT_EQ(boxes.Log()[0].request.text, box);
    } else {
      EXPECT_TRUE(CheckOutputTemplate(tally, settings));
      ASSERT_EQ(boxes.Log().size(), 0u) << boxes.LastText();
    }
    boxes.ClearLog();
    if (message.empty()) {
      boxes.Expect("確認", kSheetDoneMessage, ui::Answer::kOk);
    } else {
      boxes.Expect("ｴﾗｰ", message, ui::Answer::kOk);
    }
    double x = 0, y = -1000;
    DispatchOutput(x, y, tally, settings, {});
    ASSERT_EQ(boxes.Log().size(), 1u) << (boxes.Log().empty() ? "no box" : boxes.LastText());
    if (message.empty()) {
      EXPECT_GT(doc.ElementCount(), elements);
      return;
    }
    EXPECT_EQ(boxes.Log()[0].request.text, box);
    EXPECT_EQ(doc.ElementCount(), elements) << "something was drawn";
    EXPECT_EQ(Globals().OutputBlockCounter, 3) << "an output block was used up";
  }
};

TEST_F(TemplateCheckTest, EveryLayoutRefusesADamagedTemplateBeforeDrawing) {
  for (const Sheet& sheet : kSheets) {
    const std::string shipped = ReadText(
        platform::JoinPath(platform::JoinPath(ZELVART_INSTALL_DIR, "frm"), sheet.name) + ".zrw");
    ASSERT_FALSE(shipped.empty()) << sheet.name;
    for (const Damage& damage : Damages()) {
      SCOPED_TRACE(std::string(sheet.name) + ": " + damage.what);
      std::vector<std::string> lines = Lines(shipped);
      ASSERT_TRUE(damage.edit(lines)) << "nothing to damage";
      ASSERT_NO_FATAL_FAILURE(LoadTemplate(sheet.name, Joined(lines)));

      settings.layout_number = sheet.layout;
      settings.layout_option = sheet.option;
      Globals().LayoutNumber = sheet.layout;
      Globals().OutputBlockCounter = 3;
      const std::int32_t elements = doc.ElementCount();
      boxes.ClearLog();
      boxes.Expect("ｴﾗｰ", damage.message, ui::Answer::kOk);
      double x = 0, y = -1000;
      const DispatchReport report = DispatchOutput(x, y, tally, settings, {});

      ASSERT_EQ(boxes.Log().size(), 1u);
      const std::string& text = boxes.Log()[0].request.text;
      EXPECT_NE(text.find(LoadedTemplate().path), std::string::npos) << text;
      if (damage.names != nullptr) {
        EXPECT_NE(text.find(damage.names), std::string::npos) << text;
      }
      EXPECT_EQ(doc.ElementCount(), elements) << "something was drawn";
      EXPECT_EQ(Globals().OutputBlockCounter, 3) << "an output block was used up";
      EXPECT_FALSE(report.write_back.running_number);
      EXPECT_FALSE(report.write_back.list_number);
      EXPECT_TRUE(report.cells.Empty());
    }
  }
}

// The check the placement makes before its first prompt is the run's own: for every line of the
// dispatcher's table, on the shipped template, on each damaged one and on sizes that only some
// page rules step by, the check refuses exactly what the run refuses, with the run's box, and
// draws nothing, uses up no output block and leaves the previous run's page lists.
TEST_F(TemplateCheckTest, TheCheckRefusesWhatTheRunRefuses) {
  // Every box is answered and logged: what the check and the run show is compared, not scripted.
  ui::ScriptedMessageBoxes any_box(false);
  ui::App any_forms{loop, any_box, dialogs};
  Globals().Forms = &any_forms;
  struct Variant {
    std::string what;
    std::function<bool(std::vector<std::string>&)> edit;  // false: the template has no such text
    const char* direction;
  };
  const auto one_row_a_page = [](bool (*is)(const std::string&), const char* size) {
    return [is, size](std::vector<std::string>& l) {
      return EditTexts(l, IsRowsText, "$行数=1") && EditTexts(l, is, size);
    };
  };
  std::vector<Variant> variants = {
      {"as shipped", [](std::vector<std::string>&) { return true; }, "上"}};
  for (const Damage& damage : Damages()) variants.push_back({damage.what, damage.edit, "上"});
  // Four pages (two pages of two columns on the slot sheets), stepped by the page height or
  // width unless the layout places its pages itself.
  variants.push_back(
      {"one row a page, no column width", one_row_a_page(IsColumnWidthText, nullptr), "右"});
  variants.push_back(
      {"one row a page, column width 0", one_row_a_page(IsColumnWidthText, "$列幅=0"), "右"});
  variants.push_back(
      {"one row a page, height 4e14 down", one_row_a_page(IsSheetHeightText, "$縦幅=4e14"), "下"});
  variants.push_back(
      {"one row a page, width 0 right", one_row_a_page(IsSheetWidthText, "$横幅=0"), "右"});
  // Layout 11 draws its rows only with count texts: one in each plate.
  for (int i = 0; i < 4; ++i) {
    if (i > 0) PanelRequest().CountTextIds += ",";
    PanelRequest().CountTextIds +=
        std::to_string(builder.Text({300.0 * i + 20, 30}, "A 1枚", tally_testing::kTextColour));
  }
  int checked = 0, refused = 0;
  for (const OutputLayout& layout : OutputLayouts()) {
    if (layout.check == TemplateCheck::kNone) continue;
    const std::string option = layout.layout_option ? layout.layout_option : "";
    const std::string name =
        "f" + std::to_string(layout.layout_number) + "-" + (option.empty() ? "1" : option);
    const std::string shipped =
        ReadText(platform::JoinPath(platform::JoinPath(ZELVART_INSTALL_DIR, "frm"), name) + ".zrw");
    ASSERT_FALSE(shipped.empty()) << name;
    for (const Variant& variant : variants) {
      SCOPED_TRACE(name + ": " + variant.what);
      std::vector<std::string> lines = Lines(shipped);
      if (!variant.edit(lines)) continue;
      ASSERT_NO_FATAL_FAILURE(LoadTemplate(name, Joined(lines)));
      settings.layout_number = layout.layout_number;
      settings.layout_option = option;
      settings.page_direction = variant.direction;
      Globals().LayoutNumber = layout.layout_number;
      Globals().OutputBlockCounter = 3;
      PanelRequest().PagePlateLists = "0,1$2";
      const std::int32_t elements = doc.ElementCount();

      any_box.ClearLog();
      const bool passed = CheckOutputTemplate(tally, settings);
      const std::vector<ui::ScriptedMessageBoxes::Shown> check_boxes = any_box.Log();
      EXPECT_EQ(doc.ElementCount(), elements) << "the check drew";
      EXPECT_EQ(Globals().OutputBlockCounter, 3);
      EXPECT_EQ(PanelRequest().PagePlateLists, "0,1$2");
      ASSERT_EQ(check_boxes.size(), passed ? 0u : 1u);

      any_box.ClearLog();
      double x = 0, y = -1000;
      DispatchOutput(x, y, tally, settings, {});
      const std::vector<ui::ScriptedMessageBoxes::Shown>& run_boxes = any_box.Log();
      // Refused by its template: one "ｴﾗｰ" box first, nothing drawn.
      const bool run_refused = !run_boxes.empty() && run_boxes[0].request.title == "ｴﾗｰ" &&
                               doc.ElementCount() == elements;
      EXPECT_EQ(passed, !run_refused) << (run_boxes.empty() ? "" : run_boxes[0].request.text);
      if (!passed && run_refused) {
        EXPECT_EQ(check_boxes[0].request.title, "ｴﾗｰ");
        EXPECT_EQ(check_boxes[0].request.text, run_boxes[0].request.text);
      }
      ++checked;
      refused += passed ? 0 : 1;
    }
  }
  // Both verdicts came up.
  EXPECT_GT(refused, 0);
  EXPECT_LT(refused, checked);
  Globals().Forms = &forms;
}

// A number a run reads counts as checked once a template check has looked at it in the same
// parameters; one read before is recorded, and taking the record empties it.
TEST(TemplateReadsTest, ANumberReadBeforeAnyCheckIsRecorded) {
  const TemplateParameters params =
      ReadTemplateParameters({TemplateText("$行数=15", 0, 0), TemplateText("$倍率=2", 0, 5)}, 1);
  TakeUncheckedTemplateReads();
  EXPECT_EQ(params.Magnification(), 2);
  EXPECT_EQ(params.RowsPerPage(), 15);
  std::bitset<kSheetParameterCount> expected;
  expected.set(static_cast<std::size_t>(P::kMagnification));
  expected.set(static_cast<std::size_t>(P::kRowsPerPage));
  EXPECT_EQ(TakeUncheckedTemplateReads(), expected);
  EXPECT_TRUE(TakeUncheckedTemplateReads().none());
  const RowParameter factor[] = {{P::kMagnification}};
  EXPECT_EQ(RowParametersFault(params, factor), std::nullopt);
  EXPECT_TRUE(params.Has(P::kRowsPerPage));  // whether it is given is no check of the number
  EXPECT_EQ(params.Magnification(), 2);
  EXPECT_EQ(params.RowsPerPage(), 15);
  expected.reset(static_cast<std::size_t>(P::kMagnification));
  EXPECT_EQ(TakeUncheckedTemplateReads(), expected);
}

// Every line of the dispatcher's table draws its shipped template reading only numbers its
// template checks looked at: a number the rows read that the checks do not know would be drawn
// with whatever the template says, 0 when it says nothing.
TEST_F(TemplateCheckTest, EveryNumberASheetReadsWasChecked) {
  ui::ScriptedMessageBoxes any_box(false);
  ui::App any_forms{loop, any_box, dialogs};
  Globals().Forms = &any_forms;
  // Rows with marks: a text in every plate, matching the keywords the layouts mark by; count
  // texts for layout 11.
  const std::vector<std::string> keywords = {"キリ"};
  settings.hole_keywords = settings.bevel_keywords = settings.plating_keywords = keywords;
  settings.bend_keywords = settings.bend90_keywords = settings.scribe_keywords = keywords;
  for (std::int32_t i = 0; i < tally.PlateCount(); ++i) {
    AddInnerText(i, {300.0 * i + 10, 10}, "22キリ");
    if (i > 0) PanelRequest().CountTextIds += ",";
    PanelRequest().CountTextIds +=
        std::to_string(builder.Text({300.0 * i + 20, 30}, "A 1枚", tally_testing::kTextColour));
  }
  settings.page_direction = "下";
  int drawn = 0;
  for (const OutputLayout& layout : OutputLayouts()) {
    if (layout.check == TemplateCheck::kNone) continue;
    const std::string option = layout.layout_option ? layout.layout_option : "";
    const std::string name =
        "f" + std::to_string(layout.layout_number) + "-" + (option.empty() ? "1" : option);
    SCOPED_TRACE(name);
    ASSERT_NO_FATAL_FAILURE(LoadTemplate(name, Joined(Shipped({0, "", name.c_str()}))));
    settings.layout_number = layout.layout_number;
    settings.layout_option = option;
    Globals().LayoutNumber = layout.layout_number;
    const std::int32_t elements = doc.ElementCount();
    any_box.ClearLog();
    TakeUncheckedTemplateReads();
    ASSERT_TRUE(CheckOutputTemplate(tally, settings)) << any_box.LastText();
    double x = 0, y = -1000;
    DispatchOutput(x, y, tally, settings, {});
    ASSERT_EQ(any_box.Log().size(), 1u) << any_box.LastText();
    EXPECT_EQ(any_box.Log()[0].request.title, "確認") << any_box.LastText();
    EXPECT_GT(doc.ElementCount(), elements) << "nothing drawn";
    std::string unchecked;
    const std::bitset<kSheetParameterCount> reads = TakeUncheckedTemplateReads();
    for (int p = 0; p < kSheetParameterCount; ++p) {
      if (reads.test(static_cast<std::size_t>(p))) {
        unchecked += SheetParameterMarker(static_cast<P>(p));
      }
    }
    EXPECT_EQ(unchecked, "") << "read without a check";
    ++drawn;
  }
  EXPECT_GE(drawn, 20);
  Globals().Forms = &forms;
}

// The same templates whole, and without the part name's anchor "$1" (that column alone stays
// empty): each layout draws its rows and says 作図完了 once; the check lets them through.
TEST_F(TemplateCheckTest, TheShippedTemplatesPass) {
  const auto without_1 = [](std::vector<std::string>& l) {
    return EditTexts(
        l, [](const std::string& text) { return AnchorOf(text) == 1; }, nullptr);
  };
  for (const bool whole : {true, false}) {
    for (const Sheet& sheet : kSheets) {
      SCOPED_TRACE(std::string(sheet.name) + (whole ? "" : " without $1"));
      if (sheet.layout == 11) continue;  // its rows need count texts (its own tests give them)
      std::vector<std::string> lines = Lines(ReadText(
          platform::JoinPath(platform::JoinPath(ZELVART_INSTALL_DIR, "frm"), sheet.name) + ".zrw"));
      if (!whole) {
        ASSERT_TRUE(without_1(lines));
      }
      ASSERT_NO_FATAL_FAILURE(LoadTemplate(sheet.name, Joined(lines)));
      settings.layout_number = sheet.layout;
      settings.layout_option = sheet.option;
      Globals().LayoutNumber = sheet.layout;
      const std::int32_t elements = doc.ElementCount();
      boxes.ClearLog();
      boxes.Expect("確認", kSheetDoneMessage, ui::Answer::kOk);
      double x = 5000.0 * sheet.layout, y = whole ? -1000 : -5000;
      DispatchOutput(x, y, tally, settings, {});
      ASSERT_EQ(boxes.Log().size(), 1u) << (boxes.Log().empty() ? "no box" : boxes.LastText());
      EXPECT_GT(doc.ElementCount(), elements);
    }
  }
}

// A page or column size that is missing, not above 0 or too large for the readers is refused
// before drawing, naming the file and the value as written: the page sizes always (the print
// area item carries them, less "$余白=" where the layout takes it off), the column width where a
// row stands in a page's second column; a size the run steps by must also keep the last page
// within the readers' range. A column width the run does not step by (one column) lets the sheet
// be drawn, and so does a missing row height with one row a page. The four plates give four rows:
// "$行数=1" makes four pages of the list layouts and two pages of two columns on the slot sheets.
TEST_F(TemplateCheckTest, PageAndColumnSizesAreRefusedWhereTheSheetUsesThem) {
  struct SizeCase {
    const char* what;
    const char* sheet;
    int layout;
    const char* option;
    const char* direction;
    const char* rows;                     // the "$行数=" text
    bool (*is)(const std::string& text);  // the size text to change; null: none
    const char* size;                     // its new text; null: dropped
    std::string message;                  // empty: drawn
    const char* margin = nullptr;         // the "$余白=" text (added if none); null: as shipped
  };
  const auto fault = [](P p, F f) { return ParameterFaultMessage(p, f); };
  const std::string drawn;
  const SizeCase cases[] = {
      {"row height huge", "f4-7", 4, "7", "上", "$行数=10", IsRowHeightText, "$行高さ=1e300",
       fault(P::kRowHeight, F::kTooLarge)},
      {"row height huge, a list", "f1-1", 1, "", "右", "$行数=10", IsRowHeightText, "$行高さ=2e14",
       fault(P::kRowHeight, F::kTooLarge)},
      {"row height large but within", "f1-1", 1, "", "右", "$行数=10", IsRowHeightText,
       "$行高さ=1e10", drawn},
      {"row height missing, one row a page", "f1-1", 1, "", "上", "$行数=1", IsRowHeightText,
       nullptr, drawn},
      {"row height missing, one slot a page", "f12-1", 12, "", "下", "$行数=1", IsRowHeightText,
       nullptr, drawn},
      {"row height missing, two rows a page", "f12-1", 12, "", "下", "$行数=2", IsRowHeightText,
       nullptr, fault(P::kRowHeight, F::kMissing)},
      {"height 0, up", "f1-1", 1, "", "上", "$行数=1", IsSheetHeightText, "$縦幅=0",
       fault(P::kSheetHeight, F::kNotAboveZero)},
      {"height 0, down", "f2-1", 2, "", "下", "$行数=1", IsSheetHeightText, "$縦幅=0",
       fault(P::kSheetHeight, F::kNotAboveZero)},
      {"height not a number, up", "f6-1", 6, "", "上", "$行数=1", IsSheetHeightText, "$縦幅=A4",
       fault(P::kSheetHeight, F::kNotAboveZero)},
      {"height huge, down", "f4-1", 4, "1", "下", "$行数=1", IsSheetHeightText, "$縦幅=1e300",
       fault(P::kSheetHeight, F::kTooLarge)},
      // Within the readers' range for the print area, beyond it for the pages stepped by it.
      {"height large, four pages down", "f1-1", 1, "", "下", "$行数=1", IsSheetHeightText,
       "$縦幅=4e14", fault(P::kSheetHeight, F::kTooLarge)},
      {"height large, one page", "f1-1", 1, "", "下", "$行数=10", IsSheetHeightText, "$縦幅=4e14",
       drawn},
      {"height missing, down", "f8-1", 8, "", "下", "$行数=1", IsSheetHeightText, nullptr,
       fault(P::kSheetHeight, F::kMissing)},
      {"height 0, right", "f1-1", 1, "", "右", "$行数=1", IsSheetHeightText, "$縦幅=0",
       fault(P::kSheetHeight, F::kNotAboveZero)},
      {"height 0, one page", "f1-1", 1, "", "上", "$行数=10", IsSheetHeightText, "$縦幅=0",
       fault(P::kSheetHeight, F::kNotAboveZero)},
      {"height 0, pages placed by the layout", "f13-1", 13, "", "上", "$行数=1", IsSheetHeightText,
       "$縦幅=0", fault(P::kSheetHeight, F::kNotAboveZero)},
      {"width 0, right", "f9-1", 9, "", "右", "$行数=1", IsSheetWidthText, "$横幅=0",
       fault(P::kSheetWidth, F::kNotAboveZero)},
      {"width missing, right", "f10-1", 10, "", "右", "$行数=1", IsSheetWidthText, nullptr,
       fault(P::kSheetWidth, F::kMissing)},
      {"width 0, up", "f1-1", 1, "", "上", "$行数=1", IsSheetWidthText, "$横幅=0",
       fault(P::kSheetWidth, F::kNotAboveZero)},
      {"width 0 less the margin, down", "f11-1", 11, "", "下", "$行数=2", IsSheetWidthText,
       "$横幅=0", fault(P::kSheetWidth, F::kNotAboveZero), "$余白=10"},
      {"width at the margin", "f4-1", 4, "1", "下", "$行数=10", IsSheetWidthText, "$横幅=10",
       fault(P::kSheetWidth, F::kNotAboveMargin), "$余白=10"},
      {"height under the margin", "f7-1", 7, "", "右", "$行数=10", IsSheetHeightText, "$縦幅=5",
       fault(P::kSheetHeight, F::kNotAboveMargin), "$余白=10"},
      {"margin beyond the width", "f12-1", 12, "", "下", "$行数=10", nullptr, nullptr,
       fault(P::kSheetWidth, F::kNotAboveMargin), "$余白=1e300"},
      {"margin beyond the width, not taken off", "f1-1", 1, "", "下", "$行数=10", nullptr, nullptr,
       drawn, "$余白=500"},
      // A margin taken off must be a number a double holds, 0 or more; a missing one is 0.
      {"margin negative", "f7-1", 7, "", "右", "$行数=10", nullptr, nullptr,
       fault(P::kSheetMargin, F::kNegative), "$余白=-5"},
      {"margin not a number", "f7-1", 7, "", "右", "$行数=10", nullptr, nullptr,
       fault(P::kSheetMargin, F::kNegative), "$余白=nan"},
      {"margin beyond a double", "f7-1", 7, "", "右", "$行数=10", nullptr, nullptr,
       fault(P::kSheetMargin, F::kTooLarge), "$余白=1e400"},
      {"margin negative, option 1", "f5-1", 5, "1", "上", "$行数=10", nullptr, nullptr,
       fault(P::kSheetMargin, F::kNegative), "$余白=-5"},
      {"margin negative, option 2", "f5-2", 5, "2", "上", "$行数=10", nullptr, nullptr,
       fault(P::kSheetMargin, F::kNegative), "$余白=-0.5"},
      {"margin not a number, option 3", "f5-3", 5, "3", "上", "$行数=10", nullptr, nullptr,
       fault(P::kSheetMargin, F::kNegative), "$余白=nan"},
      {"margin beyond a double, layout 4", "f4-6", 4, "6", "上", "$行数=10", nullptr, nullptr,
       fault(P::kSheetMargin, F::kTooLarge), "$余白=1e400"},
      {"margin negative, layout 11", "f11-1", 11, "", "下", "$行数=10", nullptr, nullptr,
       fault(P::kSheetMargin, F::kNegative), "$余白=-5"},
      {"margin negative, layout 12", "f12-1", 12, "", "下", "$行数=10", nullptr, nullptr,
       fault(P::kSheetMargin, F::kNegative), "$余白=-5"},
      {"margin not a number, layout 13", "f13-1", 13, "", "上", "$行数=10", nullptr, nullptr,
       fault(P::kSheetMargin, F::kNegative), "$余白=ｱ"},
      {"margin negative, not taken off", "f3-1", 3, "", "下", "$行数=10", nullptr, nullptr, drawn,
       "$余白=-5"},
      {"margin missing", "f7-1", 7, "", "右", "$行数=10", IsMarginText, nullptr, drawn},
      {"column width missing, second column", "f5-1", 5, "1", "右", "$行数=1", IsColumnWidthText,
       nullptr, fault(P::kColumnWidth, F::kMissing)},
      {"column width negative, second column", "f7-1", 7, "", "右", "$行数=1", IsColumnWidthText,
       "$列幅=-5", fault(P::kColumnWidth, F::kNotAboveZero)},
      {"column width huge, second column", "f7-1", 7, "", "右", "$行数=1", IsColumnWidthText,
       "$列幅=1e300", fault(P::kColumnWidth, F::kTooLarge)},
      {"column width missing, one column", "f5-1", 5, "1", "右", "$行数=10", IsColumnWidthText,
       nullptr, drawn},
      {"column width missing, a one-column sheet", "f5-2", 5, "2", "右", "$行数=1",
       IsColumnWidthText, nullptr, drawn},
      {"height 0 with two pages of two columns", "f7-1", 7, "", "上", "$行数=1", IsSheetHeightText,
       "$縦幅=0", fault(P::kSheetHeight, F::kNotAboveZero)},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> lines = Lines(ReadText(
        platform::JoinPath(platform::JoinPath(ZELVART_INSTALL_DIR, "frm"), c.sheet) + ".zrw"));
    const std::string rows_line = *std::find_if(
        lines.begin(), lines.end(), [](const std::string& l) { return IsRowsText(TextOf(l)); });
    ASSERT_TRUE(EditTexts(lines, IsRowsText, c.rows));
    if (c.is != nullptr) EditTexts(lines, c.is, c.size);
    if (c.margin != nullptr && !EditTexts(lines, IsMarginText, c.margin)) {
      // A copy of the rows text's line (outside the sheet) with the margin's text.
      lines.push_back(rows_line.substr(0, rows_line.rfind('"', rows_line.size() - 2)) + '"' +
                      c.margin + '"');
    }
    ASSERT_NO_FATAL_FAILURE(LoadTemplate(c.sheet, Joined(lines)));
    settings.layout_number = c.layout;
    settings.layout_option = c.option;
    settings.page_direction = c.direction;
    Globals().LayoutNumber = c.layout;
    Globals().OutputBlockCounter = 3;
    const std::int32_t elements = doc.ElementCount();
    boxes.ClearLog();
    if (!c.message.empty()) {
      boxes.Expect("ｴﾗｰ", c.message, ui::Answer::kOk);
    } else {
      boxes.Expect("確認", kSheetDoneMessage, ui::Answer::kOk);
    }
    double x = 0, y = -1000;
    DispatchOutput(x, y, tally, settings, {});
    ASSERT_EQ(boxes.Log().size(), 1u);
    const std::string& text = boxes.Log()[0].request.text;
    if (c.message.empty()) {
      EXPECT_GT(doc.ElementCount(), elements);
      continue;
    }
    EXPECT_NE(text.find("ﾃﾝﾌﾟﾚｰﾄ: " + LoadedTemplate().path), std::string::npos) << text;
    if (c.size != nullptr) {
      EXPECT_NE(text.find(c.size), std::string::npos) << text;
    }
    if (c.margin != nullptr && c.message.find("余白") != std::string::npos) {
      EXPECT_NE(text.find(c.margin), std::string::npos) << text;
    }
    EXPECT_EQ(doc.ElementCount(), elements) << "something was drawn";
    EXPECT_EQ(Globals().OutputBlockCounter, 3) << "an output block was used up";
  }
}

// The numbers a layout's rows take from the template (the figure cell's size, the size factor of
// layout 5 option 1's marks), each given a value that sizes nothing on every shipped sheet that
// reads it, are refused like the page sizes. Where the frame fits the plate's sketch into the
// cell, a size must also leave room inside the margin of 1 kept free on both sides.
TEST_F(TemplateCheckTest, RowNumbersAreRefusedOnEverySheetThatReadsThem) {
  struct Key {
    bool (*is)(const std::string& text);
    const char* marker;
    P parameter;
  };
  const Key width{IsCellWidthText, "$図形領域横幅=", P::kFigureCellWidth};
  const Key height{IsCellHeightText, "$図形領域縦幅=", P::kFigureCellHeight};
  const Key magnification{IsMagnificationText, "$倍率=", P::kMagnification};
  const struct {
    Sheet sheet;
    std::vector<Key> keys;
    double least;
  } readers[] = {
      {{1, "", "f1-1"}, {width, height}, 2},  {{2, "", "f2-1"}, {width, height}, 2},
      {{3, "", "f3-1"}, {width, height}, 2},  {{4, "3", "f4-3"}, {width, height}, 2},
      {{6, "", "f6-1"}, {width, height}, 2},  {{8, "", "f8-1"}, {width, height}, 2},
      {{9, "", "f9-1"}, {width, height}, 2},  {{10, "", "f10-1"}, {width, height}, 2},
      {{4, "1", "f4-1"}, {width, height}, 0},  // the check cells copied down the rows
      {{4, "2", "f4-2"}, {width}, 0},          // the marks' circles
      {{5, "1", "f5-1"}, {magnification}, 0},
  };
  for (const auto& r : readers) {
    for (const Key& key : r.keys) {
      for (const std::string value : {"0", "-5", "nan", "inf", "1e400", "A", "2"}) {
        const std::string text = key.marker + value;
        SCOPED_TRACE(std::string(r.sheet.name) + ": " + text);
        std::vector<std::string> lines = Shipped(r.sheet);
        ASSERT_TRUE(EditTexts(lines, key.is, text.c_str()));
        const std::string message =
            value == "1e400" ? ParameterFaultMessage(key.parameter, F::kTooLarge)
            : value == "2" && r.least < 2
                ? ""
                : ParameterFaultMessage(key.parameter, F::kNotAboveZero, r.least);
        ExpectSheet(r.sheet, lines, message, text);
      }
    }
  }
}

// A layout's numbers go together: a template without any of them draws its rows without what
// they size (no sketch in the figure cell; marks of size 0, as documented), but for the process
// marks' circles, which need their size; one of the figure cell's sizes without the other is
// refused. A sheet takes no notice of a number it does not read.
TEST_F(TemplateCheckTest, RowNumbersMissingOrNotRead) {
  const std::string drawn;
  const struct {
    const char* what;
    Sheet sheet;
    std::vector<std::pair<bool (*)(const std::string&), const char*>> texts;  // null: dropped
    std::string message;                                                      // drawn: ""
  } cases[] = {
      {"cell height missing",
       {1, "", "f1-1"},
       {{IsCellHeightText, nullptr}},
       ParameterFaultMessage(P::kFigureCellHeight, F::kMissing)},
      {"cell width missing, the check cells",
       {4, "1", "f4-1"},
       {{IsCellWidthText, nullptr}},
       ParameterFaultMessage(P::kFigureCellWidth, F::kMissing)},
      {"no figure cell",
       {1, "", "f1-1"},
       {{IsCellWidthText, nullptr}, {IsCellHeightText, nullptr}},
       drawn},
      // The marks' circles read the cell's width alone; its height comes with it all the same.
      {"cell width missing, the circles",
       {4, "2", "f4-2"},
       {{IsCellWidthText, nullptr}},
       ParameterFaultMessage(P::kFigureCellWidth, F::kMissing)},
      {"cell height missing, the circles",
       {4, "2", "f4-2"},
       {{IsCellHeightText, nullptr}},
       ParameterFaultMessage(P::kFigureCellHeight, F::kMissing)},
      // The circles cannot go without a size: no figure cell is refused there, naming the width.
      {"no figure cell, the circles",
       {4, "2", "f4-2"},
       {{IsCellWidthText, nullptr}, {IsCellHeightText, nullptr}},
       ParameterFaultMessage(P::kFigureCellWidth, F::kMissing)},
      {"no figure cell, the check cells",
       {4, "1", "f4-1"},
       {{IsCellWidthText, nullptr}, {IsCellHeightText, nullptr}},
       drawn},
      {"no size factor", {5, "1", "f5-1"}, {{IsMagnificationText, nullptr}}, drawn},
      {"room in the cell", {1, "", "f1-1"}, {{IsCellWidthText, "$図形領域横幅=2.5"}}, drawn},
      {"cell height not read by the circles",
       {4, "2", "f4-2"},
       {{IsCellHeightText, "$図形領域縦幅=0"}},
       drawn},
      {"cell not read, layout 4", {4, "4", "f4-4"}, {{IsCellWidthText, "$図形領域横幅=-5"}}, drawn},
      {"cell not read, no sketch",
       {4, "7", "f4-7"},
       {{IsCellWidthText, "$図形領域横幅=nan"}},
       drawn},
      {"cell not read, layout 7", {7, "", "f7-1"}, {{IsCellHeightText, "$図形領域縦幅=0"}}, drawn},
      {"cell not read, layout 12",
       {12, "", "f12-1"},
       {{IsCellWidthText, "$図形領域横幅=0"}},
       drawn},
      {"cell not read, layout 13",
       {13, "", "f13-1"},
       {{IsCellWidthText, "$図形領域横幅=0"}},
       drawn},
      {"size factor not read, option 2",
       {5, "2", "f5-2"},
       {{IsMagnificationText, "$倍率=nan"}},
       drawn},
      {"size factor not read, option 3",
       {5, "3", "f5-3"},
       {{IsMagnificationText, "$倍率=0"}},
       drawn},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> lines = Shipped(c.sheet);
    for (const auto& [is, text] : c.texts) SetText(lines, is, text);
    ExpectSheet(c.sheet, lines, c.message);
  }
}

// "$余白=" comes off the right and the top of the print area: where a layout takes it off, a
// margin that leaves the template's lines (its frame) outside the print area is refused, naming
// the margin as written. A frame on the print area's edge is held; a layout that does not take the
// margin off prints the whole sheet whatever it says.
TEST_F(TemplateCheckTest, AMarginThatLeavesTheFrameOutsideThePrintAreaIsRefused) {
  const std::string outside = ParameterFaultMessage(P::kSheetMargin, F::kFrameOutside);
  const struct {
    Sheet sheet;
    const char* margin;
    std::string message;  // "": drawn
  } cases[] = {
      {{4, "1", "f4-1"}, "$余白=148.5", outside},  // 271.5 x 148.5 of an A3 sheet
      {{4, "1", "f4-1"}, "$余白=20", outside},
      {{4, "5", "f4-5"}, "$余白=10.5", outside},
      {{5, "1", "f5-1"}, "$余白=20", outside},
      {{5, "3", "f5-3"}, "$余白=101", outside},  // tenths of a millimetre: the frame ends at 4100
      {{5, "3", "f5-3"}, "$余白=100", ""},
      {{7, "", "f7-1"}, "$余白=20", outside},
      {{11, "", "f11-1"}, "$余白=15.5", outside},
      {{12, "", "f12-1"}, "$余白=10", ""},  // its frame ends at 287 x 200 of 297 x 210
      {{12, "", "f12-1"}, "$余白=10.01", outside},
      {{13, "", "f13-1"}, "$余白=20", outside},
      {{1, "", "f1-1"}, "$余白=148.5", ""},
      {{4, "7", "f4-7"}, "$余白=148.5", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.sheet.name) + ": " + c.margin);
    std::vector<std::string> lines = Shipped(c.sheet);
    SetText(lines, IsMarginText, c.margin);
    ExpectSheet(c.sheet, lines, c.message, c.margin);
  }
}

// The frame is what the template's lines and arcs reach: an arc only as far as it runs.
TEST(PrintAreaFrameTest, AnArcReachesAsFarAsItRuns) {
  constexpr double kPi = 3.14159265358979323846;
  std::vector<TemplateEntity> table = {TemplateText("$横幅=420", 0, 0),
                                       TemplateText("$縦幅=297", 0, 5),
                                       TemplateText("$余白=10", 0, 10)};
  TemplateEntity arc;
  arc.Kind = 3;
  arc.CentreX = 407;  // its right half would pass 410
  arc.CentreY = 200;
  arc.Radius = 5;
  arc.StartAngle = kPi / 2;
  arc.SweepAngle = kPi;
  table.push_back(arc);
  EXPECT_EQ(PrintAreaFrameFault(ReadTemplateParameters(table, 1), table), std::nullopt);
  table.back().SweepAngle = 2 * kPi;
  EXPECT_EQ(PrintAreaFrameFault(ReadTemplateParameters(table, 1), table),
            ParameterFaultMessage(P::kSheetMargin, F::kFrameOutside) + "\r$余白=10");
}

// A table built in code comes from no file: its box names none, and it cannot have been read in
// part.
TEST_F(TemplateCheckTest, ATemplateBuiltInCodeNamesNoFile) {
  const SheetTemplate built(std::vector<TemplateEntity>{TemplateText("$行数=10", 0, 0),
                                                        TemplateText("$行高さ=10", 0, 5)});
  boxes.Expect("ｴﾗｰ", kNoColumnAnchorsMessage, ui::Answer::kOk);
  const TemplateParameters params = ReadTemplateParameters(built.entities, 1);
  EXPECT_FALSE(CheckTemplateRows(params, built));
  ASSERT_EQ(boxes.Log().size(), 1u);
  EXPECT_EQ(boxes.Log()[0].request.text, kNoColumnAnchorsMessage);
}

}  // namespace
}  // namespace zelvart
