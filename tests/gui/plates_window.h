// A window on a drawing of three named plates, as the tally flow tests start it: a copy of the
// shipped program folder with the keyword set "試験" (SS400, PL, 枚, G), the drawing saved as a
// file, the program's start-up and message boxes that take their default answers (OK).
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/named_plates.h"
#include "app/program_hooks.h"
#include "engine/io/native_format.h"
#include "gui_fixture.h"
#include "host/globals.h"
#include "panel/com_menu_form.h"
#include "ui/scripted_file_dialogs.h"
#include "ui/scripted_message_boxes.h"

namespace zelvart::gui::testing {

class PlatesWindow {
 public:
  // Writes the keyword set and the drawing: plates 200 wide and 100, 120, 140 high at x 0, 300
  // and 600, named G1 to G3. A layout other than 0 (the parts list) is written as the
  // installation's layout number.
  explicit PlatesWindow(int layout = 0)
      : PlatesWindow(zelvart::testing::NamedPlates({{100, "G1"}, {120, "G2"}, {140, "G3"}}),
                     layout) {}
  // The same with a drawing of the test's own, within the window the tally is given.
  PlatesWindow(const engine::EngineDocument& plan, int layout) {
    EXPECT_TRUE(zelvart::testing::WriteTestKeywordSet(app_));
    if (layout != 0) app_.Put("mykey.dat", std::to_string(layout) + "\r\n");
    original_ = plan.LiveElementCount();
    drawing_ = dir_.Put("plan.zrw", engine::io::WriteNative(plan));
  }

  // Starts the window (1200 x 800) on layout number `layout` (the shipped one when negative) and
  // waits for the command panel to see the drawing; then chooses the keyword set in the panel's
  // drop-down. Null panel when either failed.
  ComMenu_Form* Start(int layout = -1) {
    if (layout >= 0) {
      std::ofstream key(app_.path() + "/mykey.dat", std::ios::binary | std::ios::trunc);
      key << layout << "\r\n";
    }
    WindowOptions options;
    options.app_folder = app_.path();
    options.drawing = drawing_;
    options.boxes = &boxes_;
    options.dialogs = &dialogs_;
    session_ = StartWindow(options, QSize(1200, 800));
    ComMenu_Form* panel = session_->forms().Loaded<ComMenu_Form>();
    if (panel == nullptr || panel->DrawingSeen != 1) return nullptr;
    auto* chooser = PanelWidget<QComboBox>("Combo8");
    const int set = chooser != nullptr ? chooser->findText("試験") : -1;
    EXPECT_GE(set, 0) << "the keyword set is offered";
    if (set < 0) return nullptr;
    emit chooser->activated(set);
    EXPECT_TRUE(WaitUntil("the panel to load the keyword set 試験",
                          [panel] { return panel->LoadedKeywordSet == "試験"; }));
    return panel;
  }

  // Types the project name into the panel's box, as a user does; true once the panel has it.
  bool TypeProjectName(const QString& name) {
    auto* project = PanelWidget<QLineEdit>("Text2");
    if (project == nullptr) return false;
    project->setFocus();
    project->setText(name);
    emit project->textEdited(name);
    return session_->forms().Loaded<ComMenu_Form>()->Text2.Text() == name.toStdString();
  }
  // 集計実行 on the panel, then the corners (-10, -10) and (900, 200) clicked in the drawing
  // (zoomed to (-100, -200) - (2000, 700)); true once the tally's box was answered and the
  // placement asks for its base point.
  bool RunTally() {
    return GiveTallyWindow() &&
           WaitFor([] { return Prompt().find("作図基準点を指示") != std::string::npos; });
  }
  // The same up to the second corner's click, within which the tally runs; false when the
  // first corner was not asked for.
  bool GiveTallyWindow() {
    auto* run = PanelWidget<QPushButton>("Command3");
    if (run == nullptr) return false;
    run->click();
    if (!WaitFor([] { return Prompt().find("隅点１を指示") != std::string::npos; })) return false;
    window().view().ActiveView()->ZoomWindow(-100, -200, 2000, 700);
    Click(&window().view(), Pixel(-10, -10));
    Click(&window().view(), Pixel(900, 200));
    return true;
  }
  // The project name `project` typed, the tally run, and its parts list placed with the base
  // point (`base_x`, 0) clicked; the drawing once the list is drawn and its command ended, else
  // null.
  engine::EngineDocument* DrawPartsList(double base_x = 1000, const QString& project = "工事A") {
    if (!TypeProjectName(project)) return nullptr;
    EXPECT_TRUE(RunTally()) << "prompt: " << Prompt();
    engine::EngineDocument* doc = Globals().EngineRoot->ActiveDocument();
    if (doc == nullptr || Prompt().find("作図基準点を指示") == std::string::npos) return nullptr;
    const std::int32_t before = doc->LiveElementCount();
    Click(&window().view(), Pixel(base_x, 0));
    const bool placed = WaitUntil("the parts list placed and its command ended", [&] {
      return doc->LiveElementCount() > before && Globals().EngineRoot->RunningCommand() == nullptr;
    });
    EXPECT_TRUE(placed);
    return placed ? doc : nullptr;
  }
  // The view pixel of drawing point (x, y).
  QPoint Pixel(double x, double y) { return ViewPixel(window(), x, y); }

  WindowSession& session() { return *session_; }
  MainWindow& window() { return session_->window(); }
  // The live elements of the drawing as written.
  std::int32_t original() const { return original_; }
  const ui::ScriptedMessageBoxes& boxes() const { return boxes_; }
  ui::ScriptedMessageBoxes& boxes() { return boxes_; }
  ui::ScriptedFileDialogs& dialogs() { return dialogs_; }
  // Where the drawing was written.
  const std::string& drawing() const { return drawing_; }

 private:
  // The widget of the command panel's control `name` as a T; null without one.
  template <class T>
  T* PanelWidget(const char* name) {
    ComMenu_Form* panel = session_->forms().Loaded<ComMenu_Form>();
    const ui::Control* control = panel != nullptr ? panel->Find(name) : nullptr;
    return control != nullptr ? qobject_cast<T*>(session_->binder().WidgetOf(*control)) : nullptr;
  }
  static std::string Prompt() {
    return Globals().EngineRoot != nullptr ? Globals().EngineRoot->PromptText() : "";
  }

  zelvart::testing::ProgramFolder app_;
  zelvart::testing::TempDir dir_;
  std::string drawing_;
  std::int32_t original_ = 0;
  ui::ScriptedMessageBoxes boxes_{false};  // every box takes its default answer (OK)
  ui::ScriptedFileDialogs dialogs_{false};
  std::unique_ptr<WindowSession> session_;
};

}  // namespace zelvart::gui::testing
