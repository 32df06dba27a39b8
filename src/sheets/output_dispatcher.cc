// The output dispatcher.
#include "sheets/output_dispatcher.h"

#include <map>

#include "engine/element.h"
#include "engine/runtime/engine_app.h"
#include "host/globals.h"
#include "panel/panel_request.h"
#include "panel/template_loader.h"
#include "sheets/end_message.h"
#include "sheets/layouts/layout10.h"
#include "sheets/layouts/layout11.h"
#include "sheets/layouts/layout12.h"
#include "sheets/layouts/layout13.h"
#include "sheets/layouts/layout4.h"
#include "sheets/layouts/layout5.h"
#include "sheets/layouts/layout7.h"
#include "sheets/layouts/list_layouts.h"
#include "sheets/layouts/plate_list_layouts.h"
#include "sheets/parts_list.h"
#include "tally/plate_table.h"

namespace zelvart {
namespace {

// The map is built on the first call, so a registration made during another unit's static
// initialisation already finds it. Registration, lookup, dispatch and the template check all share
// this one map.
std::map<SheetGeneratorId, SheetGenerator>& Generators() {
  static std::map<SheetGeneratorId, SheetGenerator> generators;
  return generators;
}

// Deletes the texts of height 0 with ids above `last_id_before`.
std::vector<std::int32_t> PurgeZeroHeightTexts(engine::EngineDocument& doc,
                                               std::int32_t last_id_before) {
  // The ids are collected first and deleted afterwards, so the scan up to ElementCount never runs
  // over a drawing that is changing under it.
  std::vector<std::int32_t> ids;
  for (std::int32_t id = last_id_before + 1; id <= doc.ElementCount(); ++id) {
    const engine::EngineElement* el = doc.PeekElement(id);
    if (el == nullptr || el->Kind() != engine::kKindText) continue;
    if (el->TextAttributes().Height() == 0) ids.push_back(id);
  }
  // The list stands in the panel request only while the deletions and their commit run; it is
  // emptied below, and the caller gets the ids from the return value.
  PanelRequest().ZeroHeightTextIds = JoinIds(ids);
  // With nothing to delete no commit is made.
  if (!ids.empty()) {
    for (std::int32_t id : ids) doc.DeleteElement(id, true);
    doc.CommitEdit(0, nullptr);
  }
  PanelRequest().ZeroHeightTextIds.clear();
  return ids;
}

// The table's generators, each the layout's own run in the shape of SheetDraw.
void PartsList(double& x, double& y, TallyResult& tally, const SheetSettings& settings, CellList&,
               PanelWriteBack&) {
  DrawPartsList(x, y, tally, settings);
}

// The run is a template argument, so each instantiation is a plain function whose address fits the
// table's SheetDraw pointer; the write-back is not passed on.
template <void (*Run)(double&, double&, TallyResult&, const SheetSettings&, CellList&)>
void WithCells(double& x, double& y, TallyResult& tally, const SheetSettings& settings,
               CellList& cells, PanelWriteBack&) {
  Run(x, y, tally, settings, cells);
}

void Layout3(double& x, double& y, TallyResult& tally, const SheetSettings& settings, CellList&,
             PanelWriteBack&) {
  OrderSheet_Layout3(x, y, tally, settings);
}

// The layout-4 sheet of the settings' option; the next sheet's running number goes back.
void Layout4(double& x, double& y, TallyResult& tally, const SheetSettings& settings,
             CellList& cells, PanelWriteBack& write_back) {
  // When the run returns no number, running_number keeps what it held.
  if (const std::optional<std::int32_t> next =
          OrderSheet_Layout4(settings.layout_option, x, y, tally, settings, cells)) {
    write_back.running_number = std::to_string(*next);
  }
}

// A function pointer carries no default arguments, so the template is passed explicitly, fetched
// anew at each call. The run's OrderSheetRun result is dropped here.
template <OrderSheetRun (*Run)(double&, double&, TallyResult&, const SheetSettings&,
                               const SheetTemplate&)>
void WithLoadedTemplate(double& x, double& y, TallyResult& tally, const SheetSettings& settings,
                        CellList&, PanelWriteBack&) {
  Run(x, y, tally, settings, LoadedTemplate());
}

template <void (*Run)(double&, double&, TallyResult&, const SheetSettings&, PanelWriteBack&)>
void WithWriteBack(double& x, double& y, TallyResult& tally, const SheetSettings& settings,
                   CellList&, PanelWriteBack& write_back) {
  Run(x, y, tally, settings, write_back);
}

constexpr TemplateCheck kRun = TemplateCheck::kRun;

// Searched from the top, the first fitting line wins, so a line with a null option placed above
// lines of the same layout number would hide them. kLayout3 stands in two lines; both must give
// the same fills_cells, because GeneratorFillsCells reads only the first line with the id.
const OutputLayout kOutputLayouts[] = {
    {0, nullptr, SheetGeneratorId::kPartsList, false, PartsList, TemplateCheck::kNone},
    {1, nullptr, SheetGeneratorId::kLayout1, true, WithCells<OrderSheet_Layout1>, kRun},
    {2, nullptr, SheetGeneratorId::kLayout2, true, WithCells<OrderSheet_Layout2>, kRun},
    {3, nullptr, SheetGeneratorId::kLayout3, false, Layout3, kRun},
    {4, "1", SheetGeneratorId::kLayout4Opt1, true, Layout4, kRun},
    {4, "2", SheetGeneratorId::kLayout4Opt2, true, Layout4, kRun},
    {4, "3", SheetGeneratorId::kLayout3, false, Layout3, kRun},
    {4, "4", SheetGeneratorId::kLayout4Opt4, true, Layout4, kRun},
    {4, "5", SheetGeneratorId::kLayout4Opt5, true, Layout4, kRun},
    {4, "6", SheetGeneratorId::kLayout4Opt6, true, Layout4, kRun},
    {4, "7", SheetGeneratorId::kLayout4Opt7, true, Layout4, kRun},
    {5, "1", SheetGeneratorId::kLayout5Opt1, false, WithLoadedTemplate<OrderSheet_Layout5_Opt1>,
     kRun},
    {5, "2", SheetGeneratorId::kLayout5Opt2, false, WithLoadedTemplate<OrderSheet_Layout5_Opt2>,
     kRun},
    {5, "3", SheetGeneratorId::kLayout5Opt3, false, WithLoadedTemplate<OrderSheet_Layout5_Opt3>,
     kRun},
    {6, nullptr, SheetGeneratorId::kLayout6, false, WithLoadedTemplate<OrderSheet_Layout6>, kRun},
    {7, nullptr, SheetGeneratorId::kLayout7, false, WithLoadedTemplate<OrderSheet_Layout7>, kRun},
    {8, nullptr, SheetGeneratorId::kLayout8, false, WithLoadedTemplate<OrderSheet_Layout8>, kRun},
    {9, nullptr, SheetGeneratorId::kLayout9, false, WithLoadedTemplate<OrderSheet_Layout9>, kRun},
    {10, nullptr, SheetGeneratorId::kLayout10, false, WithWriteBack<OrderSheet_Layout10>, kRun},
    {11, nullptr, SheetGeneratorId::kLayout11, true, OrderSheet_Layout11, kRun},
    {12, nullptr, SheetGeneratorId::kLayout12, false, WithWriteBack<OrderSheet_Layout12>, kRun},
    {13, nullptr, SheetGeneratorId::kLayout13, false, WithWriteBack<OrderSheet_Layout13>, kRun},
};

}  // namespace

std::span<const OutputLayout> OutputLayouts() { return kOutputLayouts; }

// For example (4, "3") finds the kLayout3 line and (6, "2") the layout-6 line, whose null option
// takes any text, while (4, "") finds nothing. The null test must come before the comparison,
// since a std::string cannot be compared with a null pointer.
const OutputLayout* OutputLayoutFor(int layout_number, const std::string& layout_option) {
  for (const OutputLayout& layout : kOutputLayouts) {
    if (layout.layout_number == layout_number &&
        (layout.layout_option == nullptr || layout_option == layout.layout_option)) {
      return &layout;
    }
  }
  return nullptr;
}

SheetGeneratorId GeneratorFor(int layout_number, const std::string& layout_option) {
  const OutputLayout* layout = OutputLayoutFor(layout_number, layout_option);
  return layout ? layout->generator : SheetGeneratorId::kNone;
}

// kNone stands in no line and so gives false, which makes the dispatcher keep the cells out of its
// report.
bool GeneratorFillsCells(SheetGeneratorId id) {
  for (const OutputLayout& layout : kOutputLayouts) {
    if (layout.generator == id) return layout.fills_cells;
  }
  return false;
}

// A second registration under the same id replaces the first; an empty function removes it, after
// which the table's own draw function serves the id again.
void RegisterSheetGenerator(SheetGeneratorId id, SheetGenerator generator) {
  if (generator) {
    Generators()[id] = std::move(generator);
  } else {
    Generators().erase(id);
  }
}

// True also for an id that is only registered, or only in the table; an id needs just one of the
// two to be drawn.
bool HasSheetGenerator(SheetGeneratorId id) {
  if (Generators().count(id) > 0) return true;
  for (const OutputLayout& layout : kOutputLayouts) {
    if (layout.generator == id) return true;
  }
  return false;
}

// The steps depend on their order: the last element id is noted before the generator draws, the
// purge follows the drawing, and the hand-off comes last so that its result can decide whether the
// end message appears.
DispatchReport DispatchOutput(double& x, double& y, TallyResult& tally,
                              const SheetSettings& panel_settings,
                              const SpreadsheetHandoff& handoff) {
  DispatchReport report;
  engine::EngineApp* engine = Globals().EngineRoot;
  engine::EngineDocument* doc = engine ? engine->ActiveDocument() : nullptr;
  // The report returned here still has its defaults, with ran false, and x, y and the tally are
  // untouched.
  if (doc == nullptr) return report;
  // Both are needed: the target must name the spreadsheet and a write function must be set.
  // Otherwise the run is a plain drawing run and its end message is not held back.
  const bool handing_off =
      panel_settings.output_target.find("ｴｸｾﾙ") != std::string::npos && handoff.write;
  // The generator's closing message waits for the hand-off.
  EndMessageHold end_message;
  // The hold is set in a copy, so the caller's settings never keep a pointer to this function's
  // local end_message.
  SheetSettings settings = panel_settings;
  if (handing_off) settings.end_message = &end_message;
  report.ran = true;
  // Taken before anything is drawn, this is the border between the drawing's earlier elements and
  // the run's own; the purge looks only above it.
  const std::int32_t last_id_before = doc->ElementCount();
  Globals().TextSpacingOverride = 0;
  const OutputLayout* layout = OutputLayoutFor(settings.layout_number, settings.layout_option);
  report.generator = layout ? layout->generator : SheetGeneratorId::kNone;
  // Only a generator that fills cells hands them on.
  CellList scratch;
  // Cells of a generator marked as filling none go to the scratch list and are dropped on return,
  // so report.cells stays empty and the hand-off gets an empty list.
  CellList& cells = GeneratorFillsCells(report.generator) ? report.cells : scratch;
  const auto registered = Generators().find(report.generator);
  if (registered != Generators().end()) {
    // A registered generator takes precedence (the layouts of later subsystems, test doubles).
    registered->second(x, y, tally, settings, cells, report.write_back);
    report.generator_ran = true;
  } else if (layout != nullptr) {
    layout->draw(x, y, tally, settings, cells, report.write_back);
    report.generator_ran = true;
  }
  // The generator may have closed the drawing; purge only a drawing that is still open.
  if (engine->ActiveDocument() == doc) {
    report.purged_ids = PurgeZeroHeightTexts(*doc, last_id_before);
  }
  // A generator refused by its checks (the template's, the tally's; their box is up already)
  // drew nothing and said nothing: nothing is handed off and nothing is claimed.
  if (handing_off && report.generator_ran && !end_message.Holds()) return report;
  // A run for which no generator was found also gets here, since the test above stops only a
  // generator that ran without leaving a message.
  if (handing_off) {
    // The cells are written even when the list is empty. Without a returned note the held message
    // is not released, though handed_off is set either way, as it records that the write was
    // called.
    const std::optional<std::string> note =
        handoff.write(report.cells, TrimBlanks(settings.project_name));
    report.handed_off = true;
    if (note) end_message.Release(*note);
  }
  return report;
}

bool CheckOutputTemplate(TallyResult& tally, const SheetSettings& settings) {
  const OutputLayout* layout = OutputLayoutFor(settings.layout_number, settings.layout_option);
  // The cases that need no trial run are answered first; a registered generator is left out
  // because the table's draw function is not the one that would run.
  if (layout == nullptr || layout->check == TemplateCheck::kNone ||
      Generators().count(layout->generator) > 0) {
    return true;
  }
  engine::EngineApp* engine = Globals().EngineRoot;
  if (engine == nullptr || engine->ActiveDocument() == nullptr) return true;
  // The run itself, stopped by the frame once its checks are made: a run refused before it
  // reaches the frame leaves the verdict refused.
  TemplateCheckOnly verdict;
  // The copy carries the verdict pointer into the run and drops any end-message hold of the
  // caller, while the caller's settings stay as they are.
  SheetSettings checking = settings;
  checking.template_check = &verdict;
  checking.end_message = nullptr;
  // The point, the cells and the write-back are throwaways, so the trial run cannot move the
  // caller's base point or advance a running number. The tally is the caller's own, passed by
  // reference.
  double x = 0, y = 0;
  CellList cells;
  PanelWriteBack write_back;
  layout->draw(x, y, tally, checking, cells, write_back);
  return verdict.passed;
}

void StartPartsListCommand() {
  if (engine::EngineApp* engine = Globals().EngineRoot)
    engine->ExecCommand("Buhinzu", nullptr, true);
}

}  // namespace zelvart
