// The panel's run buttons: 図面読込 (open another drawing), 終 了 (end the program), 集計実行
// (check the inputs, load the sheet template, start the range selection of a tally) and
// 入力値保存 (save the panel inputs beside the drawing), and the import scale of the first
// drawing.
#include "engine/runtime/engine_app.h"
#include "engine/runtime/engine_host.h"
#include "host/app_folder.h"
#include "host/document_files.h"
#include "host/drawing_layers.h"
#include "host/form_state.h"
#include "host/globals.h"
#include "host/ini_access.h"
#include "host/open_file_dialog.h"
#include "panel/com_menu_form.h"
#include "panel/installation_profile.h"
#include "panel/keyword_set_check.h"
#include "panel/panel_request.h"
#include "panel/sheet_settings.h"
#include "panel/tally_snapshot.h"
#include "panel/template_loader.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "ui/app.h"

namespace zelvart {
bool ComMenu_Form::PanelBusy() const {
  // A run button's work, a template load, a print run, a tally or an engine command's callback
  // that lets events run: a click that arrives then is dropped.
  return app().Busy();
}

void ComMenu_Form::Command1_Click() {
  engine::EngineApp* engine = Globals().EngineRoot;
  if (engine == nullptr || PanelBusy()) return;
  const ui::App::BusyScope busy(app(), "");
  Command1.SetEnabled(false);
  engine->ExecCommand("@STOP");
  // The dialog comes first: a cancelled choice leaves the open drawing as it was.
  const std::string path =
      ShowOpenFileDialog(app(), ui::WindowRef::Of(*this), kDrawingFileFilter, "");
  if (!path.empty()) OpenDrawingFile(*engine, path);
  Command1.SetEnabled(true);
}

void ComMenu_Form::Command2_Click() {
  engine::EngineApp* engine = Globals().EngineRoot;
  if (PanelBusy()) return;
  SaveFormState(*this);
  if (engine != nullptr) engine->ExecCommand("@STOP");
  if (app().MsgBox("終了します !!", ui::Buttons::kYesNo, "終了確認") != ui::Answer::kYes) return;
  // Every drawing open, not only the one shown, is offered for saving before the program ends.
  if (engine != nullptr && !CloseEveryDrawing(*engine)) return;
  app().loop().Pump();
  if (app().Ended()) return;
  // The engine's close notification releases the command classes and the engine and ends the
  // program; without an engine control the forms application ends here.
  if (engine::EngineHost* host = Globals().DraxonX) host->WindowClosed();
  if (!app().Ended()) app().EndProgram();
}

void ComMenu_Form::Command3_Click() {
  engine::EngineApp* engine = Globals().EngineRoot;
  if (engine == nullptr || PanelBusy()) return;
  if (!CatchUpTick() || PanelBusy()) return;
  const ui::App::BusyScope busy(app(), "");
  std::optional<RunRecord> run = CheckRun();
  if (!run || app().Ended()) return;
  // The command that runs ends before the new run is live: a placement of the previous run that
  // waited for its point ends with that run.
  engine->EndRunningCommands();
  TakeRun(std::move(*run));
  engine->ExecCommand("HaniSelect");
}

bool ComMenu_Form::BeginRun() {
  std::optional<RunRecord> run = CheckRun();
  if (!run) return false;
  TakeRun(std::move(*run));
  return true;
}

void ComMenu_Form::TakeRun(RunRecord run) {
  // The previous run's cut plates (plates of its tally) go with its record.
  run_ = std::move(run);
}

std::optional<RunRecord> ComMenu_Form::CheckRun() {
  // Without a usable line for the layout in the profile nothing could be drawn: say so first.
  if (const std::string fault = CheckLayoutLine(AppFolder(), Globals().LayoutNumber);
      !fault.empty()) {
    app().MsgBox(fault, ui::Buttons::kOk, kProfileErrorTitle);
    return std::nullopt;
  }
  auto warn = [this](const std::string& text) {
    app().MsgBox(text, ui::Buttons::kOk, "警告");
    return std::nullopt;
  };
  if (platform::Trim(Text2.Text()).empty()) return warn("工事名が不正です!!");
  Globals().CurrentLayerIndex = 0;
  constexpr char kPartNameKeywordsMessage[] = "部品名ｷｰﾜｰﾄﾞが不正です!!";
  std::string pending;
  if (Globals().LayoutNumber == 10) {
    const std::pair<ui::ComboBox*, const char*> kChecks[] = {
        {&Combo5, kPartNameKeywordsMessage},
        {&Combo1, "材質ｷｰﾜｰﾄﾞが不正です!!"},
        {&Combo2, "板厚ｷｰﾜｰﾄﾞが不正です!!"},
        {&Combo3, "員数ｷｰﾜｰﾄﾞが不正です!!"},
    };
    for (const auto& [box, message] : kChecks) {
      if (platform::Trim(box->Text()).empty())
        pending = std::string(message) + std::string(10, ' ');
    }
  }
  // Without part-name keywords no plate is named, and the tally would end with nothing to draw.
  if (pending.empty() && !HoldsKeyword(Combo5.Items())) pending = kPartNameKeywordsMessage;
  if (!pending.empty()) return warn(pending + NoKeywordSetFileNote(AppFolder()));
  if (Combo7.Text().find("ｴｸｾﾙ") != std::string::npos) {
    if (platform::Trim(Text9.Text()).empty()) return warn("ｴｸｾﾙﾌﾞｯｸ保存名が不正です!!");
    if (Text9.Text().find('.') != std::string::npos) {
      return warn("ｴｸｾﾙﾌﾞｯｸ保存名の . は無効です!!");
    }
  }
  // The chosen keyword set must still be there: a tally without its lists would find nothing.
  if (const std::string fault = ChosenKeywordSetFault(AppFolder(), Combo8.Text()); !fault.empty()) {
    return warn(fault);
  }
  WriteSetting("DXFout", Check27.Value() == 1 ? "1" : "0");
  // The template follows the ticked layout option here as on the timer's tick: an option ticked
  // just before this click, with no tick in between, must not draw from the previous option's
  // template. An option without a template is said again and stops the run.
  if (Combo4.ListCount() > 0) {
    reported_template_option_.clear();
    if (!SelectTemplateOfLayoutOption()) return std::nullopt;
  }
  if (!LoadSheetTemplate() || app().Ended()) return std::nullopt;
  // The boxes above may have let events run: the record is of the drawing shown now, and of the
  // panel's values as they passed the checks.
  const DrawingStamp shown = ShownDrawingStamp();
  if (shown.serial == 0) return std::nullopt;
  RunRecord run;
  run.drawing = shown;
  run.tally = SnapshotTallySettings(*this);
  run.sheet = SnapshotSheetSettings(*this);
  return run;
}

const RunRecord* ComMenu_Form::LiveRun() const {
  if (!run_ || run_->ended || !run_->BelongsToShownDrawing()) return nullptr;
  return &*run_;
}

void ComMenu_Form::MarkRunTallied() {
  if (run_) run_->tallied = true;
}

void ComMenu_Form::MarkRunCutPlatesDrawn(CutPlateSheet sheet) {
  if (LiveRun() != nullptr && run_->tallied) run_->cut_plates = std::move(sheet);
}

void ComMenu_Form::EndRun() {
  // A user who left the cut-plate placement (Esc) can still place the sheet's plates: the
  // record stays until the next run replaces it.
  if (run_ && run_->cut_plates) {
    run_->ended = true;
  } else {
    run_.reset();
  }
}

const RunRecord* ComMenu_Form::ResumeCutPlateRun() {
  if (!run_ || !run_->ended || !run_->CutPlatesInShownDrawing()) return nullptr;
  run_->ended = false;
  return &*run_;
}

bool ComMenu_Form::CatchUpTick() {
  // Another drawing shown than the one the step sequencer took up: its tick comes first.
  const DrawingStamp shown = ShownDrawingStamp();
  if (DrawingSeen == 0 || (shown.serial != 0 && !shown.SameDrawing(TakenUpDrawing))) Timer1_Timer();
  return !app().Ended();
}

void ComMenu_Form::Command6_Click() {
  if (!CatchUpTick()) return;
  SaveFormState(*this);
  engine::EngineApp* engine = Globals().EngineRoot;
  engine::EngineDocument* doc = engine ? engine->ActiveDocument() : nullptr;
  if (doc == nullptr) return;
  SaveDrawingInputs(doc->FilePath());
}

void ComMenu_Form::ApplyImportScale() {
  engine::EngineApp* engine = Globals().EngineRoot;
  engine::EngineDocument* doc = engine ? engine->ActiveDocument() : nullptr;
  if (doc == nullptr) return;
  const std::string kind = platform::UCase(platform::Right(doc->FilePath(), 3));
  if (kind != "DXF" && kind != "DWG") return;
  // The scale belongs to reading the drawing: a drawing the user has not changed stays
  // unmodified.
  const bool modified = doc->IsModified();
  const double scale = ImportScale(ReadIniValue("sysSv", "DInScale"));
  SetLayerGroupScale(*doc, doc->GetLayerGroupName(0), scale, scale);
  doc->SetModified(modified);
}

double ImportScale(const std::string& setting) {
  // A value no drawing is imported at (negative, zero, huge, tiny, not a number) is taken as
  // missing: anything past these bounds would shrink or blow the drawing out of sight.
  constexpr double kSmallest = 1e-3;
  constexpr double kLargest = 1e3;
  const std::optional<double> v = platform::ParseDouble(setting);
  if (!v || !(*v >= kSmallest && *v <= kLargest)) return 1.0;
  return *v;
}

}  // namespace zelvart
