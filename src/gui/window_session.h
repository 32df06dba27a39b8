// The program with its window: the Qt application, the forms model on the Qt loop with Qt
// boxes and dialogs, the main window as the engine's front end, and start-up through the
// start-up form. `zelvart [DRAWING]` runs it with RunWindow.
#pragma once

#include <QApplication>
#include <memory>
#include <ostream>
#include <string>

#include "gui/form_binder.h"
#include "gui/main_window.h"
#include "gui/qt_dialogs.h"
#include "gui/qt_loop.h"
#include "gui/window_front_end.h"
#include "host/startup_form.h"
#include "ui/app.h"

namespace zelvart::gui {

struct WindowOptions {
  std::string app_folder;
  std::string drawing;  // the command-line text handed to start-up
  StartupHooks hooks;
  // Replace the Qt boxes and dialogs (tests); not owned.
  ui::MessageBoxes* boxes = nullptr;
  ui::FileDialogs* dialogs = nullptr;
};

// True when a display (X11 or Wayland) or an explicit Qt platform is there to show windows on.
bool DisplayAvailable();

// Makes the QApplication once per process, with the CJK fonts standing in for the Windows
// font names the forms use.
QApplication& EnsureApplication();

// Installs Qt's own Japanese texts (the system's qtbase_ja catalogue) and the Japanese locale;
// false when the catalogue is not installed (Qt's dialogs then stay in English).
bool LoadJapaneseTranslations(QApplication& app);

class WindowSession {
 public:
  explicit WindowSession(WindowOptions options);
  ~WindowSession();

  // Runs start-up with the drawing. kMissingFile: it was reported and the program ended.
  Draxon_Form::LoadOutcome Start();
  // Runs the Qt loop until the program ends; the exit code.
  int Exec();
  bool Ended() const { return forms_->Ended(); }

  MainWindow& window() { return *window_; }
  WindowFrontEnd& front_end() { return *front_end_; }
  FormBinder& binder() { return *binder_; }
  ui::App& forms() { return *forms_; }
  Draxon_Form& startup() { return *startup_; }
  // The session's own Qt boxes (a test's boxes may hand their requests on to them).
  QtMessageBoxes& qt_boxes() { return *qt_boxes_; }

 private:
  WindowOptions options_;
  QtLoop loop_;
  std::unique_ptr<QtMessageBoxes> qt_boxes_;
  std::unique_ptr<QtFileDialogs> qt_dialogs_;
  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<WindowFrontEnd> front_end_;
  std::unique_ptr<ui::App> forms_;
  std::unique_ptr<FormBinder> binder_;
  Draxon_Form* startup_ = nullptr;
  bool in_exec_ = false;  // Exec runs Qt's loop
};

// `zelvart [DRAWING]`: the window, or a message on `err` (and exit code 3) without a display.
int RunWindow(const WindowOptions& options, std::ostream& err);

}  // namespace zelvart::gui
