// Drawings through the built-ins: create, open, close with the save question, SaveAs status,
// and the host control (close notification, keystroke commands).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <stdexcept>

#include "engine/document.h"
#include "platform/temp_dir.h"
#include "probe_command.h"

namespace zelvart::engine::testing {
namespace {

class DrawingsTest : public EngineFixture {
 protected:
  void SetUp() override {
    // File access that records saves and fails for paths under "/readonly/".
    DrawingFiles files;
    files.open = [this](const std::string& path, std::string* error, std::string* warning) {
      opened_.push_back(path);
      if (path.find("missing") != std::string::npos) {
        *error = "no such file";
        return std::unique_ptr<EngineDocument>();
      }
      if (path.find("damaged") != std::string::npos) *warning = "3 records skipped";
      auto doc = std::make_unique<EngineDocument>(path);
      EngineElement el;
      el.Define(0.0, 0.0, 10.0, 10.0);
      doc->AddElement(el, EngineAttributes(0, 1, 1, 1));
      return doc;
    };
    files.save = [this](EngineDocument&, const std::string& path, int type, const EngineRect*,
                        double, std::string* error, platform::FileStamp*) {
      saved_.push_back(path + "#" + std::to_string(type));
      if (path.rfind("/readonly/", 0) == 0) {
        *error = "permission denied";
        return false;
      }
      return true;
    };
    app_.SetDrawingFiles(files);
  }

  ExecStatus Create(const std::string& path, double scale = 0.0) {
    EngineArgList a;
    a.SetItem(0, path);
    a.SetItem(1, "基図");
    a.SetItem(2, 841);
    a.SetItem(3, 594);
    a.SetItem(4, 1);
    a.SetItem(5, "大コメント");
    a.SetItem(6, "小コメント");
    a.SetItem(7, scale);
    a.SetItem(8, 0);
    a.SetItem(9, 0);
    return drv_.Exec("%CreateZRW_", &a);
  }
  ExecStatus Open(const std::string& path) {
    EngineArgList a;
    a.SetItem(0, path);
    return drv_.Exec("%CreateZRW_", &a);
  }
  ExecStatus Delete(const std::string& path) {
    EngineArgList a;
    a.SetItem(0, path);
    return drv_.Exec("%DeleteModel", &a);
  }
  void Draw(EngineDocument* doc) {
    EngineElement el;
    el.Define(1.0, 2.0);
    doc->AddElement(el, EngineAttributes(0, 3, 1, 1));
  }

  std::vector<std::string> opened_;
  std::vector<std::string> saved_;
};

TEST_F(DrawingsTest, CreateAndOpenMakeTheDrawingActive) {
  ASSERT_EQ(Create("C:\\work\\plate 1.dxf", 0.0), ExecStatus::kOk);
  EngineDocument* created = app_.ActiveDocument();
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->FilePath(), "C:\\work\\plate 1.dxf");  // exactly as given
  EXPECT_EQ(created->ElementCount(), 0);
  EXPECT_FALSE(created->IsModified());
  EXPECT_DOUBLE_EQ(created->GetLayerGroup(0).ScaleX(), 1.0);  // key 7 = 0 means 1
  EXPECT_TRUE(opened_.empty());                               // nothing read from disk

  ASSERT_EQ(Open("dir/plan.zrw"), ExecStatus::kOk);
  EngineDocument* plan = app_.ActiveDocument();
  EXPECT_EQ(plan->FilePath(), "dir/plan.zrw");
  EXPECT_EQ(plan->ElementCount(), 1);
  EXPECT_FALSE(plan->IsModified());
  // Opening it again activates the open drawing.
  Open("C:\\work\\plate 1.dxf");
  EXPECT_EQ(app_.ActiveDocument(), created);
  EXPECT_EQ(opened_.size(), 1u);

  // A file that cannot be read: a clear error, the active drawing stays.
  EXPECT_EQ(Open("missing.dxf"), ExecStatus::kFailed);
  EXPECT_EQ(app_.ActiveDocument(), created);
  ASSERT_EQ(fe_.errors.size(), 1u);
  EXPECT_NE(fe_.errors[0].find("missing.dxf"), std::string::npos);
  EXPECT_NE(fe_.errors[0].find("no such file"), std::string::npos);
  // An empty path (a cancelled dialog) opens nothing, silently.
  EXPECT_EQ(Open(""), ExecStatus::kOk);
  EXPECT_EQ(app_.Documents().size(), 2u);
  EXPECT_EQ(fe_.errors.size(), 1u);

  Create("half.dxf", 0.5);
  EXPECT_DOUBLE_EQ(app_.ActiveDocument()->GetLayerGroup(0).ScaleX(), 0.5);

  // A damaged drawing opens with what could be read, and says so in one warning box.
  EXPECT_EQ(Open("damaged.zrw"), ExecStatus::kOk);
  EXPECT_EQ(app_.ActiveDocument()->FilePath(), "damaged.zrw");
  ASSERT_EQ(fe_.errors.size(), 2u);
  EXPECT_EQ(fe_.errors[1], "警告: damaged.zrw\n3 records skipped");
}

// A drawing read ahead is not shown; the next opening of its file takes it without reading the
// file again (its warning said then, once). Any other opening drops it, and so does a save over
// its file (the shown drawing saved at the question before it is opened again) or giving up.
TEST_F(DrawingsTest, ADrawingReadAheadIsOpenedFromMemoryWhileItsFileIsUnwritten) {
  ASSERT_EQ(app_.ReadAhead("damaged.zrw"), ExecStatus::kOk);
  EXPECT_TRUE(app_.Documents().empty());
  EXPECT_TRUE(fe_.errors.empty());
  ASSERT_EQ(Open("damaged.zrw"), ExecStatus::kOk);
  EXPECT_EQ(app_.ActiveDocument()->FilePath(), "damaged.zrw");
  EXPECT_EQ(opened_.size(), 1u);
  ASSERT_EQ(fe_.errors.size(), 1u);
  EXPECT_EQ(fe_.errors[0], "警告: damaged.zrw\n3 records skipped");

  // A file that cannot be read: said as the opening says it; nothing changes.
  EngineDocument* shown = app_.ActiveDocument();
  EXPECT_EQ(app_.ReadAhead("missing.dxf"), ExecStatus::kFailed);
  ASSERT_EQ(fe_.errors.size(), 2u);
  EXPECT_EQ(fe_.errors[1], "ｴﾗｰ: 図面を開けませんでした: missing.dxf\nno such file");
  EXPECT_EQ(app_.ActiveDocument(), shown);
  EXPECT_EQ(app_.Documents().size(), 1u);

  const struct {
    const char* what;
    std::function<void()> between;
  } cases[] = {
      {"another file opened", [this] { Open("other.zrw"); }},
      {"saved over", [this] { app_.SaveAs(*app_.ActiveDocument(), "plan.zrw"); }},
      {"given up", [this] { app_.DropReadAhead(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Delete("plan.zrw");
    ASSERT_EQ(app_.ReadAhead("plan.zrw"), ExecStatus::kOk);
    c.between();
    opened_.clear();
    ASSERT_EQ(Open("plan.zrw"), ExecStatus::kOk);
    EXPECT_EQ(opened_, std::vector<std::string>{"plan.zrw"});  // read again
  }
}

// The file of a drawing read ahead counts as unwritten only while its size and its time, to the
// nanosecond, are the same: a write within the same second is read afresh.
TEST_F(DrawingsTest, ADrawingReadAheadIsReadAgainAfterAWriteWithinTheSameSecond) {
  const zelvart::testing::TempDir dir;
  const auto write = [&dir](const char* bytes, long nanoseconds) {
    const std::string path = dir.Put("plan.zrw", bytes);
    const timespec times[2] = {{1700000000, nanoseconds}, {1700000000, nanoseconds}};
    EXPECT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    return path;
  };
  const struct {
    const char* what;
    const char* bytes;
    long nanoseconds;
    bool read_again;
  } cases[] = {
      {"unwritten", "first", 100000000, false},
      {"another size at the same time", "second", 100000000, true},
      {"the same size later in the second", "FIRST", 600000000, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = write("first", 100000000);
    ASSERT_EQ(app_.ReadAhead(path), ExecStatus::kOk);
    write(c.bytes, c.nanoseconds);
    opened_.clear();
    ASSERT_EQ(Open(path), ExecStatus::kOk);
    EXPECT_EQ(opened_.size(), c.read_again ? 1u : 0u);
    Delete(path);
  }
}

TEST_F(DrawingsTest, DeleteModelAsksBeforeDroppingChanges) {
  Open("user.zrw");
  EngineDocument* user = app_.ActiveDocument();
  Open("template.zrw");
  // A clean drawing closes without a question; the previous one is active again.
  ASSERT_EQ(Delete("template.zrw"), ExecStatus::kOk);
  EXPECT_TRUE(fe_.save_questions.empty());
  EXPECT_EQ(app_.ActiveDocument(), user);
  // Nothing open under a path: nothing happens.
  EXPECT_EQ(Delete("other.zrw"), ExecStatus::kOk);

  struct Case {
    const char* what;
    std::vector<SaveChoice> answers;
    const char* path;
    ExecStatus status;
    bool still_open;
    std::vector<std::string> saves;
  };
  const Case cases[] = {
      {"no answer: discard", {}, "a.zrw", ExecStatus::kOk, false, {}},
      {"save", {SaveChoice::kSave}, "b.zrw", ExecStatus::kOk, false, {"b.zrw#0"}},
      {"save as DXF by its extension",
       {SaveChoice::kSave},
       "c.DXF",
       ExecStatus::kOk,
       false,
       {"c.DXF#3"}},
      {"failed save keeps it open",
       {SaveChoice::kSave},
       "/readonly/d.zrw",
       ExecStatus::kFailed,
       true,
       {"/readonly/d.zrw#0"}},
      {"cancel keeps it open", {SaveChoice::kCancel}, "e.zrw", ExecStatus::kCancelled, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    saved_.clear();
    fe_.save_questions.clear();
    Create(c.path);
    EngineDocument* doc = app_.ActiveDocument();
    Draw(doc);  // a generated sheet, not saved yet
    for (SaveChoice a : c.answers) fe_.QueueSaveAnswer(a);
    EXPECT_EQ(Delete(c.path), c.status);
    EXPECT_EQ(fe_.save_questions, (std::vector<std::string>{c.path}));
    EXPECT_EQ(saved_, c.saves);
    EXPECT_EQ(app_.FindDocument(c.path) != nullptr, c.still_open);
    if (c.still_open) {
      EXPECT_TRUE(doc->IsModified());
      doc->SetModified(false);
      Delete(c.path);
    }
    EXPECT_EQ(app_.ActiveDocument(), user);
  }
}

TEST_F(DrawingsTest, SaveAsReportsFailure) {
  Create("sheet.dxf");
  EngineDocument* doc = app_.ActiveDocument();
  Draw(doc);
  EXPECT_EQ(app_.SaveAs(*doc, "/readonly/x.dxf", 3), ExecStatus::kFailed);
  ASSERT_EQ(fe_.errors.size(), 1u);
  EXPECT_NE(fe_.errors[0].find("permission denied"), std::string::npos);
  EXPECT_EQ(app_.SaveAs(*doc, "", 0), ExecStatus::kFailed);
  EXPECT_TRUE(doc->IsModified());
  EXPECT_EQ(app_.SaveAs(*doc, "out/x.dxf", 3), ExecStatus::kOk);
  EXPECT_TRUE(doc->IsModified());  // a DXF copy leaves the drawing modified
  EXPECT_EQ(app_.SaveAs(*doc, "tmp/x.zrw"), ExecStatus::kOk);
  EXPECT_TRUE(doc->IsModified());           // and so does a native one
  EXPECT_EQ(doc->FilePath(), "sheet.dxf");  // saving never renames
}

TEST_F(DrawingsTest, ClosingTheDrawingARunningCommandUsesIsSafe) {
  Open("a.zrw");
  Create("plate.dxf");
  EngineDocument* plate = app_.ActiveDocument();
  auto rb = std::make_shared<EngineRubberBand>();
  int draws = 0;
  rb->OnDraw([&](EngineDocument* doc, EngineDrawEnv&) {
    ASSERT_NE(doc, nullptr);
    ++draws;
  });
  probe_.Add("PLATE", {{kStateStart,
                        [&](std::int16_t& state, const EngineInput& in) {
                          app_.SetInputMode(kModePointOrPick, in.Document(), kFilterAnyElement);
                          app_.StartRubberBand(in.Document(), 1, rb);
                          state = 1;
                        }},
                       {1, [&](std::int16_t& state, const EngineInput&) {
                          Delete("plate.dxf");  // nested built-in on its own drawing
                          state = 1;
                        }}});
  drv_.Exec("PLATE");
  EXPECT_EQ(drv_.ArmedDocument(), plate);
  drv_.Point(1, 1);
  EXPECT_EQ(app_.FindDocument("plate.dxf"), nullptr);
  EXPECT_EQ(drv_.Running(), "PLATE");
  EXPECT_EQ(drv_.ArmedDocument(), nullptr);
  EXPECT_FALSE(drv_.RubberBandActive());
  drv_.Move(3, 3);
  EXPECT_EQ(draws, 1);
  drv_.Point(2, 2);  // input now goes to the active drawing
  EXPECT_EQ(drv_.Running(), "PLATE");
}

// A handler that makes and closes a drawing after another (an export of a file per plate) keeps
// none of them: a drawing made since the handler began is freed at once; one an input being
// handled may point into stays until the handler returns.
TEST_F(DrawingsTest, DrawingsClosedWhileAHandlerRunsGiveUpTheirElementsAtOnce) {
  Open("a.zrw");
  EngineDocument* user = app_.ActiveDocument();
  Create("earlier.zrw");
  EngineDocument* earlier = app_.ActiveDocument();
  for (int k = 0; k < 5000; ++k) Draw(earlier);
  earlier->SetModified(false);
  std::size_t held_after_plates = 99, held_after_earlier = 99;
  probe_.Add("EXPORT", {{kStateStart, [&](std::int16_t& state, const EngineInput&) {
                           for (int i = 0; i < 3; ++i) {
                             const std::string path = "plate" + std::to_string(i) + ".dxf";
                             Create(path);
                             EngineDocument* plate = app_.ActiveDocument();
                             for (int k = 0; k < 5000; ++k) Draw(plate);
                             plate->SetModified(false);
                             Delete(path);
                             ASSERT_EQ(app_.FindDocument(path), nullptr);
                           }
                           held_after_plates = app_.ClosedDrawingsHeld();
                           Delete("earlier.zrw");
                           held_after_earlier = app_.ClosedDrawingsHeld();
                           state = kStateFinish;
                         }}});
  drv_.Exec("EXPORT");
  EXPECT_EQ(held_after_plates, 0u);
  EXPECT_EQ(held_after_earlier, 1u);
  EXPECT_EQ(app_.ClosedDrawingsHeld(), 0u);
  EXPECT_EQ(app_.ActiveDocument(), user);
  EXPECT_EQ(user->ElementCount(), 1);
}

// What a handler holds of the drawing its input points into stays good when that drawing is
// closed under it (by the handler, by a command it runs): the drawing stays whole until the
// handler returns. Closed in a nested handler call, a drawing the outer handler made goes once
// that call has returned, while the outer one still runs.
TEST_F(DrawingsTest, ADrawingClosedUnderAHandlerItsInputPointsIntoStaysWholeUntilItReturns) {
  Open("a.zrw");
  Create("shown.zrw");
  Draw(app_.ActiveDocument());
  app_.ActiveDocument()->SetModified(false);
  const std::int32_t id = app_.ActiveDocument()->FirstElementId();
  double x_after_close = 0;
  std::int32_t live_after_close = 0;
  probe_.Add("CLOSES", {{kStateStart, [&](std::int16_t& state, const EngineInput& in) {
                           const EngineElement* held = in.Document()->PeekElement(id);
                           ASSERT_NE(held, nullptr);
                           Delete("shown.zrw");
                           ASSERT_EQ(app_.FindDocument("shown.zrw"), nullptr);
                           x_after_close = held->X();
                           live_after_close = in.Document()->LiveElementCount();
                           state = kStateFinish;
                         }}});
  drv_.Exec("CLOSES");
  EXPECT_EQ(x_after_close, 1.0);
  EXPECT_EQ(live_after_close, 1);
  EXPECT_EQ(app_.ClosedDrawingsHeld(), 0u);

  std::size_t held_in_inner = 99, held_after_inner = 99;
  std::int32_t live_in_inner = 0;
  probe_.Add("INNER", {{kStateStart, [&](std::int16_t& state, const EngineInput& in) {
                          Delete("made.zrw");
                          held_in_inner = app_.ClosedDrawingsHeld();
                          live_in_inner = in.Document()->LiveElementCount();
                          state = kStateFinish;
                        }}});
  probe_.Add("OUTER", {{kStateStart, [&](std::int16_t& state, const EngineInput&) {
                          Create("made.zrw");
                          Draw(app_.ActiveDocument());
                          app_.ActiveDocument()->SetModified(false);
                          app_.ExecCommand("INNER");
                          held_after_inner = app_.ClosedDrawingsHeld();
                          state = kStateFinish;
                        }}});
  drv_.Exec("OUTER");
  EXPECT_EQ(held_in_inner, 1u);
  EXPECT_EQ(live_in_inner, 1);
  EXPECT_EQ(held_after_inner, 0u);
}

TEST_F(DrawingsTest, HostCloseNotificationAndKeys) {
  EXPECT_EQ(host_.MainWindow(), 0);
  ASSERT_TRUE(host_.Initialize("/opt/zelvart"));
  host_.Activate();
  EXPECT_NE(host_.MainWindow(), 0);
  EXPECT_EQ(host_.settings_file(), "ZelvartPro.INI");

  std::vector<std::string> notes;
  host_.OnNotify([&](std::string_view name, const EngineArgValue&, const EngineArgValue&) {
    notes.emplace_back(name);
    if (name == "close") {
      app_.CommandTable().Remove("mTest");
      app_.Shutdown();
      host_.Terminate();
    }
  });

  Open("a.zrw");
  probe_.Add("WAIT", {{kStateStart, ArmPoint("点を指示", 0, kModePlainPoint, 0)}}, true);
  drv_.Exec("WAIT");
  EXPECT_TRUE(drv_.Keys("%FU"));
  EXPECT_EQ(fe_.page_setups, 1);
  EXPECT_EQ(drv_.Running(), "");  // the page setup ended the running command
  drv_.Exec("WAIT");
  EXPECT_TRUE(drv_.Keys("%FP"));
  EXPECT_EQ(drv_.Running(), "%Print");  // the print command ended the running one
  drv_.Button(1);                       // the whole drawing
  EXPECT_EQ(fe_.interactive_prints, 1);
  EXPECT_EQ(drv_.Running(), "");
  EXPECT_TRUE(drv_.Keys("{bs}"));
  EXPECT_FALSE(drv_.Keys("%FX"));
  EXPECT_FALSE(drv_.Keys("%fp"));
  EXPECT_EQ(fe_.interactive_prints, 1);

  // "%WC" closes an empty unnamed drawing only.
  app_.AddDocument(std::make_unique<EngineDocument>());
  EXPECT_EQ(app_.Documents().size(), 2u);
  drv_.Keys("%WC");
  EXPECT_EQ(app_.Documents().size(), 1u);

  drv_.Close();
  EXPECT_EQ(notes, (std::vector<std::string>{"close"}));
  EXPECT_TRUE(app_.IsShutDown());
  EXPECT_TRUE(app_.Documents().empty());
  EXPECT_EQ(host_.MainWindow(), 0);
  EXPECT_EQ(probe_.log.back(), "WAIT release/-");
}

// A print run into a PDF file ends with its own drawing, found among those open at its end, and
// writes nothing when that drawing was closed meanwhile, even with a drawing of the same file
// open again in its place.
TEST_F(DrawingsTest, APrintRunWritesItsPagesFromItsOwnDrawingOnly) {
  std::vector<const EngineDocument*> written;
  fe_.write_pdf = [&](EngineDocument& doc, const std::string&, const std::vector<PrintRequest>&,
                      std::string*) {
    written.push_back(&doc);
    return true;
  };
  struct Case {
    const char* what;
    bool closed;
  };
  for (const Case c : {Case{"kept open", false}, Case{"closed and opened again", true}}) {
    SCOPED_TRACE(c.what);
    written.clear();
    ASSERT_EQ(Open("a.zrw"), ExecStatus::kOk);
    EngineDocument* doc = app_.ActiveDocument();
    app_.BeginPrintRun(*doc, "run.pdf");
    ASSERT_TRUE(app_.PrintDocument(*doc, 0, 0, 420, 297, 0.95));
    if (c.closed) {
      ASSERT_EQ(app_.CloseDocument(doc, false), ExecStatus::kOk);
      ASSERT_EQ(Open("a.zrw"), ExecStatus::kOk);
    }
    int pages = -1;
    std::string error;
    EXPECT_EQ(app_.EndPrintRun(pages, error), !c.closed);
    EXPECT_EQ(pages, 1);
    if (c.closed) {
      EXPECT_EQ(error, kPrintedDrawingClosed);
      EXPECT_TRUE(written.empty());
    } else {
      EXPECT_EQ(written, std::vector<const EngineDocument*>{doc});
    }
    ASSERT_EQ(app_.CloseDocument(app_.ActiveDocument(), false), ExecStatus::kOk);
  }
}

TEST_F(DrawingsTest, PrintingAndSelectionModeReachTheFrontEnd) {
  EXPECT_EQ(drv_.Exec("%Print"), ExecStatus::kFailed);  // no drawing to print
  ASSERT_EQ(fe_.errors.size(), 1u);
  EXPECT_EQ(fe_.interactive_prints, 0);
  Open("a.zrw");
  EngineDocument* doc = app_.ActiveDocument();
  EXPECT_TRUE(app_.PrintDocument(*doc, 10, 20, 420, 297, 0.95));
  fe_.print_result = false;
  EXPECT_FALSE(app_.PreviewDocument(*doc, 0, 0, 841, 594, 0.67));
  ASSERT_EQ(fe_.prints.size(), 2u);
  EXPECT_FALSE(fe_.prints[0].preview);
  EXPECT_DOUBLE_EQ(fe_.prints[0].width, 420);
  EXPECT_DOUBLE_EQ(fe_.prints[0].factor, 0.95);
  EXPECT_TRUE(fe_.prints[1].preview);
  // The print command asks for the range on the prompt bar: two corners (paper units through
  // the layer group), or the button for the whole drawing; Esc prints nothing.
  EngineLayerGroup group = doc->GetLayerGroup(0);
  group.SetScaleX(0.5);
  group.SetScaleY(0.5);
  group.SetOriginX(100);
  doc->UpdateLayerGroup(group);
  EngineElement inside;
  inside.Define(150.0, 50.0, 200.0, 60.0);
  doc->AddElement(inside, EngineAttributes(0, 1, 1, 1));
  EXPECT_EQ(drv_.Exec("%Print"), ExecStatus::kOk);
  EXPECT_EQ(fe_.LastPrompt().rfind(kPrintFirstCornerPrompt, 0), 0u) << fe_.LastPrompt();
  drv_.Point(300, 100);
  EXPECT_EQ(fe_.LastPrompt().rfind(kPrintSecondCornerPrompt, 0), 0u) << fe_.LastPrompt();
  drv_.Point(100, 20);
  ASSERT_EQ(fe_.interactive_ranges.size(), 1u);
  EXPECT_DOUBLE_EQ(fe_.interactive_ranges[0].x, 0);  // (100 - 100) * 0.5
  EXPECT_DOUBLE_EQ(fe_.interactive_ranges[0].y, 10);
  EXPECT_DOUBLE_EQ(fe_.interactive_ranges[0].width, 100);
  EXPECT_DOUBLE_EQ(fe_.interactive_ranges[0].height, 40);
  EXPECT_EQ(drv_.Running(), "");
  // A range with nothing in it, or without height: the reason, and the first corner again.
  drv_.Exec("%Print");
  const std::size_t errors = fe_.errors.size();
  drv_.Point(1000, 1000);
  drv_.Point(1100, 1100);
  ASSERT_EQ(fe_.errors.size(), errors + 1);
  EXPECT_EQ(fe_.errors.back(), std::string("警告: ") + kPrintEmptyRangeMessage);
  EXPECT_EQ(fe_.LastPrompt().rfind(kPrintFirstCornerPrompt, 0), 0u) << fe_.LastPrompt();
  drv_.Point(0, 0);
  drv_.Point(300, 0);
  ASSERT_EQ(fe_.errors.size(), errors + 2);
  EXPECT_EQ(fe_.errors.back(), std::string("警告: ") + kPrintFlatRangeMessage);
  drv_.Point(0, 0);
  drv_.Cancel();
  EXPECT_EQ(fe_.interactive_prints, 1);
  EXPECT_EQ(drv_.Running(), "");
  drv_.Exec("%Print");
  drv_.Button(1);
  ASSERT_EQ(fe_.interactive_ranges.size(), 2u);
  EXPECT_DOUBLE_EQ(fe_.interactive_ranges[1].width, 0);
  app_.Beep();
  EXPECT_EQ(fe_.beeps, 1);
  app_.SetSelectionMode(true);
  EXPECT_TRUE(fe_.selection_mode);
  app_.SetSelectionMode(false);
  EXPECT_FALSE(fe_.selection_mode);

  // Input given from inside a handler is refused; the command is not re-entered.
  int calls = 0;
  probe_.Add("INNER", {{kStateStart, [&](std::int16_t& state, const EngineInput&) {
                          ++calls;
                          app_.SetInputMode(kModePlainPoint, nullptr, 0);
                          EXPECT_EQ(app_.SendPoint(1, 1), InputStatus::kRefused);
                          EXPECT_EQ(app_.SendCancel(), InputStatus::kRefused);
                          state = 0;
                        }}});
  drv_.Exec("INNER");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(drv_.Running(), "INNER");
}

// Through the real file layer: a drawing saved and opened again by "%CreateZRW_".
TEST_F(DrawingsTest, RealFilesRoundTrip) {
  app_.SetDrawingFiles(DefaultDrawingFiles());
  auto dir = std::filesystem::temp_directory_path() / "zelvart_engine_runtime_test";
  std::filesystem::create_directories(dir);
  std::string path = (dir / "round.zrw").string();
  Create(path);
  Draw(app_.ActiveDocument());
  ASSERT_EQ(app_.SaveAs(*app_.ActiveDocument(), path), ExecStatus::kOk);
  ASSERT_EQ(Delete(path), ExecStatus::kOk);
  // The engine's save writes a copy, even over the drawing's own file: only the host's write of
  // its own file leaves it clean.
  EXPECT_EQ(fe_.save_questions.size(), 1u);
  ASSERT_EQ(Open(path), ExecStatus::kOk);
  EXPECT_EQ(app_.ActiveDocument()->LiveElementCount(), 1);
  EXPECT_EQ(app_.SaveAs(*app_.ActiveDocument(), (dir / "no/such/dir/x.zrw").string()),
            ExecStatus::kFailed);
  std::filesystem::remove_all(dir);
}

// A save that writes elements its readers skip still writes them, and says how many: the
// reopened drawing lacks exactly those.
TEST_F(DrawingsTest, SavingElementsOutsideTheCoordinateRangeWarnsWithTheirCount) {
  app_.SetDrawingFiles(DefaultDrawingFiles());
  auto dir = std::filesystem::temp_directory_path() / "zelvart_engine_range_test";
  std::filesystem::create_directories(dir);
  const std::string zrw = (dir / "far.zrw").string(), dxf = (dir / "far.dxf").string();
  Create(zrw);
  EngineDocument& doc = *app_.ActiveDocument();
  Draw(&doc);
  ASSERT_EQ(app_.SaveAs(doc, zrw), ExecStatus::kOk);
  EXPECT_TRUE(fe_.errors.empty());  // everything is read back: nothing to say
  EngineElement el;
  el.Define(0.0, 0.0, 2e15, 0.0);
  doc.AddElement(el, EngineAttributes(0, 1, 1, 1));
  EngineTextAttributes ta;
  ta.SetHeight(3e15);
  ta.SetWidth(1);
  el.Define(ta, "A", 1);
  doc.AddElement(el, EngineAttributes(0, 1, 1, 1));
  for (const std::string& path : {zrw, dxf}) {
    SCOPED_TRACE(path);
    fe_.errors.clear();
    ASSERT_EQ(app_.SaveAs(doc, path, path == dxf ? 3 : 0), ExecStatus::kOk);
    ASSERT_EQ(fe_.errors.size(), 1u);
    EXPECT_EQ(fe_.errors[0], "警告: " + path +
                                 "\n座標が範囲(±1E+15)の外の要素が 2 個あります!!\n"
                                 "図面を開き直すと、これらの要素は読み込まれません");
  }
  ASSERT_EQ(Delete(zrw), ExecStatus::kOk);
  for (const std::string& path : {zrw, dxf}) {
    ASSERT_EQ(Open(path), ExecStatus::kOk);
    EXPECT_EQ(app_.ActiveDocument()->LiveElementCount(), 1) << path;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zelvart::engine::testing
