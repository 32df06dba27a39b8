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

// The layout option a built-in layout-4 sheet draws; null for the other generators.
const char* BuiltInLayout4Option(SheetGeneratorId id) {
  switch (id) {
    case SheetGeneratorId::kLayout4Opt1:
      return "1";
    case SheetGeneratorId::kLayout4Opt2:
      return "2";
    case SheetGeneratorId::kLayout4Opt4:
      return "4";
    case SheetGeneratorId::kLayout4Opt5:
      return "5";
    case SheetGeneratorId::kLayout4Opt6:
      return "6";
    case SheetGeneratorId::kLayout4Opt7:
      return "7";
    default:
      return nullptr;
  }
}

std::map<SheetGeneratorId, SheetGenerator>& Generators() {
  static std::map<SheetGeneratorId, SheetGenerator> generators;
  return generators;
}

// Deletes the texts of height 0 with ids above `last_id_before`.
std::vector<std::int32_t> PurgeZeroHeightTexts(engine::EngineDocument& doc,
                                               std::int32_t last_id_before) {
  std::vector<std::int32_t> ids;
  for (std::int32_t id = last_id_before + 1; id <= doc.ElementCount(); ++id) {
    const engine::EngineElement* el = doc.PeekElement(id);
    if (el == nullptr || el->Kind() != engine::kKindText) continue;
    if (el->TextAttributes().Height() == 0) ids.push_back(id);
  }
  PanelRequest().ZeroHeightTextIds = JoinIds(ids);
  if (!ids.empty()) {
    for (std::int32_t id : ids) doc.DeleteElement(id, true);
    doc.CommitEdit(0, nullptr);
  }
  PanelRequest().ZeroHeightTextIds.clear();
  return ids;
}

}  // namespace

SheetGeneratorId GeneratorFor(int layout_number, const std::string& option) {
  using G = SheetGeneratorId;
  switch (layout_number) {
    case 0:
      return G::kPartsList;
    case 1:
      return G::kLayout1;
    case 2:
      return G::kLayout2;
    case 3:
      return G::kLayout3;
    case 4: {
      static const std::map<std::string, G> kOptions = {
          {"1", G::kLayout4Opt1}, {"2", G::kLayout4Opt2}, {"3", G::kLayout3},
          {"4", G::kLayout4Opt4}, {"5", G::kLayout4Opt5}, {"6", G::kLayout4Opt6},
          {"7", G::kLayout4Opt7}};
      const auto it = kOptions.find(option);
      return it == kOptions.end() ? G::kNone : it->second;
    }
    case 5:
      if (option == "1") return G::kLayout5Opt1;
      if (option == "2") return G::kLayout5Opt2;
      if (option == "3") return G::kLayout5Opt3;
      return G::kNone;
    case 6:
      return G::kLayout6;
    case 7:
      return G::kLayout7;
    case 8:
      return G::kLayout8;
    case 9:
      return G::kLayout9;
    case 10:
      return G::kLayout10;
    case 11:
      return G::kLayout11;
    case 12:
      return G::kLayout12;
    case 13:
      return G::kLayout13;
    default:
      return G::kNone;
  }
}

bool GeneratorFillsCells(SheetGeneratorId id) {
  using G = SheetGeneratorId;
  switch (id) {
    case G::kLayout1:
    case G::kLayout2:
    case G::kLayout4Opt1:
    case G::kLayout4Opt2:
    case G::kLayout4Opt4:
    case G::kLayout4Opt5:
    case G::kLayout4Opt6:
    case G::kLayout4Opt7:
    case G::kLayout11:
      return true;
    default:
      return false;
  }
}

void RegisterSheetGenerator(SheetGeneratorId id, SheetGenerator generator) {
  if (generator) {
    Generators()[id] = std::move(generator);
  } else {
    Generators().erase(id);
  }
}

bool HasSheetGenerator(SheetGeneratorId id) {
  return id == SheetGeneratorId::kPartsList || id == SheetGeneratorId::kLayout1 ||
         id == SheetGeneratorId::kLayout2 || id == SheetGeneratorId::kLayout3 ||
         BuiltInLayout4Option(id) != nullptr || id == SheetGeneratorId::kLayout6 ||
         id == SheetGeneratorId::kLayout8 || id == SheetGeneratorId::kLayout9 ||
         id == SheetGeneratorId::kLayout10 || id == SheetGeneratorId::kLayout5Opt1 ||
         id == SheetGeneratorId::kLayout5Opt2 || id == SheetGeneratorId::kLayout5Opt3 ||
         id == SheetGeneratorId::kLayout12 || id == SheetGeneratorId::kLayout13 ||
         id == SheetGeneratorId::kLayout7 || Generators().count(id) > 0;
}

DispatchReport DispatchOutput(double& x, double& y, TallyResult& tally,
                              const SheetSettings& panel_settings,
                              const SpreadsheetHandoff& handoff) {
  DispatchReport report;
  engine::EngineApp* engine = Globals().EngineRoot;
  engine::EngineDocument* doc = engine ? engine->ActiveDocument() : nullptr;
  if (doc == nullptr) return report;
  const bool handing_off =
      panel_settings.output_target.find("ｴｸｾﾙ") != std::string::npos && handoff.write;
  if (handing_off && handoff.prepare && !handoff.prepare()) return report;
  // The generator's closing message waits for the hand-off.
  EndMessageHold end_message;
  SheetSettings settings = panel_settings;
  if (handing_off) settings.end_message = &end_message;
  report.ran = true;
  const std::int32_t last_id_before = doc->ElementCount();
  Globals().TextSpacingOverride = 0;
  report.generator = GeneratorFor(settings.layout_number, settings.layout_option);
  const auto registered = Generators().find(report.generator);
  if (registered != Generators().end()) {
    // A registered generator takes precedence (the layouts of later subsystems, test doubles).
    CellList scratch;
    registered->second(x, y, tally, settings,
                       GeneratorFillsCells(report.generator) ? report.cells : scratch,
                       report.write_back);
    report.generator_ran = true;
  } else if (report.generator == SheetGeneratorId::kPartsList) {
    DrawPartsList(x, y, tally, settings);
    report.generator_ran = true;
  } else if (report.generator == SheetGeneratorId::kLayout1) {
    OrderSheet_Layout1(x, y, tally, settings, report.cells);
    report.generator_ran = true;
  } else if (report.generator == SheetGeneratorId::kLayout2) {
    OrderSheet_Layout2(x, y, tally, settings, report.cells);
    report.generator_ran = true;
  } else if (report.generator == SheetGeneratorId::kLayout3) {
    OrderSheet_Layout3(x, y, tally, settings);
    report.generator_ran = true;
  } else if (const char* option = BuiltInLayout4Option(report.generator)) {
    const std::optional<std::int32_t> next =
        OrderSheet_Layout4(option, x, y, tally, settings, report.cells);
    if (next) report.write_back.running_number = std::to_string(*next);
    report.generator_ran = true;
  } else if (report.generator == SheetGeneratorId::kLayout6) {
    OrderSheet_Layout6(x, y, tally, settings);
    report.generator_ran = true;
  } else if (report.generator == SheetGeneratorId::kLayout8) {
    OrderSheet_Layout8(x, y, tally, settings);
    report.generator_ran = true;
  } else if (report.generator == SheetGeneratorId::kLayout9) {
    OrderSheet_Layout9(x, y, tally, settings);
    report.generator_ran = true;
  } else if (report.generator == SheetGeneratorId::kLayout10) {
    OrderSheet_Layout10(x, y, tally, settings, report.write_back);
    report.generator_ran = true;
  } else if (report.generator == SheetGeneratorId::kLayout11) {
    OrderSheet_Layout11(x, y, tally, settings, report.cells, report.write_back);
    report.generator_ran = true;
  } else if (report.generator == SheetGeneratorId::kLayout5Opt1) {
    OrderSheet_Layout5_Opt1(x, y, tally, settings, LoadedTemplate());
    report.generator_ran = true;
  } else if (report.generator == SheetGeneratorId::kLayout5Opt2) {
    OrderSheet_Layout5_Opt2(x, y, tally, settings, LoadedTemplate());
    report.generator_ran = true;
  } else if (report.generator == SheetGeneratorId::kLayout5Opt3) {
    OrderSheet_Layout5_Opt3(x, y, tally, settings, LoadedTemplate());
    report.generator_ran = true;
  } else if (report.generator == SheetGeneratorId::kLayout12) {
    OrderSheet_Layout12(x, y, tally, settings, report.write_back);
    report.generator_ran = true;
  } else if (report.generator == SheetGeneratorId::kLayout13) {
    OrderSheet_Layout13(x, y, tally, settings, report.write_back);
    report.generator_ran = true;
  } else if (report.generator == SheetGeneratorId::kLayout7) {
    OrderSheet_Layout7(x, y, tally, settings, LoadedTemplate());
    report.generator_ran = true;
  }
  // The generator may have closed the drawing; purge only a drawing that is still open.
  if (engine->ActiveDocument() == doc) {
    report.purged_ids = PurgeZeroHeightTexts(*doc, last_id_before);
  }
  if (handing_off) {
    const std::optional<std::string> note =
        handoff.write(report.cells, TrimBlanks(settings.project_name));
    report.handed_off = true;
    if (note) end_message.Release(*note);
  }
  return report;
}

bool CheckOutputTemplate(TallyResult& tally, const SheetSettings& settings) {
  using G = SheetGeneratorId;
  const G id = GeneratorFor(settings.layout_number, settings.layout_option);
  if (Generators().count(id) > 0) return true;
  const SheetTemplate& sheet = LoadedTemplate();
  const auto check = [&](const OrderSheetStyle& style) {
    return CheckOrderSheetTemplate(style, tally, settings, sheet);
  };
  if (const char* option = BuiltInLayout4Option(id)) return check(*Layout4Style(option));
  switch (id) {
    case G::kLayout1:
      return check(Layout1Style());
    case G::kLayout2:
      return check(Layout2Style());
    case G::kLayout3:
      return check(Layout3Style());
    case G::kLayout5Opt1:
    case G::kLayout5Opt2:
    case G::kLayout5Opt3:
      return CheckLayout5Template(settings.layout_option, tally, settings, sheet);
    case G::kLayout6:
      return check(Layout6Style());
    case G::kLayout7:
      return CheckLayout7Template(tally, settings, sheet);
    case G::kLayout8:
      return check(Layout8Style());
    case G::kLayout9:
      return check(Layout9Style());
    case G::kLayout10:
      return check(Layout10Style(settings));
    case G::kLayout11:
      return check(Layout11Style());
    case G::kLayout12:
      return check(Layout12Style());
    case G::kLayout13:
      return CheckLayout13Template(tally, settings, sheet);
    default:  // the parts list, no generator
      return true;
  }
}

void StartPartsListCommand() {
  if (engine::EngineApp* engine = Globals().EngineRoot)
    engine->ExecCommand("Buhinzu", nullptr, true);
}

}  // namespace zelvart
