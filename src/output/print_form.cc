// The print dialog.
#include "output/print_form.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>
#include <vector>

#include "engine/runtime/engine_app.h"
#include "host/document_files.h"
#include "host/drawing_layers.h"
#include "host/globals.h"
#include "host/window_selection.h"
#include "output/output_dialogs.h"
#include "output/print_job_window.h"
#include "output/print_pages.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "sheets/frame/output_items.h"
#include "ui/app.h"

namespace zelvart {

struct PrintPlan {
  engine::EngineDocument* doc = nullptr;
  double factor = 0.95;
  std::vector<PrintPage> pages;
  std::vector<std::int32_t> item_points;  // left off the pages
};

namespace {

// A page box's number, to the nearest whole (halves to even), kept inside 64 bits.
std::int64_t PageNumber(const std::string& text) {
  const double v = platform::RoundHalfEven(platform::ParseDouble(text).value_or(0.0));
  constexpr double kLimit = 9.0e18;
  return static_cast<std::int64_t>(std::clamp(v, -kLimit, kLimit));
}

}  // namespace

Print_Form::Print_Form(ui::App& app) : Form(app, "Print_Form") {
  Move(0, 0, 6240, 4200);
  SetCaption(" 部品ﾘｽﾄの印刷");
  Frame2.Move(120, 60, 5880, 3600);
  Frame2.SetCaption(" 印刷設定");
  Label4.Move(240, 300, 2400, 240);
  Label4.SetCaption("部品ﾘｽﾄ一覧");
  List1.Move(240, 540, 5520, 1320);
  List1.SetMultiSelect(ui::ListBox::MultiSelect::kExtended);
  Label3.Move(240, 2040, 2880, 240);
  Label3.SetCaption("ﾍﾟｰｼﾞ            ～");
  Text1.Move(840, 1980, 735, 330);
  Text1.SetText("1");
  Text2.Move(2040, 1980, 735, 330);
  Text2.SetText("1");
  Label1.Move(240, 2520, 960, 240);
  Label1.SetCaption("ﾌﾟﾘﾝﾀ名");
  Combo1.Move(1200, 2460, 4560, 330);
  Combo1.SetStyle(ui::ComboBox::Style::kDropDownList);
  Check1.Move(240, 2940, 2400, 300);
  Check1.SetCaption("印刷ﾌﾟﾚﾋﾞｭｰ");
  Label2.Move(240, 3300, 5400, 240);
  Label2.SetCaption("※ 印刷ﾌﾟﾚﾋﾞｭｰは単ﾍﾟｰｼﾞのみ有効です");
  Command10.Move(4320, 3720, 1680, 390);
  Command10.SetCaption("印刷実行");
  List1.SetTabIndex(0);
  Text1.SetTabIndex(1);
  Text2.SetTabIndex(2);
  Check1.SetTabIndex(3);
  Command10.SetTabIndex(4);

  List1.OnClick([this] { List1_Click(); });
  Command10.OnClick([this] { Command10_Click(); });
  for (ui::TextBox* box : {&Text1, &Text2}) {
    box->OnGotFocus([this, box] {
      if (activated_) box->SelectAll();
    });
    box->OnChange([this] { PageBox_Change(); });
    box->OnKeyPress([this](int& key) {
      if (key != 13) return;
      const ui::Control* focused = this->app().Focused();
      FocusNextField(focused ? focused->Name() : std::string());
    });
  }
}

void Print_Form::OnLoad() {
  activated_ = false;
  Combo1.Clear();
  engine::EngineApp* engine = Globals().EngineRoot;
  const std::string printer = engine ? engine->PrinterName() : std::string();
  Combo1.AddItem(printer.empty() ? kPdfDestination : printer);
  Combo1.SetListIndex(0);
  typed_range_.reset();
  ListShownDrawing();
}

void Print_Form::ListShownDrawing() {
  engine::EngineDocument* doc = ActiveDrawing();
  const DrawingStamp shown = StampOf(doc);
  // A choice made in another drawing, or in one since closed, is not looked for in this one.
  if (!shown.SameDrawing(listed_)) {
    chosen_ = {};
    typed_range_.reset();
  }
  listed_ = shown;
  const bool listing = std::exchange(listing_, true);
  List1.Clear();
  if (doc != nullptr && FillPrintAreaList(List1, *doc) > 0) ChooseAgain(List1, chosen_);
  ShowPageRange();
  listing_ = listing;
}

bool Print_Form::FollowShownDrawing() {
  const engine::EngineDocument* doc = ActiveDrawing();
  const DrawingStamp shown = StampOf(doc);
  if (shown == listed_) return true;
  // A change of the drawing listed that left its print areas as listed keeps the choices made.
  if (shown.SameDrawing(listed_) && doc != nullptr && PrintAreaEntries(*doc) == List1.Items()) {
    listed_ = shown;
    if (activated_ && List1.ListIndex() >= 0) {
      HighlightPrintAreaAgain(*ActiveDrawing(), List1.List(List1.ListIndex()));
    }
    return true;
  }
  ListShownDrawing();
  if (activated_) ShowChosenEntry();  // shown on the drawing, as at the first activation
  return false;
}

void Print_Form::OnActivate() {
  if (activated_) return;
  activated_ = true;
  // The dialog and its list paint before the first highlight, which on a sheet over a big
  // drawing marks and shows every element under its pages.
  Refresh();
  app().loop().Pump();
  if (!IsLoaded()) return;  // closed meanwhile
  List1_Click();
  Text1.SetFocus();
  Text1.SelectAll();
}

void Print_Form::List1_Click() {
  if (listing_ || !activated_ || !FollowShownDrawing()) return;
  if (List1.ListIndex() >= 0) {
    chosen_ = ChosenIn(List1);
    typed_range_.reset();
  }
  ShowChosenEntry();
}

void Print_Form::PageBox_Change() {
  if (listing_) return;
  // Typed with nothing listed, the range is no entry's.
  if (List1.ListIndex() < 0) {
    typed_range_.reset();
    return;
  }
  chosen_ = ChosenIn(List1);
  typed_range_.emplace(Text1.Text(), Text2.Text());
}

void Print_Form::ShowPageRange() {
  const bool listing = std::exchange(listing_, true);
  const std::string entry = List1.ListIndex() >= 0 ? List1.List(List1.ListIndex()) : "";
  if (entry.empty()) {
    Text1.SetText("1");
    Text2.SetText("1");
  } else if (typed_range_ && entry == chosen_.current) {
    // The range applies to each entry chosen: one that ends past the pages they have now ends
    // at their last page. A range without any of their pages stays as typed (印刷実行 says so).
    std::int64_t pages = 0;
    for (int i = 0; i < List1.ListCount(); ++i) {
      if (List1.Selected(i)) pages = std::max(pages, EntryPageCount(List1.List(i)));
    }
    auto [first, last] = *typed_range_;
    if (platform::IsNumericText(first) && platform::IsNumericText(last) &&
        PageNumber(first) <= pages && PageNumber(last) > pages) {
      last = std::to_string(pages);
    }
    Text1.SetText(first);
    Text2.SetText(last);
  } else {
    Text1.SetText("1");
    Text2.SetText(std::to_string(EntryPageCount(entry)));
  }
  listing_ = listing;
}

void Print_Form::ShowChosenEntry() {
  if (List1.ListCount() == 0 || List1.ListIndex() < 0) return;
  const std::string entry = List1.List(List1.ListIndex());
  ShowPageRange();
  if (engine::EngineDocument* doc = ActiveDrawing()) HighlightPrintArea(*doc, entry);
  app().loop().Pump();
  // Followed at the panel's tick while another window has the keyboard, the dialog leaves it there.
  if (app().ActiveForm() == this) Text1.SetFocus();
}

void Print_Form::FocusNextField(const std::string& control_name) {
  if (!activated_) return;
  std::vector<ui::TextBox*> order;
  for (const std::string& item : platform::Split("1,2", ",")) {
    if (order.size() >= 100) break;
    if (ui::TextBox* box = FindAs<ui::TextBox>("Text" + platform::Trim(item))) {
      order.push_back(box);
    }
  }
  if (order.empty()) return;
  std::size_t at = 0;
  while (at < order.size() && order[at]->Name() != control_name) ++at;
  std::size_t next = at + 1 < order.size() ? at + 1 : 0;
  for (; next < order.size(); ++next) {
    ui::TextBox* box = order[next];
    if (box->EffectivelyVisible() && box->EffectivelyEnabled() && box->SetFocus()) {
      box->SetSelection(0, static_cast<int>(box->Text().size()));
      return;
    }
  }
}

void Print_Form::Command10_Click() {
  // A list of another drawing's pages, or of pages the drawing no longer has, is shown again for
  // the drawing as it is; nothing is printed.
  const bool listed = FollowShownDrawing();
  engine::EngineDocument* doc = ActiveDrawing();
  // The drawing closed since the list was made leaves nothing to print, as another drawing
  // without sheets does.
  if (doc == nullptr || List1.ListCount() == 0) {
    app().MsgBox(kNoPrintDataMessage, ui::Buttons::kOk, "警告");
    return;
  }
  if (!listed) return;
  if (!platform::IsNumericText(Text1.Text()) || !platform::IsNumericText(Text2.Text())) return;
  if (List1.SelCount() == 0) return;
  const std::int64_t first = PageNumber(Text1.Text());
  const std::int64_t last = PageNumber(Text2.Text());
  PrintPlan plan;
  plan.doc = doc;
  plan.factor = PrintFactor(Globals().LayoutNumber);
  plan.item_points = FindOutputItemPoints(*doc);
  for (int i = 0; i < List1.ListCount(); ++i) {
    if (!List1.Selected(i)) continue;
    const PrintAreaPages area = ReadPrintAreaEntry(List1.List(i));
    const auto count = static_cast<std::int64_t>(area.origins.size());
    for (std::int64_t p = 1; p <= count; ++p) {
      if (p < first || p > last) continue;
      PrintPage page = PrintPageOf(*doc, area, static_cast<std::size_t>(p));
      page.more_of_sheet = page.more_of_sheet && p < last;
      plan.pages.push_back(page);
    }
  }
  engine::EngineApp& engine = *Globals().EngineRoot;
  if (plan.pages.empty()) {
    app().MsgBox(kNoPageInRangeMessage, ui::Buttons::kOk, "警告");
    Unload();
    return;
  }
  if (Check1.Value() == ui::CheckBox::kChecked) {
    const PrintPage& page = plan.pages.front();
    bool shown = false;
    try {
      shown = engine.PreviewDocument(*doc, page.x, page.y, page.width, page.height, plan.factor,
                                     plan.item_points);
    } catch (const std::exception&) {
      shown = false;
    }
    Unload();
    if (!shown) app().MsgBox(kPrintFailedMessage, ui::Buttons::kOk, "ｴﾗｰ報告");
    return;
  }
  std::string pdf_path;
  if (engine.PrinterName().empty()) {
    ui::OpenFileRequest request;
    request.owner = ui::WindowRef::Of(*this);
    request.title = "印刷 (PDFﾌｧｲﾙに出力)";
    request.filters = {{"PDFﾌｧｲﾙ(*.pdf)", "*.pdf"}};
    request.must_exist = false;
    request.for_saving = true;
    request.extension = "pdf";  // the dialog asks about the file with it
    pdf_path = app().OpenFileDialog(request);
    if (pdf_path.empty()) return;  // cancelled: nothing printed, the dialog stays
    pdf_path = platform::WithExtension(pdf_path, "pdf");
    std::string error;
    if (WritesOverOpenDrawing(pdf_path, &error)) {  // nothing printed, the dialog stays
      app().MsgBox(std::string(kPrintFailedMessage) + "\r\r" + error, ui::Buttons::kOk, "ｴﾗｰ報告");
      return;
    }
  }
  // The pages go out one by one, letting window events run between them: until the run and its
  // boxes are done, no form and no window takes user input (the drawing printed stays open; the
  // main window's 開く and close box wait for the run).
  ui::App::BusyScope busy(app(), "");
  engine.BeginPrintRun(*doc, pdf_path);
  bool ok = true;
  try {
    ok = PrintPages(plan);
  } catch (const std::exception&) {
    ok = false;
  }
  int pages = 0;
  std::string error;
  const bool written = engine.EndPrintRun(pages, error);
  Unload();
  if (!ok || !written) {
    std::string text = kPrintFailedMessage;
    if (!error.empty()) text += "\r\r" + error;
    app().MsgBox(text, ui::Buttons::kOk, "ｴﾗｰ報告");
  }
  if (!pdf_path.empty() && written && pages > 0) {
    app().MsgBox(engine::PdfWrittenText(pdf_path, pages), ui::Buttons::kOk,
                 engine::kPdfWrittenTitle);
  }
}

bool Print_Form::PrintPages(PrintPlan& plan) {
  engine::EngineApp& engine = *Globals().EngineRoot;
  for (const PrintPage& page : plan.pages) {
    if (!engine.PrintDocument(*plan.doc, page.x, page.y, page.width, page.height, plan.factor,
                              plan.item_points)) {
      return false;
    }
    if (!WaitForPrintJob()) return false;
    if (page.more_of_sheet &&
        app().MsgBox(kNextPageQuestion, ui::Buttons::kYesNo, "印刷確認") != ui::Answer::kYes) {
      return true;
    }
    app().loop().Pump();
  }
  return true;
}

void Print_Form::OnQueryUnload(ui::CloseReason, bool&) {
  if (engine::EngineDocument* doc = ActiveDrawing()) ClearHighlight(*doc);
}

void OpenPrintDialog() { ShowOwnedByEngineWindow<Print_Form>(); }

}  // namespace zelvart
