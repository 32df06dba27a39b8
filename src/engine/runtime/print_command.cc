// The engine's print command ("%Print") and the print calls of EngineApp.
#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/runtime/engine_app.h"

namespace zelvart::engine {
namespace {

// Whether a live element of `doc` lies (in part) inside `box` (anywhere when there is none).
bool HasElementIn(const EngineDocument& doc, const std::optional<EngineBox>& box) {
  for (std::int32_t id = doc.FirstElementId(); id != 0; id = doc.NextElementId(id)) {
    const EngineElement* el = doc.PeekElement(id);
    if (el == nullptr) continue;
    const std::optional<EngineBox> extents = el->Extents();
    if (extents && (!box || extents->Overlaps(*box))) return true;
  }
  return false;
}

}  // namespace

std::string PdfWrittenText(const std::string& path, int pages) {
  return std::string(kPdfWrittenMessage) + "\r\r" + path + "\r" + std::to_string(pages) + "ﾍﾟｰｼﾞ";
}

// "%Print": the range on the prompt bar (two corners with a rubber box, or the button for the
// whole drawing), then the front end asks for the destination and prints. Esc prints nothing.
void EngineApp::PrintRangeProc(std::int16_t& state, const EngineInput& input) {
  constexpr std::int16_t kFirstCorner = 1, kSecondCorner = 2;
  constexpr std::int16_t kWholeDrawing = 1;  // mode button MD1
  if (state == kStateRelease) return;
  auto arm = [&](const char* prompt) {
    SetPrompt(std::string(prompt) + kPrintWholeButton);
    SetInputMode(kModeFreePoint, active_, kFilterNone);
  };
  if (state == kStateStart) {
    if (active_ == nullptr) {
      Report("印刷する図面がありません");
      state = kStateFinish;
      return;
    }
    arm(kPrintFirstCornerPrompt);
    state = kFirstCorner;
    return;
  }
  const std::int16_t code = input.EventCode();
  if (code == kEventCancel || active_ == nullptr) {
    CancelInput();
    state = kStateFinish;
    return;
  }
  // Nothing to print says why and asks for the range again (Esc ends the command).
  auto nothing = [&](const char* why) {
    CancelInput();
    front_end_->ReportError(kPrintNothingTitle, why);
    if (active_ == nullptr) {
      state = kStateFinish;
      return;
    }
    arm(kPrintFirstCornerPrompt);
    state = kFirstCorner;
  };
  if (code == kWholeDrawing) {
    if (!HasElementIn(*active_, std::nullopt)) {
      nothing(kPrintEmptyDrawingMessage);
      return;
    }
    CancelInput();
    front_end_->PrintInteractive(*active_, nullptr);
    state = kStateFinish;
    return;
  }
  if (code != kEventPoint && code != kEventPick) return;
  if (state == kFirstCorner) {
    print_corner_ = {input.X(), input.Y()};
    StartRubberBox(active_, 0, MakePoint(input.X(), input.Y()));
    arm(kPrintSecondCornerPrompt);
    state = kSecondCorner;
    return;
  }
  const double x1 = std::min(print_corner_.x, input.X()), x2 = std::max(print_corner_.x, input.X());
  const double y1 = std::min(print_corner_.y, input.Y()), y2 = std::max(print_corner_.y, input.Y());
  if (!(x2 > x1) || !(y2 > y1)) {
    nothing(kPrintFlatRangeMessage);
    return;
  }
  if (!HasElementIn(*active_, EngineBox{{x1, y1}, {x2, y2}})) {
    nothing(kPrintEmptyRangeMessage);
    return;
  }
  CancelInput();
  state = kStateFinish;
  const EngineLayerGroup g = active_->GetLayerGroup(0);
  const double sx = g.ScaleX() != 0 && std::isfinite(g.ScaleX()) ? g.ScaleX() : 1.0;
  const double sy = g.ScaleY() != 0 && std::isfinite(g.ScaleY()) ? g.ScaleY() : sx;
  const PrintRequest range{false,
                           (x1 - g.OriginX()) * std::fabs(sx),
                           (y1 - g.OriginY()) * std::fabs(sy),
                           (x2 - x1) * std::fabs(sx),
                           (y2 - y1) * std::fabs(sy),
                           1.0,
                           {}};
  front_end_->PrintInteractive(*active_, &range);
}

bool EngineApp::PrintDocument(EngineDocument& doc, double x, double y, double width, double height,
                              double factor, std::vector<std::int32_t> left_out) {
  return front_end_->Print(doc,
                           PrintRequest{false, x, y, width, height, factor, std::move(left_out)});
}

bool EngineApp::PreviewDocument(EngineDocument& doc, double x, double y, double width,
                                double height, double factor, std::vector<std::int32_t> left_out) {
  return front_end_->Print(doc,
                           PrintRequest{true, x, y, width, height, factor, std::move(left_out)});
}

}  // namespace zelvart::engine
