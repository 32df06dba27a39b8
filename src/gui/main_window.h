// The main window: the drawing view, the prompt bar, the command line, menus and a toolbar for
// the file and view commands, and a status bar with the cursor's coordinates.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "engine/runtime/engine_app.h"
#include "engine/runtime/engine_host.h"
#include "gui/drawing_view.h"
#include "gui/prompt_bar.h"
#include "host/document_files.h"

namespace zelvart::ui {
class App;
}

namespace zelvart::gui {

class MainWindow : public QMainWindow {
 public:
  MainWindow();

  // The running engine and host (found afresh each time: they appear during start-up and go at
  // shut-down) and the forms application (busy guard, modality, open dialog).
  void SetEngineSource(std::function<engine::EngineApp*()> engine,
                       std::function<engine::EngineHost*()> host);
  void SetForms(ui::App* forms);
  // The running engine; null before start-up and after shut-down.
  engine::EngineApp* Engine() const { return engine_ ? engine_() : nullptr; }

  DrawingView& view() { return *view_; }
  PromptBar& prompt_bar() { return *prompt_bar_; }
  QLineEdit& command_line() { return *command_line_; }
  QLabel& coordinates() { return *coordinates_; }

  // Runs a command by name as the command line does (engine commands and built-ins; never one
  // only the program starts: RunNamedCommand).
  void RunCommand(const std::string& name);
  // The menu actions of the file commands. While a long run works on the drawing, 開く stops
  // it first and opens once it has ended; the others do nothing then.
  void OpenDrawing();
  bool SaveDrawing();
  bool SaveDrawingAs();
  void ExportPdf();
  // Updates the title with the active drawing's name and modified mark.
  void UpdateTitle();
  // Lets the window close without asking (after the program ended).
  void AllowClose() { closing_allowed_ = true; }

  // Asks where to save (tests answer here); returns "" on cancel.
  std::function<std::string(const QString& title, const QString& filter)> choose_save_path;
  // Answers 名前を付けて保存 in place of its dialog (tests): given the proposed name and
  // filter, the chosen name ("" on cancel) and filter.
  std::function<std::pair<std::string, DrawingFileType>(const std::string& proposed,
                                                        DrawingFileType filter)>
      choose_save_as;

 protected:
  void closeEvent(QCloseEvent* event) override;
  // The user brings the drawing window to the front: the forms lose the focus to it.
  void changeEvent(QEvent* event) override;

 private:
  bool InputAllowed() const;
  // Asks the long run in progress to stop and runs `action` once it has ended, unless
  // `pending` says it waits already.
  void StopRunThen(bool& pending, std::function<void()> action);
  void BuildMenus();

  std::function<engine::EngineApp*()> engine_;
  std::function<engine::EngineHost*()> host_;
  ui::App* forms_ = nullptr;
  DrawingView* view_ = nullptr;
  PromptBar* prompt_bar_ = nullptr;
  QLineEdit* command_line_ = nullptr;
  QLabel* coordinates_ = nullptr;
  bool closing_allowed_ = false;
  // 開く and the close box wait for a long run they stopped.
  bool open_after_run_ = false;
  bool close_after_run_ = false;
  // What the title shows: whether a drawing is active, its path and its modified mark.
  struct TitleSource {
    bool drawing = false;
    std::string path;
    bool modified = false;
    bool operator==(const TitleSource&) const = default;
  };
  std::optional<TitleSource> title_source_;
};

}  // namespace zelvart::gui
