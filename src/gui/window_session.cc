// The program with its window.
#include "gui/window_session.h"

#include <QElapsedTimer>
#include <QFont>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QThread>
#include <QTranslator>
#include <cstdlib>

#include "host/app_folder.h"
#include "host/form_state.h"
#include "host/globals.h"
#include "host/output_target.h"
#include "panel/com_menu_form.h"
#include "render/colours.h"

namespace zelvart::gui {
namespace {

constexpr int kExitNoWindow = 3;
constexpr int kExitStartupEnded = 1;

// Lets the window system apply a change of the window's frame: a window manager applies it some
// time after the request, so events run until the frame stops changing.
void SettleFrame(QWidget& window) {
  QElapsedTimer waited;
  waited.start();
  QRect last = window.frameGeometry();
  int steady = 0;
  while (waited.elapsed() < 1500 && steady < 10) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(5);
    const QRect now = window.frameGeometry();
    steady = now == last && window.isVisible() ? steady + 1 : 0;
    last = now;
  }
}

// Shows the window maximised, so that the panel measures the window's final frame. Without a
// window manager that maximises (a bare X server), the window is given the screen's work area.
void ShowMaximizedAndSettle(QWidget& window) {
  window.showMaximized();
  SettleFrame(window);
  QScreen* screen = window.screen();
  if (screen == nullptr) return;
  const QRect area = screen->availableGeometry();
  if (window.frameGeometry().width() >= area.width() * 9 / 10) return;
  window.setGeometry(area);
  SettleFrame(window);
}

}  // namespace

bool DisplayAvailable() {
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0';
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}

QApplication& EnsureApplication() {
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return *app;
  static int argc = 1;
  static char name[] = "zelvart";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  // The forms name Windows fonts; the shipped CJK fonts stand in for them.
  for (const char* gothic : {"ＭＳ Ｐゴシック", "ＭＳ ゴシック", "MS PGothic", "MS Gothic",
                             "MS UI Gothic", "ﾒｲﾘｵ", "メイリオ", "Meiryo"}) {
    QFont::insertSubstitution(gothic, "IPAexGothic");
  }
  for (const char* mincho : {"ＭＳ Ｐ明朝", "ＭＳ 明朝", "MS PMincho", "MS Mincho"}) {
    QFont::insertSubstitution(mincho, "IPAexMincho");
  }
  QFont font("IPAexGothic");
  font.setPointSizeF(9.5);
  QApplication::setFont(font);
  QApplication::setApplicationDisplayName("");
  LoadJapaneseTranslations(*app);
  ShowFileDetailsInProgramLocale(*app);
  return *app;
}

bool LoadJapaneseTranslations(QApplication& app) {
  // The program speaks Japanese whatever the system's language: Qt's own dialogs and boxes
  // (file and folder dialogs, page setup, print, standard buttons) too.
  QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
  auto* translator = new QTranslator(&app);
  if (!translator->load(QStringLiteral("qtbase_ja"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  app.installTranslator(translator);
  return true;
}

WindowSession::WindowSession(WindowOptions options) : options_(std::move(options)) {
  EnsureApplication();
  window_ = std::make_unique<MainWindow>();
  front_end_ = std::make_unique<WindowFrontEnd>(*window_);
  // A box belongs to the window of the form whose handler shows it; only with no form's handler
  // running (an engine command's callback) does it open over the active window.
  auto parent = [this](const ui::WindowRef& owner) -> QWidget* {
    if (owner.IsEngineWindow()) return window_.get();
    if (owner.form() != nullptr) return binder_ ? binder_->WindowOf(*owner.form()) : nullptr;
    QWidget* active = QApplication::activeWindow();
    return active != nullptr && active->isVisible() ? active : window_.get();
  };
  qt_boxes_ = std::make_unique<QtMessageBoxes>(parent);
  qt_dialogs_ = std::make_unique<QtFileDialogs>(parent);
  forms_ = std::make_unique<ui::App>(
      loop_, options_.boxes ? *options_.boxes : static_cast<ui::MessageBoxes&>(*qt_boxes_),
      options_.dialogs ? *options_.dialogs : static_cast<ui::FileDialogs&>(*qt_dialogs_));
  ui::ScreenInfo screen;
  if (QScreen* s = QGuiApplication::primaryScreen()) {
    const double dpi = s->logicalDotsPerInchX() > 0 ? s->logicalDotsPerInchX() : 96.0;
    screen.twips_per_pixel_x = std::max(1, static_cast<int>(std::lround(1440.0 / dpi)));
    screen.twips_per_pixel_y = screen.twips_per_pixel_x;
    screen.width = s->geometry().width() * screen.twips_per_pixel_x;
    screen.height = s->geometry().height() * screen.twips_per_pixel_y;
  }
  forms_->SetScreen(screen);
  binder_ = std::make_unique<FormBinder>(*forms_, window_.get());
  binder_->on_program_ended = [this] {
    window_->AllowClose();
    window_->close();
    // Only a running loop is told to end: Qt keeps an exit asked outside its loop and would end
    // every later dialog's loop at once.
    if (in_exec_) QCoreApplication::exit(0);
  };
  forms_->SetBinding(binder_.get());
  front_end_->SetForms(forms_.get());
  window_->SetForms(forms_.get());
  window_->SetEngineSource([] { return Globals().EngineRoot; }, [] { return Globals().DraxonX; });
}

WindowSession::~WindowSession() {
  SetEngineWindowRectSource({});
  if (forms_) forms_->SetBinding(nullptr);
  binder_.reset();
  forms_.reset();
  ResetGlobals();
}

Draxon_Form::LoadOutcome WindowSession::Start() {
  ResetGlobals();
  ClearFormStateStore();
  SetOutputTargetSource({});
  SetAppFolder(options_.app_folder);
  // The command panel places itself at the drawing window's right edge.
  SetEngineWindowRectSource([this] {
    const QRect r = window_->frameGeometry();
    return PixelRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
  });
  ShowMaximizedAndSettle(*window_);
  startup_ = &forms_->Get<Draxon_Form>();
  startup_->Configure(front_end_.get(), options_.hooks);
  Draxon_Form::LoadOutcome outcome = Draxon_Form::LoadOutcome::kRunning;
  forms_->Entry([&] {
    startup_->Form_Initialize(options_.drawing);
    render::ColourTable table{};
    std::copy(Globals().ColourTable.begin(), Globals().ColourTable.end(), table.begin());
    if (table[1] != 0 || table[2] != 0) window_->view().SetColourTable(table);
    outcome = startup_->Form_Load(options_.drawing);
  });
  window_->UpdateTitle();
  window_->view().Invalidate();
  window_->view().setFocus();
  return outcome;
}

int WindowSession::Exec() {
  if (forms_->Ended()) return 0;
  in_exec_ = true;
  const int code = QApplication::exec();
  in_exec_ = false;
  return code;
}

int RunWindow(const WindowOptions& options, std::ostream& err) {
  if (!DisplayAvailable()) {
    err << "zelvart: no display is available (DISPLAY is not set), so the window cannot open.\n"
           "To run without a window: zelvart --script FILE [DRAWING]\n";
    return kExitNoWindow;
  }
  EnsureApplication();
  WindowSession session(options);
  if (session.Start() == Draxon_Form::LoadOutcome::kMissingFile) return kExitStartupEnded;
  return session.Exec();
}

}  // namespace zelvart::gui
