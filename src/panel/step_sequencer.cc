// The panel's 200 ms tick: keeps a few controls in step with the installation and the chosen
// output, notices a newly opened drawing and applies its inputs, and starts the next engine
// command of a tally run by the request code the tally and the commands leave.
#include <optional>

#include "engine/output_items.h"
#include "engine/runtime/engine_app.h"
#include "host/drawing_view.h"
#include "host/globals.h"
#include "host/ini_access.h"
#include "host/shown_drawing.h"
#include "panel/com_menu_form.h"
#include "panel/panel_dialogs.h"
#include "panel/panel_request.h"
#include "platform/clock.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "ui/app.h"

namespace zelvart {

std::int16_t NextPAreaNumber() {
  engine::EngineApp* engine = Globals().EngineRoot;
  engine::EngineDocument* doc = engine ? engine->ActiveDocument() : nullptr;
  if (doc == nullptr) return -1;
  std::int32_t n = 0;
  const std::int32_t count = doc->ElementCount();
  for (std::int32_t id = 1; id <= count; ++id) {
    for (int level = 0; level <= 1; ++level) {
      const std::string name = doc->GetElementGroupName(id, level);
      const std::optional<std::string_view> number =
          engine::OutputItemBlock(name, engine::kPrintAreaItem);
      if (!number) continue;
      // A name from a foreign drawing whose number does not read as a block number is skipped.
      const std::optional<double> parsed = platform::ParseDouble(*number);
      if (!parsed) continue;
      const double v = platform::RoundHalfEven(*parsed);
      if (v < 0 || v > 32766) continue;
      if (v > n) n = static_cast<std::int32_t>(v);
    }
  }
  return static_cast<std::int16_t>(n + 1);
}

void ComMenu_Form::Timer1_Timer() {
  if (PanelLive != -1) return;
  engine::EngineApp* engine = Globals().EngineRoot;
  engine::EngineDocument* doc = engine ? engine->ActiveDocument() : nullptr;
  if (doc == nullptr) {
    // Every drawing closed: what showed the last one's contents lets it go; nothing else runs
    // without a drawing.
    if (!app().Busy() && followed_ != DrawingStamp{}) {
      followed_ = DrawingStamp{};
      FollowShownDrawing();
    }
    return;
  }
  if (ImportScalePending == 1) {
    ImportScalePending = 0;
    ApplyImportScale();
  }
  const std::int32_t layout = Globals().LayoutNumber;
  if (layout == 13 && Combo6.ListCount() > 2 && Combo6.ListIndex() != 2) Combo6.SetListIndex(2);
  if (layout == 10) {
    Command60.SetVisible(true);
    Command60.SetTop(Command3.Top());
    Check30.SetVisible(true);
  } else {
    Command60.SetVisible(false);
    Check30.SetVisible(false);
    Check30.SetValue(0);
  }
  const bool workbook = Combo7.Text().find("ｴｸｾﾙ") != std::string::npos;
  if (Text9.Enabled() != workbook) Text9.SetEnabled(workbook);
  if (Combo4.ListCount() > 0) SelectTemplateOfLayoutOption();

  // A run that lets events run (the template's load, a tally, a print run) has the drawing and
  // the engine: the drawing and the request are looked at once it has ended.
  if (!app().Busy()) {
    // The tick may have let events run (a message box): look at the drawing again.
    doc = engine->ActiveDocument();
    if (doc != nullptr && (DrawingSeen == 0 || !StampOf(doc).SameDrawing(TakenUpDrawing))) {
      HandleNewDrawing(doc->FilePath());
    } else if (doc != nullptr && StampOf(doc) != followed_) {
      // A change of the drawing (an edit, undo, redo): what shows its contents follows it now,
      // not at the next click there.
      followed_ = StampOf(doc);
      FollowShownDrawing();
    }
    RunRequest();
  }

  const std::string set = platform::Trim(Combo8.Text());
  if (!set.empty() && set != LoadedKeywordSet) {
    Combo8_Click();
    LoadedKeywordSet = platform::Trim(Combo8.Text());
  }
  if (layout == 10) {
    WriteSettingIfChanged("ComMenu_Form_Combo22", platform::Join(Combo22.Items(), "$"));
    WriteSettingIfChanged("ComMenu_Form_Combo23", platform::Join(Combo23.Items(), "$"));
    WriteSettingIfChanged("ComMenu_Form_Check29", std::to_string(Check29.Value()));
  }
  if (DateRefreshed == 0) {
    switch (layout) {
      case 1:
      case 4:
      case 5:
      case 6:
      case 7:
      case 9:
      case 10:
      case 11:
        Text10.SetText(platform::Left(platform::TodayText() + " " + platform::NowTimeText(), 10));
        break;
      default:
        break;
    }
    DateRefreshed = 1;
  }
}

void ComMenu_Form::HandleNewDrawing(const std::string& path) {
  // Another drawing than the one taken up before: what was pending for that one ends, and what
  // shows its contents follows the drawing now shown once its inputs are in the panel.
  const bool another = DrawingSeen == 1;
  TakenUpDrawing = ShownDrawingStamp();
  followed_ = TakenUpDrawing;
  if (another) EndPendingRequests();
  DrawingSeen = 1;
  ZoomDrawing(2, 0.1);
  for (ui::ComboBox* box : {&Combo1, &Combo2, &Combo3, &Combo5}) box->Clear();
  // Loads the saved inputs with the panel not live, then the settings file's values over them.
  ApplyDrawingInputs(path);
  Globals().CurrentDrawingPath = path;
  Globals().OutputBlockCounter = NextPAreaNumber();
  ApplyScreenControlFile();
  app().loop().Pump();
  LoadedKeywordSet.clear();
  if (another) FollowShownDrawing();
}

void ComMenu_Form::RunRequest() {
  engine::EngineApp* engine = Globals().EngineRoot;
  if (engine == nullptr) return;
  RequestCodeSlot& code = PanelRequest().RequestCode;
  const char* command = nullptr;
  if (code == kRequestPartsList) {
    command = "Buhinzu";  // the parts-list placement
  } else if (code == kRequestCutPlates) {
    command = "GasetSakuzu";
  } else if (code == kRequestDuplicateView) {
    command = "GasetDisp";
  } else {
    return;  // idle, or a code nobody acts on: left standing
  }
  // A request left for another drawing than the one shown ends with what it would draw from.
  if (!code.Drawing().SameDrawing(ShownDrawingStamp())) {
    EndPendingRequests();
    return;
  }
  // The code is consumed before the command starts: a command that sets the next code while it
  // runs keeps it.
  code = std::string(kRequestIdle);
  engine->ExecCommand(command);
}

void ComMenu_Form::WriteSettingIfChanged(const std::string& key, const std::string& value) {
  auto it = layout10_written_.find(key);
  if (it == layout10_written_.end()) {
    it = layout10_written_.emplace(key, ReadIniValue("InputData", key)).first;
  }
  if (it->second == value) return;
  it->second = value;
  WriteSetting(key, value);
}

}  // namespace zelvart
