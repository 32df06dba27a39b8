// Shared pieces of the window tests: the Qt application, a scratch program folder, the test
// drawing saved as a file, event helpers and screenshots.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "app/program_hooks.h"
#include "bounded_wait.h"
#include "engine/document.h"
#include "engine/io/drawing_files.h"
#include "gui/window_session.h"
#include "panel/com_menu_form.h"
#include "platform/temp_dir.h"
#include "render/render_fixture.h"

namespace zelvart::gui::testing {

inline void EnsureApp() {
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  EnsureApplication();
}

// Lets the event loop run for `ms` milliseconds (timers, posted events, paints).
inline void Wait(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Runs events until `done` or the time is up; returns `done()`. WaitUntil (bounded_wait.h) says
// what it waited for when the time is up.
inline bool WaitFor(const std::function<bool()>& done, int ms = kWaitMs) {
  return RunEventsUntil(done, ms);
}

inline void Key(QWidget* w, int key, const QString& text = QString()) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(w, &release);
}

// Moves the pointer over `w` to `at` as far as the widget knows (the X server's pointer stays).
inline void MoveOver(QWidget& w, QPointF at) {
  QMouseEvent move(QEvent::MouseMove, at, w.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(&w, &move);
}

inline void Click(QWidget* w, QPointF at, Qt::MouseButton button = Qt::LeftButton) {
  const QPointF global = w->mapToGlobal(at);
  MoveOver(*w, at);
  QMouseEvent press(QEvent::MouseButtonPress, at, global, button, button, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, global, button, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &release);
}

// Saves a screenshot under the build's screenshot folder and returns the image.
inline QImage Screenshot(QWidget& w, const std::string& name) {
  QImage image = w.grab().toImage();
  QDir().mkpath(ZELVART_SCREENSHOT_DIR);
  image.save(QString::fromStdString(std::string(ZELVART_SCREENSHOT_DIR) + "/" + name + ".png"));
  return image;
}

// Whether any pixel within `radius` of (x, y) is not white.
inline bool InkNear(const QImage& image, int x, int y, int radius = 2) {
  for (int dy = -radius; dy <= radius; ++dy) {
    for (int dx = -radius; dx <= radius; ++dx) {
      const int px = x + dx, py = y + dy;
      if (px < 0 || py < 0 || px >= image.width() || py >= image.height()) continue;
      if (!render::testing::IsWhite(image.pixel(px, py))) return true;
    }
  }
  return false;
}

// The test drawing written as a native file in `dir`.
inline std::string SaveTestDrawing(const zelvart::testing::TempDir& dir) {
  std::unique_ptr<engine::EngineDocument> doc = render::testing::TestDrawing();
  const std::string path = dir.File("plates.zrw");
  engine::io::SaveDrawingResult saved = engine::io::SaveDrawing(*doc, path);
  EXPECT_TRUE(saved.ok) << saved.error;
  return path;
}

// A print area item as a sheet run leaves it in the drawing: a point in the group `name`
// ("PArea,1 [A],200,140,0,0": block, label, sheet size, page origins).
inline void AddPrintArea(engine::EngineDocument& doc, const std::string& name) {
  engine::EngineElement marker;
  marker.Define(1.0, 1.0);
  doc.BeginGroup(name);
  doc.AddElement(marker, engine::EngineAttributes());
  doc.EndGroup(name);
}

// The pixel of drawing point (x, y) in the window's active view.
inline QPoint ViewPixel(MainWindow& w, double x, double y) {
  const engine::ScreenPoint p = w.view().ActiveView()->transform().ToScreen(x, y);
  return QPoint(p.x, p.y);
}

// Starts the window with the program's start-up hooks (`options` gives the program folder, the
// drawing and any scripted boxes and dialogs), resized to `size` when one is given, and waits
// until the command panel has taken up the drawing, which its step sequencer does on one of its
// first ticks. A failed start or wait fails the test; the session is returned either way.
inline std::unique_ptr<WindowSession> StartWindow(WindowOptions options, QSize size = QSize()) {
  options.hooks = app::ProgramStartupHooks();
  auto session = std::make_unique<WindowSession>(options);
  if (size.isValid()) session->window().resize(size);
  EXPECT_EQ(session->Start(), Draxon_Form::LoadOutcome::kRunning);
  EXPECT_TRUE(WaitFor([&] {
    ComMenu_Form* panel = session->forms().Loaded<ComMenu_Form>();
    return panel != nullptr && panel->DrawingSeen == 1;
  })) << "the command panel took up the drawing";
  return session;
}

}  // namespace zelvart::gui::testing
