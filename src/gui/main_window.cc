// The main window.
#include "gui/main_window.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>

#include "gui/qt_dialogs.h"
#include "host/document_files.h"
#include "host/globals.h"
#include "host/named_commands.h"
#include "host/open_file_dialog.h"
#include "panel/panel_request.h"
#include "platform/files.h"
#include "platform/text.h"
#include "render/exports.h"
#include "ui/app.h"

namespace zelvart::gui {
namespace {

// Runs `on_escape` for Esc pressed in the widget it watches, instead of the widget.
class EscapeWatcher : public QObject {
 public:
  EscapeWatcher(std::function<void()> on_escape, QObject* parent)
      : QObject(parent), on_escape_(std::move(on_escape)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      on_escape_();
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> on_escape_;
};

// Why PDFに出力 writes nothing to a name that leads to the drawing's own file.

}  // namespace

MainWindow::MainWindow() {
  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  view_ = new DrawingView(central);
  column->addWidget(view_, 1);

  auto* bottom = new QWidget(central);
  bottom->setAutoFillBackground(true);
  auto* bottom_layout = new QVBoxLayout(bottom);
  bottom_layout->setContentsMargins(0, 0, 0, 2);
  bottom_layout->setSpacing(0);
  prompt_bar_ = new PromptBar(bottom);
  bottom_layout->addWidget(prompt_bar_);
  auto* command_row = new QHBoxLayout();
  command_row->setContentsMargins(6, 0, 6, 0);
  command_row->addWidget(new QLabel("コマンド:", bottom));
  command_line_ = new QLineEdit(bottom);
  command_line_->setPlaceholderText("コマンド名を入力して Enter (例: _ZOOM, _BASEVIEW)");
  command_row->addWidget(command_line_, 1);
  bottom_layout->addLayout(command_row);
  column->addWidget(bottom);
  setCentralWidget(central);

  coordinates_ = new QLabel(this);
  coordinates_->setMinimumWidth(260);
  statusBar()->addPermanentWidget(coordinates_);

  view_->on_cursor = [this](double x, double y) {
    coordinates_->setText(QString("X = %1   Y = %2").arg(x, 0, 'f', 2).arg(y, 0, 'f', 2));
  };
  view_->on_refused = [this](const std::string& why) {
    statusBar()->showMessage(QString::fromStdString(why), 4000);
  };
  prompt_bar_->on_button = [this](int n) {
    if (!InputAllowed()) return;
    auto run = [&] { Engine()->SendButton(n, true); };
    forms_ ? forms_->Entry(run) : run();
    view_->setFocus();
  };
  prompt_bar_->on_field = [this](int k, const std::string& text) {
    if (!InputAllowed()) return;
    engine::InputStatus status = engine::InputStatus::kIgnored;
    auto run = [&] { status = Engine()->SendField(k, text); };
    forms_ ? forms_->Entry(run) : run();
    if (status == engine::InputStatus::kRefused && Engine() != nullptr) {
      statusBar()->showMessage(QString::fromStdString(Engine()->last_refusal()), 4000);
      QApplication::beep();
    }
  };
  // A field the user changed hands its value on as Enter would when the keyboard leaves it for
  // another field, so a value typed before Tab is not lost. A field that still holds the value
  // the engine has for it (the one shown, or the last one handed on) hands nothing.
  prompt_bar_->on_field_left = [this](int k, const std::string& text) {
    if (!InputAllowed() || text == Engine()->GetPromptValue(k)) return;
    prompt_bar_->on_field(k, text);
  };
  // The field the command marked for the Enter key (Prompt::EnterField) takes Enter with the
  // keyboard on the drawing too, as Enter in the field would.
  view_->on_enter = [this] {
    const engine::PromptPart* field = prompt_bar_->prompt().EnterField();
    if (field == nullptr) return;
    const QLineEdit* edit = prompt_bar_->Field(field->number);
    prompt_bar_->on_field(field->number, edit != nullptr ? edit->text().toStdString() : "");
  };
  prompt_bar_->on_cancel = [this] {
    if (!InputAllowed()) return;
    auto run = [&] { Engine()->SendCancel(); };
    forms_ ? forms_->Entry(run) : run();
    view_->setFocus();
  };
  // Esc in the command line ends the waiting command, as Esc on the drawing does.
  command_line_->installEventFilter(new EscapeWatcher([this] { prompt_bar_->on_cancel(); }, this));
  QObject::connect(command_line_, &QLineEdit::returnPressed, this, [this] {
    std::string name = platform::Trim(command_line_->text().toStdString());
    command_line_->clear();
    // The engine's command names are upper case: a name it does not know is taken as its
    // upper-case form when that names a command ("_zoom" starts "_ZOOM").
    if (engine::EngineApp* engine = Engine();
        engine != nullptr && engine->CommandTable().Find(name) == nullptr &&
        engine->CommandTable().Find(platform::UCase(name)) != nullptr) {
      name = platform::UCase(name);
    }
    if (!name.empty()) RunCommand(name);
    view_->setFocus();
  });

  BuildMenus();
  resize(1280, 860);
  UpdateTitle();
  // The engine opens, closes and switches drawings without telling the window (a tally opens its
  // sheet template and closes it again): whenever the event loop has run events, the title is
  // brought in line with the drawing that is active then.
  if (QAbstractEventDispatcher* events = QAbstractEventDispatcher::instance()) {
    QObject::connect(events, &QAbstractEventDispatcher::aboutToBlock, this,
                     [this] { UpdateTitle(); });
    QObject::connect(events, &QAbstractEventDispatcher::awake, this, [this] { UpdateTitle(); });
  }
}

void MainWindow::SetEngineSource(std::function<engine::EngineApp*()> engine,
                                 std::function<engine::EngineHost*()> host) {
  engine_ = engine;
  host_ = std::move(host);
  view_->SetEngineSource(std::move(engine));
}

void MainWindow::SetForms(ui::App* forms) {
  forms_ = forms;
  view_->SetForms(forms);
}

bool MainWindow::InputAllowed() const {
  engine::EngineApp* engine = Engine();
  if (engine == nullptr || engine->IsShutDown()) return false;
  return forms_ == nullptr || (!forms_->Ended() && forms_->AcceptsUserInput(nullptr));
}

void MainWindow::BuildMenus() {
  QMenu* file = menuBar()->addMenu("ファイル(&F)");
  QMenu* view = menuBar()->addMenu("表示(&V)");
  QToolBar* tools = addToolBar("表示");
  tools->setMovable(false);
  tools->setToolButtonStyle(Qt::ToolButtonTextOnly);

  auto add = [&](QMenu* menu, const QString& text, const QKeySequence& key, auto&& handler) {
    QAction* action = menu->addAction(text);
    if (!key.isEmpty()) action->setShortcut(key);
    QObject::connect(action, &QAction::triggered, this, handler);
    return action;
  };
  add(file, "開く(&O)...", QKeySequence::Open, [this] { OpenDrawing(); });
  add(file, "上書き保存(&S)", QKeySequence::Save, [this] { SaveDrawing(); });
  add(file, "名前を付けて保存(&A)...", QKeySequence(), [this] { SaveDrawingAs(); });
  file->addSeparator();
  add(file, "PDFに出力(&D)...", QKeySequence(), [this] { ExportPdf(); });
  add(file, "ページ設定(&U)...", QKeySequence(), [this] { RunCommand("%PageSetup"); });
  add(file, "印刷(&P)...", QKeySequence::Print, [this] { RunCommand("%Print"); });
  file->addSeparator();
  add(file, "終了(&X)", QKeySequence(), [this] { close(); });

  struct ViewCommand {
    const char* text;
    const char* command;
    QList<QKeySequence> keys;
  };
  const ViewCommand commands[] = {
      {"元に戻す", "_UNDO", {QKeySequence(Qt::CTRL | Qt::Key_Z)}},
      // Both redo keys the desktops use, whatever the platform's own choice is.
      {"やり直し",
       "_REDO",
       {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}},
      {"再表示", "_REFRESH", {QKeySequence(Qt::Key_F5)}},
      {"全体表示", "_BASEVIEW", {QKeySequence(Qt::Key_Home)}},
      {"スクロール", "_SCROOL", {}},
      {"拡大縮小", "_ZOOMING", {}},
      {"窓拡大", "_ZOOM", {}},
  };
  for (const ViewCommand& c : commands) {
    const std::string name = c.command;
    QAction* action =
        add(view, QString::fromUtf8(c.text), QKeySequence(), [this, name] { RunCommand(name); });
    action->setShortcuts(c.keys);
    action->setToolTip(QString::fromUtf8(c.text) + " (" + QString::fromStdString(name) + ")");
    tools->addAction(action);
  }
}

void MainWindow::RunCommand(const std::string& name) {
  if (!InputAllowed()) return;
  auto run = [&] { RunNamedCommand(*Engine(), name); };
  forms_ ? forms_->Entry(run) : run();
  UpdateTitle();
  view_->setFocus();
}

void MainWindow::StopRunThen(bool& pending, std::function<void()> action) {
  forms_->StopBusyRun();
  if (pending) return;  // asked for again before the run ended: done once
  pending = true;
  forms_->AfterBusy([&pending, action = std::move(action)] {
    pending = false;
    // What the stopped run would have started next (the cut plates after a layout-8 sheet)
    // does not start.
    if (!PanelRequest().RequestCode.empty()) PanelRequest().RequestCode = kRequestIdle;
    action();
  });
}

void MainWindow::OpenDrawing() {
  if (forms_ != nullptr && forms_->Busy()) {
    // Another drawing is not opened under a long run: the run stops first.
    StopRunThen(open_after_run_, [this] { OpenDrawing(); });
    return;
  }
  if (!InputAllowed() || forms_ == nullptr) return;
  forms_->Entry([&] {
    std::string path =
        ShowOpenFileDialog(*forms_, ui::WindowRef::EngineWindow(), kDrawingFileFilter, "");
    if (!path.empty()) OpenDrawingFile(*Engine(), path);
  });
  UpdateTitle();
}

bool MainWindow::SaveDrawing() {
  engine::EngineApp* engine = Engine();
  if (!InputAllowed()) return false;
  engine::EngineDocument* doc = engine->ActiveDocument();
  if (doc == nullptr) return false;
  if (doc->FilePath().empty()) return SaveDrawingAs();
  bool ok = false;
  auto run = [&] { ok = zelvart::SaveDrawing(*engine, *doc); };
  forms_ ? forms_->Entry(run) : run();
  if (ok)
    statusBar()->showMessage("保存しました: " + QString::fromStdString(doc->FilePath()), 4000);
  UpdateTitle();
  return ok;
}

bool MainWindow::SaveDrawingAs() {
  engine::EngineApp* engine = Engine();
  if (!InputAllowed()) return false;
  engine::EngineDocument* doc = engine->ActiveDocument();
  if (doc == nullptr) return false;
  // The filters in the order of DrawingFileType; the dialog proposes the drawing's own type.
  const QStringList filters = {"図面 (*.zrw)", "DXF (*.dxf)"};
  DrawingFileType type = FileTypeOf(doc->FilePath());
  std::string path;
  if (choose_save_as) {
    std::tie(path, type) = choose_save_as(ProposedSaveName(*doc, type), type);
  } else {
    // The dialog asks about the file written: the chosen filter's extension already added.
    int filter = static_cast<int>(type);
    path = AskSaveFile(forms_, this, "名前を付けて保存", QString(), filters, &filter,
                       QString::fromStdString(ProposedSaveName(*doc, type)),
                       [](const std::string& chosen, int chosen_filter) {
                         return PathForType(chosen, static_cast<DrawingFileType>(chosen_filter));
                       });
    type = static_cast<DrawingFileType>(filter);
  }
  if (path.empty()) return false;
  bool ok = false;
  auto run = [&] { ok = zelvart::SaveDrawingAs(*engine, *doc, path, type); };
  forms_ ? forms_->Entry(run) : run();
  if (ok)
    statusBar()->showMessage("保存しました: " + QString::fromStdString(doc->FilePath()), 4000);
  UpdateTitle();
  return ok;
}

void MainWindow::ExportPdf() {
  engine::EngineApp* engine = Engine();
  if (!InputAllowed() || engine->ActiveDocument() == nullptr) return;
  const QString filter = "PDF (*.pdf)";
  // A name without ".pdf" gets it, so the drawing's own file is never the one written.
  const auto with_pdf = [](const std::string& chosen, int) {
    return chosen.empty() ? chosen : platform::WithExtension(chosen, "pdf");
  };
  std::string path = choose_save_path ? with_pdf(choose_save_path("PDFに出力", filter), 0)
                                      : AskSaveFile(forms_, this, "PDFに出力", QString(), {filter},
                                                    nullptr, QString(), with_pdf);
  if (path.empty()) return;
  std::string error;
  render::PdfOptions options;
  options.title = platform::FileName(engine->ActiveDocument()->FilePath());
  // Not over any open drawing's file, not even under a name that leads to it (a link).
  if (engine->DrawingOfFile(path) != nullptr) {
    engine->front_end().ReportError(
        "ｴﾗｰ", "PDFを出力できませんでした: " + path + "\n" + engine::kOpenDrawingFileReason);
    return;
  }
  if (render::WritePdf(*engine->ActiveDocument(), path, options, &error)) {
    statusBar()->showMessage("PDFを出力しました: " + QString::fromStdString(path), 6000);
  } else {
    engine->front_end().ReportError("ｴﾗｰ", "PDFを出力できませんでした: " + path + "\n" + error);
  }
}

void MainWindow::UpdateTitle() {
  engine::EngineApp* engine = Engine();
  const engine::EngineDocument* doc =
      engine != nullptr && !engine->IsShutDown() ? engine->ActiveDocument() : nullptr;
  // Called after every round of events: the title is made again only when what it shows changed.
  TitleSource source{doc != nullptr, doc != nullptr ? doc->FilePath() : std::string(),
                     doc != nullptr && doc->IsModified()};
  if (title_source_ && *title_source_ == source) return;
  QString title = QString::fromUtf8(kProgramTitle);
  if (source.drawing) {
    QString name = QString::fromStdString(source.path);
    if (name.isEmpty()) name = "(無題)";
    title += " - " + QFileInfo(name).fileName() + (source.modified ? " *" : "");
  }
  setWindowTitle(title);
  title_source_ = std::move(source);
}

void MainWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() != QEvent::ActivationChange || !isActiveWindow() || forms_ == nullptr) return;
  QTimer::singleShot(0, this, [this] {
    if (forms_ == nullptr || forms_->Ended() || !isActiveWindow()) return;
    if (forms_->EngineWindowActive() && forms_->Focused() == nullptr) return;
    forms_->Entry([this] { forms_->UserActivateEngineWindow(); });
  });
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (closing_allowed_) {
    event->accept();
    return;
  }
  engine::EngineApp* engine = Engine();
  engine::EngineHost* host = host_ ? host_() : nullptr;
  if (engine == nullptr || engine->IsShutDown() || host == nullptr) {
    event->accept();
    return;
  }
  if (forms_ != nullptr && forms_->Busy()) {
    // A run works on the drawing (maybe in a box of its own): it stops first, and the window
    // closes (with its save question) once the run and its boxes have ended.
    event->ignore();
    StopRunThen(close_after_run_, [this] { close(); });
    return;
  }
  if (forms_ != nullptr && forms_->ModalDepth() > 0) {
    // A modal box the user opened is open: it has to be answered first.
    event->ignore();
    QApplication::beep();
    return;
  }
  event->ignore();
  bool go_on = true;
  auto run = [&] { go_on = CloseEngineWindow(*engine, host); };
  forms_ ? forms_->Entry(run) : run();
  if (go_on && (forms_ == nullptr || forms_->Ended())) {
    event->accept();  // the program ended with the close notification
    return;
  }
  UpdateTitle();
}

}  // namespace zelvart::gui
