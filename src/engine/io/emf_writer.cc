// Enhanced-metafile writer: header, pens, clipped polylines, ellipses, texts and the end record.
#include "engine/io/emf_writer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <map>
#include <numbers>
#include <utility>
#include <vector>

#include "engine/attributes.h"
#include "engine/colours.h"
#include "engine/constants.h"
#include "engine/dimension_parts.h"
#include "engine/font_table.h"
#include "engine/text_box.h"
#include "engine/text_format.h"
#include "platform/text.h"

namespace zelvart::engine::io {

namespace {

// Record types.
constexpr std::uint32_t kEmrHeader = 1;
constexpr std::uint32_t kEmrPolyline = 4;
constexpr std::uint32_t kEmrSetWindowExtEx = 9;
constexpr std::uint32_t kEmrSetWindowOrgEx = 10;
constexpr std::uint32_t kEmrSetViewportExtEx = 11;
constexpr std::uint32_t kEmrSetViewportOrgEx = 12;
constexpr std::uint32_t kEmrEof = 14;
constexpr std::uint32_t kEmrSetMapMode = 17;
constexpr std::uint32_t kEmrSetBkMode = 18;
constexpr std::uint32_t kEmrSetTextAlign = 22;
constexpr std::uint32_t kEmrSetTextColor = 24;
constexpr std::uint32_t kEmrIntersectClipRect = 30;
constexpr std::uint32_t kEmrSelectObject = 37;
constexpr std::uint32_t kEmrCreatePen = 38;
constexpr std::uint32_t kEmrDeleteObject = 40;
constexpr std::uint32_t kEmrEllipse = 42;
constexpr std::uint32_t kEmrExtCreateFontIndirectW = 82;
constexpr std::uint32_t kEmrExtTextOutW = 84;
constexpr std::uint32_t kEmrPolyline16 = 87;

constexpr std::uint32_t kEmfSignature = 0x464D4520;  // " EMF"
constexpr std::uint32_t kMmAnisotropic = 8;
constexpr std::uint32_t kTransparent = 1;
constexpr std::uint32_t kTaBaseline = 24;  // left, on the base line
constexpr std::uint32_t kTaTop = 0;        // left, top
constexpr std::uint32_t kGmCompatible = 1;
constexpr std::uint32_t kStockNullBrush = 0x80000005;
constexpr std::uint32_t kStockBlackPen = 0x80000007;
constexpr std::uint32_t kStockDeviceDefaultFont = 0x8000000E;
constexpr std::uint8_t kShiftJisCharset = 128;

// Device units are 0.01 mm; the reference device is a 1 m square.
constexpr double kDevicePerMm = 100.0;
constexpr std::int32_t kReferenceMm = 1000;
// Largest EMF logical or device coordinate written (room for sums inside GDI's 32-bit range).
constexpr double kMaxEmfDeviceCoordinate = 1.0e9;

std::uint32_t ColourRef(int colour) {
  const Rgb c = EngineColourRgb(colour);
  return static_cast<std::uint32_t>(c.r) | (static_cast<std::uint32_t>(c.g) << 8) |
         (static_cast<std::uint32_t>(c.b) << 16);
}

// PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT for line types 1..8 (the long and short
// dashes and the chain fall back to the nearest stock style).
std::uint32_t PenStyle(int line_type) {
  static constexpr std::uint32_t kStyles[9] = {0, 0, 1, 2, 3, 4, 1, 3, 1};
  return line_type >= 1 && line_type <= 8 ? kStyles[line_type] : 0;
}

std::int32_t ToInt(double v) {
  return static_cast<std::int32_t>(
      std::llround(std::clamp(v, -kMaxEmfDeviceCoordinate, kMaxEmfDeviceCoordinate)));
}

// Little-endian byte buffer.
class Bytes {
 public:
  void U8(std::uint8_t v) { s_.push_back(static_cast<char>(v)); }
  void U16(std::uint16_t v) {
    U8(static_cast<std::uint8_t>(v & 0xFF));
    U8(static_cast<std::uint8_t>(v >> 8));
  }
  void U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) U8(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
  }
  void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
  void I16(std::int16_t v) { U16(static_cast<std::uint16_t>(v)); }
  void F32(float v) { U32(std::bit_cast<std::uint32_t>(v)); }
  void PadTo4() {
    while (s_.size() % 4 != 0) U8(0);
  }
  void PatchU32(std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s_[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  }
  std::size_t size() const { return s_.size(); }
  std::string Take() { return std::move(s_); }

 private:
  std::string s_;
};

struct IntPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// Inclusive box of integer points; empty until the first point.
struct IntBox {
  std::int32_t left = 0, top = 0, right = -1, bottom = -1;
  bool empty = true;
  void Add(IntPoint p) {
    if (empty) {
      left = right = p.x;
      top = bottom = p.y;
      empty = false;
      return;
    }
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  void Add(const IntBox& o) {
    if (o.empty) return;
    Add(IntPoint{o.left, o.top});
    Add(IntPoint{o.right, o.bottom});
  }
};

// Runs of a polyline inside the box.
std::vector<std::vector<Vec2>> ClipPolyline(const std::vector<Vec2>& pts, const EngineBox& box) {
  std::vector<std::vector<Vec2>> runs;
  bool open = false;
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
    Vec2 a = pts[i], b = pts[i + 1];
    if (!ClipSegment(a, b, box)) {
      open = false;
      continue;
    }
    // The run goes on only where the last segment ended uncut at this segment's uncut start.
    if (!open || !(a == pts[i])) runs.push_back({a});
    runs.back().push_back(b);
    open = b == pts[i + 1];
  }
  return runs;
}

// The box a rectangle spans, whichever way round its sides are given.
EngineBox BoxOf(const EngineRect& r) {
  return {{std::min(r.left, r.right), std::min(r.bottom, r.top)},
          {std::max(r.left, r.right), std::max(r.bottom, r.top)}};
}

// Appends the UTF-16 form of a code point; a surrogate or a value beyond U+10FFFF becomes
// U+FFFD, as in UTF-8.
void AppendUtf16(std::u16string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp >= 0x10000) {
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  } else {
    out.push_back(static_cast<char16_t>(cp));
  }
}

std::u16string ToUtf16(std::string_view utf8) {
  std::u16string out;
  for (const char32_t cp : platform::ToCodePoints(utf8)) AppendUtf16(out, cp);
  return out;
}

class Writer {
 public:
  Writer(const EngineBox& region, double scale) : region_(region), scale_(scale) {
    width_ = ToInt((region.max.x - region.min.x) * scale);
    height_ = ToInt((region.max.y - region.min.y) * scale);
  }

  std::string Write(std::span<const EmfItem> items) {
    WriteHeaderPlaceholder();
    Setup();
    for (const EmfItem& item : items) Draw(item);
    Finish();
    return Take();
  }

 private:
  // ---- coordinates ---------------------------------------------------------------------------
  IntPoint Logical(Vec2 paper) const {
    return {ToInt((paper.x - region_.min.x) * scale_), ToInt((region_.max.y - paper.y) * scale_)};
  }
  IntPoint Device(IntPoint logical) const {
    const double k = kDevicePerMm / scale_;
    return {ToInt(logical.x * k), ToInt(logical.y * k)};
  }
  void AddBounds(IntPoint logical) { bounds_.Add(Device(logical)); }

  // ---- records -------------------------------------------------------------------------------
  std::size_t Begin(std::uint32_t type) {
    const std::size_t at = out_.size();
    out_.U32(type);
    out_.U32(0);  // size, patched by End
    return at;
  }
  void End(std::size_t at) {
    out_.PadTo4();
    out_.PatchU32(at + 4, static_cast<std::uint32_t>(out_.size() - at));
    ++records_;
  }
  void Simple(std::uint32_t type, std::initializer_list<std::uint32_t> values) {
    const std::size_t at = Begin(type);
    for (std::uint32_t v : values) out_.U32(v);
    End(at);
  }
  void Rect(const IntBox& b) {
    out_.I32(b.left);
    out_.I32(b.top);
    out_.I32(b.right);
    out_.I32(b.bottom);
  }

  void WriteHeaderPlaceholder() {
    static constexpr char16_t kDescription[] = u"Zelvart\0EMF picture\0";  // ends in two NULs
    constexpr std::uint32_t kDescriptionChars = sizeof(kDescription) / sizeof(char16_t);
    const std::size_t at = Begin(kEmrHeader);
    out_.U32(0);  // bounds: patched by Finish
    out_.U32(0);
    out_.U32(0);
    out_.U32(0);
    out_.I32(0);  // frame in 0.01 mm: the region
    out_.I32(0);
    out_.I32(ToInt((region_.max.x - region_.min.x) * kDevicePerMm));
    out_.I32(ToInt((region_.max.y - region_.min.y) * kDevicePerMm));
    out_.U32(kEmfSignature);
    out_.U32(0x10000);  // version
    out_.U32(0);        // bytes: patched
    out_.U32(0);        // records: patched
    out_.U16(0);        // handles: patched
    out_.U16(0);
    out_.U32(kDescriptionChars);
    out_.U32(108);  // the description follows the extended header
    out_.U32(0);    // no palette
    out_.I32(ToInt(kReferenceMm * kDevicePerMm));
    out_.I32(ToInt(kReferenceMm * kDevicePerMm));
    out_.I32(kReferenceMm);
    out_.I32(kReferenceMm);
    out_.U32(0);  // no pixel format
    out_.U32(0);
    out_.U32(0);  // not OpenGL
    out_.U32(static_cast<std::uint32_t>(kReferenceMm * 1000));
    out_.U32(static_cast<std::uint32_t>(kReferenceMm * 1000));
    for (char16_t c : kDescription) out_.U16(c);
    End(at);
  }

  void Setup() {
    // Logical units are 1/scale mm, device units 0.01 mm: window 100 mm = viewport 100 mm.
    Simple(kEmrSetMapMode, {kMmAnisotropic});
    Simple(kEmrSetWindowOrgEx, {0, 0});
    Simple(kEmrSetWindowExtEx, {static_cast<std::uint32_t>(ToInt(100.0 * scale_)),
                                static_cast<std::uint32_t>(ToInt(100.0 * scale_))});
    Simple(kEmrSetViewportOrgEx, {0, 0});
    Simple(kEmrSetViewportExtEx, {static_cast<std::uint32_t>(ToInt(100.0 * kDevicePerMm)),
                                  static_cast<std::uint32_t>(ToInt(100.0 * kDevicePerMm))});
    Simple(kEmrSetBkMode, {kTransparent});
    Simple(kEmrSelectObject, {kStockNullBrush});
    Simple(kEmrIntersectClipRect,
           {0, 0, static_cast<std::uint32_t>(width_), static_cast<std::uint32_t>(height_)});
  }

  void SelectPen(int colour, int line_type) {
    const int key = colour * 16 + line_type;
    auto it = pens_.find(key);
    if (it == pens_.end()) {
      const std::uint32_t handle = next_handle_++;
      const std::size_t at = Begin(kEmrCreatePen);
      out_.U32(handle);
      out_.U32(PenStyle(line_type));
      out_.I32(0);  // width 0: one device pixel, whatever the scale
      out_.I32(0);
      out_.U32(ColourRef(colour));
      End(at);
      it = pens_.emplace(key, handle).first;
    }
    if (selected_pen_ != it->second) {
      Simple(kEmrSelectObject, {it->second});
      selected_pen_ = it->second;
    }
  }

  void Polyline(const std::vector<Vec2>& paper) {
    if (paper.size() < 2) return;
    std::vector<IntPoint> pts;
    pts.reserve(paper.size());
    IntBox box;
    bool small = true;
    for (Vec2 p : paper) {
      IntPoint q = Logical(p);
      pts.push_back(q);
      box.Add(Device(q));
      small = small && q.x >= INT16_MIN && q.x <= INT16_MAX && q.y >= INT16_MIN && q.y <= INT16_MAX;
    }
    const std::size_t at = Begin(small ? kEmrPolyline16 : kEmrPolyline);
    Rect(box);
    out_.U32(static_cast<std::uint32_t>(pts.size()));
    for (IntPoint q : pts) {
      if (small) {
        out_.I16(static_cast<std::int16_t>(q.x));
        out_.I16(static_cast<std::int16_t>(q.y));
      } else {
        out_.I32(q.x);
        out_.I32(q.y);
      }
    }
    End(at);
    bounds_.Add(box);
  }

  void ClippedPolyline(const std::vector<Vec2>& paper) {
    for (const auto& run : ClipPolyline(paper, region_)) Polyline(run);
  }

  void Circle(Vec2 centre, double r) {
    const IntPoint a = Logical({centre.x - r, centre.y + r});
    const IntPoint b = Logical({centre.x + r, centre.y - r});
    const std::size_t at = Begin(kEmrEllipse);
    out_.I32(a.x);
    out_.I32(a.y);
    out_.I32(b.x);
    out_.I32(b.y);
    End(at);
    AddBounds(a);
    AddBounds(b);
  }

  void SetTextState(int colour, std::uint32_t align) {
    const std::uint32_t ref = ColourRef(colour);
    if (text_colour_ != ref) {
      Simple(kEmrSetTextColor, {ref});
      text_colour_ = ref;
    }
    if (text_align_ != align) {
      Simple(kEmrSetTextAlign, {align});
      text_align_ = align;
    }
  }

  void CreateFont(std::uint32_t handle, const EngineTextAttributes& t, int font) {
    const double h = t.Height() * scale_;
    double degrees = std::remainder(t.Angle() * 180.0 / std::numbers::pi, 360.0);
    if (degrees < 0) degrees += 360.0;
    const std::int32_t escapement = ToInt(degrees * 10.0) % 3600;
    const std::size_t at = Begin(kEmrExtCreateFontIndirectW);
    out_.U32(handle);
    out_.I32(-std::max(1, ToInt(h)));  // character height
    const double w = t.Width();
    out_.I32(w > 0 && w != 1.0 ? std::max(1, ToInt(h * w / 2.0)) : 0);  // half-width advance
    out_.I32(escapement);
    out_.I32(escapement);  // orientation
    out_.I32(400);         // normal weight
    out_.U8(0);            // italic, underline, strike-out
    out_.U8(0);
    out_.U8(0);
    out_.U8(kShiftJisCharset);
    out_.U8(0);  // out precision, clip precision, quality, pitch and family: defaults
    out_.U8(0);
    out_.U8(0);
    out_.U8(0);
    std::u16string face = ToUtf16(SharedFontTable().FontName(font));
    face.resize(std::min<std::size_t>(face.size(), 31));
    face.resize(32, u'\0');
    for (char16_t c : face) out_.U16(c);
    End(at);
  }

  // One text run drawn at `ref` (paper) with the per-character advances `dx` (logical).
  void TextOut(Vec2 ref, const std::u16string& s, const std::vector<std::int32_t>& dx,
               const IntBox& box) {
    const IntPoint r = Logical(ref);
    const std::size_t at = Begin(kEmrExtTextOutW);
    Rect(box);
    out_.U32(kGmCompatible);
    out_.F32(static_cast<float>(kDevicePerMm / scale_));
    out_.F32(static_cast<float>(kDevicePerMm / scale_));
    out_.I32(r.x);
    out_.I32(r.y);
    out_.U32(static_cast<std::uint32_t>(s.size()));
    const std::uint32_t off_string = 76;
    const std::uint32_t off_dx =
        off_string + static_cast<std::uint32_t>((s.size() * 2 + 3) / 4 * 4);
    out_.U32(off_string);
    out_.U32(0);  // options
    out_.I32(0);  // no opaque or clipping rectangle
    out_.I32(0);
    out_.I32(-1);
    out_.I32(-1);
    out_.U32(off_dx);
    for (char16_t c : s) out_.U16(c);
    out_.PadTo4();
    for (std::int32_t d : dx) out_.I32(d);
    End(at);
  }

  void Text(const EngineTextAttributes& t, const std::string& text, int font, int colour) {
    if (!t.IsFinite() || !(t.Height() * scale_ >= 0.5) ||
        t.Height() * scale_ > kMaxEmfDeviceCoordinate) {
      return;
    }
    const std::u32string cps = platform::ToCodePoints(text);
    if (cps.empty()) return;
    const std::array<Vec2, 9> v = TextBoxVertices(t);
    IntBox box;
    for (int k : {0, 2, 6, 8}) box.Add(Device(Logical(v[k])));
    const bool vertical = TextFormatFlag(t.Format());

    const std::uint32_t handle = next_handle_;
    font_handle_used_ = true;
    CreateFont(handle, t, font);
    Simple(kEmrSelectObject, {handle});
    SetTextState(colour, vertical ? kTaTop : kTaBaseline);
    if (vertical) {
      // Characters stack downward from the top-left corner of the box.
      for (std::size_t i = 0; i < cps.size(); ++i) {
        const Vec2 ref = v[6] + (v[0] - v[6]) * (static_cast<double>(i) / cps.size());
        std::u16string one;
        AppendUtf16(one, cps[i]);
        std::vector<std::int32_t> dx(one.size(), 0);
        TextOut(ref, one, dx, box);
      }
    } else {
      std::u16string s;
      std::vector<std::int32_t> dx;
      double pos = 0.0;  // logical, rounded per character so errors do not add up
      std::int32_t placed = 0;
      for (const char32_t cp : cps) {
        pos += MeasureTextBox(platform::FromCodePoints(std::u32string_view(&cp, 1)), t.Height(),
                              t.Width(), t.Spacing(), false)
                   .length *
               scale_;
        const std::int32_t next = ToInt(pos);
        const std::size_t units_before = s.size();
        AppendUtf16(s, cp);
        dx.push_back(next - placed);
        if (s.size() - units_before == 2) dx.push_back(0);
        placed = next;
      }
      TextOut(v[0], s, dx, box);
    }
    Simple(kEmrSelectObject, {kStockDeviceDefaultFont});
    Simple(kEmrDeleteObject, {handle});
    bounds_.Add(box);
  }

  void Draw(const EmfItem& item) {
    const EngineElement& e = item.element;
    const std::optional<EngineBox> ext = e.Extents();
    if (!ext || !ext->Overlaps(region_)) return;
    switch (e.Kind()) {
      case kKindLine:
        SelectPen(item.colour, item.line_type);
        ClippedPolyline({e.StartPoint(), e.EndPoint()});
        break;
      case kKindArc:
        SelectPen(item.colour, item.line_type);
        if (e.IsClosed() && ext->min.x >= region_.min.x && ext->max.x <= region_.max.x &&
            ext->min.y >= region_.min.y && ext->max.y <= region_.max.y) {
          Circle({e.X(), e.Y()}, e.Radius());
        } else {
          ClippedPolyline(e.Polyline());
        }
        break;
      case kKindEllipse:
      case kKindSpline:
        SelectPen(item.colour, item.line_type);
        ClippedPolyline(e.Flattened(kPaperChordErrorMm));
        break;
      case kKindText:
        Text(e.TextAttributes(), e.TextString(), e.FontIndex(), item.colour);
        break;
      case kKindDimension: {
        // Its parts as drawn (its points, the defining points, are not drawn, as no point is),
        // the outlines of its filled areas, and the text of one without a block.
        ForEachDimensionPart(
            *e.Dimension(),
            DimensionPartVisitor{[&](const EngineElement& part) {
                                   Draw({part, item.colour, item.line_type});
                                 },
                                 [&](const EngineDimensionSolid& s) {
                                   SelectPen(item.colour, item.line_type);  // once: kept selected
                                   const auto& c = s.corners;
                                   ClippedPolyline({c[0], c[1], c[2], c[3], c[0]});
                                 }},
            DimensionLabelPart::kGiven);
        break;
      }
      default:
        break;  // points are markers, not drawn
    }
  }

  void Finish() {
    if (!pens_.empty()) {
      Simple(kEmrSelectObject, {kStockBlackPen});
      for (const auto& [key, handle] : pens_) Simple(kEmrDeleteObject, {handle});
    }
    const std::size_t at = Begin(kEmrEof);
    out_.U32(0);   // no palette entries
    out_.U32(16);  // offset of the (empty) palette
    out_.U32(20);  // size of this record, repeated at its end
    End(at);
    std::uint32_t handles = next_handle_ + (font_handle_used_ ? 1 : 0);
    out_.PatchU32(8, static_cast<std::uint32_t>(bounds_.empty ? 0 : bounds_.left));
    out_.PatchU32(12, static_cast<std::uint32_t>(bounds_.empty ? 0 : bounds_.top));
    out_.PatchU32(16, static_cast<std::uint32_t>(bounds_.empty ? -1 : bounds_.right));
    out_.PatchU32(20, static_cast<std::uint32_t>(bounds_.empty ? -1 : bounds_.bottom));
    out_.PatchU32(48, static_cast<std::uint32_t>(out_.size()));
    out_.PatchU32(52, records_);
    out_.PatchU32(56, handles);  // handles (16 bits) and the reserved zero
  }

  std::string Take() { return out_.Take(); }

  EngineBox region_;
  double scale_;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  Bytes out_;
  std::uint32_t records_ = 0;
  IntBox bounds_;
  std::map<int, std::uint32_t> pens_;  // colour x 16 + line type -> handle
  std::uint32_t selected_pen_ = 0;
  std::uint32_t next_handle_ = 1;  // handle 0 is the metafile itself
  bool font_handle_used_ = false;
  std::uint32_t text_colour_ = 0xFFFFFFFF;
  std::uint32_t text_align_ = 0xFFFFFFFF;
};

}  // namespace

std::optional<std::string> WriteEmf(std::span<const EmfItem> items, const EmfPage& page,
                                    std::string* error) {
  const EngineRect& r = page.region;
  auto fail = [&](const std::string& message) -> std::optional<std::string> {
    if (error) *error = message;
    return std::nullopt;
  };
  if (!std::isfinite(r.left) || !std::isfinite(r.right) || !std::isfinite(r.bottom) ||
      !std::isfinite(r.top)) {
    return fail("図の範囲が正しくありません");
  }
  if (!std::isfinite(page.scale) || !(page.scale > 0)) {
    return fail("図の縮尺は正の数でなければなりません");
  }
  const EngineBox box = BoxOf(r);
  const double largest = std::max(box.max.x - box.min.x, box.max.y - box.min.y);
  if (largest * std::max(page.scale, kDevicePerMm) > kMaxEmfDeviceCoordinate / 4 ||
      100.0 * page.scale > kMaxEmfDeviceCoordinate || 100.0 * page.scale < 1.0) {
    return fail("図の範囲がこの縮尺には大きすぎます");
  }
  return Writer(box, page.scale).Write(items);
}

std::optional<std::string> WriteEmf(const EngineDocument& doc, const EngineRect& region,
                                    double scale, std::string* error) {
  std::vector<EmfItem> items;
  std::map<int, EngineMatrix> mappings;  // layer group -> drawing to paper
  const EngineBox wanted = BoxOf(region);
  // The writer draws an element whose extents on paper meet the region. A layer group that maps
  // the drawing to paper by one scale on both axes keeps the shape of every element, texts
  // included: the elements drawn are among those near the region mapped back (with a slack for
  // rounding). Under another mapping a text's box changes its shape, and every element is tried.
  std::vector<std::int32_t> ids;
  std::vector<std::int32_t> near;
  bool shapes_kept = true;
  for (int g = 1; g <= doc.LayerGroupCount() && shapes_kept; ++g) {
    const EngineLayerGroup group = doc.GetLayerGroup(g);
    const double s = group.ScaleX();
    if (s != group.ScaleY() || s == 0 || !std::isfinite(s)) {
      shapes_kept = false;
      break;
    }
    EngineBox back = EngineBox::Around((wanted.min - Vec2{group.OffsetX(), group.OffsetY()}) / s);
    back.Add((wanted.max - Vec2{group.OffsetX(), group.OffsetY()}) / s);
    const double slack = 1e-9 * std::max({std::fabs(back.min.x), std::fabs(back.min.y),
                                          std::fabs(back.max.x), std::fabs(back.max.y),
                                          (back.max.x - back.min.x) + (back.max.y - back.min.y)});
    doc.ElementsNear({back.min - Vec2{slack, slack}, back.max + Vec2{slack, slack}}, near);
    ids.insert(ids.end(), near.begin(), near.end());
  }
  if (shapes_kept) {
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  } else {
    ids.clear();
    for (std::int32_t id = doc.FirstElementId(); id != 0; id = doc.NextElementId(id)) {
      ids.push_back(id);
    }
  }
  for (std::int32_t id : ids) {
    const EngineElement* e = doc.PeekElement(id);
    std::optional<EngineAttributes> a = doc.GetAttributes(id);
    if (e == nullptr || !a || e->Kind() == kKindPoint || e->IsEmpty()) continue;
    const int group = doc.LayerGroupOf(a->Layer());
    auto it = mappings.find(group);
    if (it == mappings.end()) {
      const EngineLayerGroup g = doc.GetLayerGroup(group);
      it = mappings
               .emplace(group, EngineMatrix(g.ScaleX(), 0, g.OffsetX(), 0, g.ScaleY(), g.OffsetY()))
               .first;
    }
    // Curves far from the region are passed over before they are copied (the mapping is an
    // axis-aligned scaling, so their extents map to their extents). Texts are sized by the
    // writer, which tests them itself.
    if (e->HasEnds()) {
      const std::optional<EngineBox> ext = e->Extents();
      if (!ext) continue;
      EngineBox paper = EngineBox::Around(it->second.Apply(ext->min));
      paper.Add(it->second.Apply(ext->max));
      if (!paper.Overlaps(wanted)) continue;
    }
    EmfItem item;
    item.element = it->second == EngineMatrix::Identity() ? *e : e->Transformed(it->second);
    item.colour = a->Colour();
    item.line_type = a->LineType();
    if (!item.element.IsEmpty()) items.push_back(std::move(item));
  }
  return WriteEmf(items, EmfPage{region, scale}, error);
}

}  // namespace zelvart::engine::io
