// DXF reader: the HEADER section (version, code page, text size) and the TABLES section
// (layers and text styles).
#include "engine/io/dxf_reader_internal.h"

namespace zelvart::engine::io::dxf_read {

// Code 9 names a variable and the pairs after it carry its value. Each variable is taken under its
// own code, so other pairs change nothing.
void Reader::ReadHeader() {
  DxfPair p;
  std::string_view variable;
  while (Next(p)) {
    if (p.code == 0) {
      if (SectionEnds(p, false)) return;
      continue;
    }
    if (p.code == 9) {
      variable = TrimDxf(p.value);
      continue;
    }
    if (variable == "$ACADVER" && p.code == 1) {
      out_.acadver = std::string(TrimDxf(p.value));
    } else if (variable == "$DWGCODEPAGE" && p.code == 3) {
      // Kept as written; DecideCodepage weighs it later together with the version and the file's
      // bytes.
      dwgcodepage_ = TrimDxf(p.value);
    } else if (variable == "$INSUNITS" && p.code == 70) {
      if (auto v = ParseDxfInt(p.value)) out_.insunits = static_cast<int>(*v);
    } else if (variable == "$TEXTSIZE" && p.code == 40) {
      // A size that is unreadable, not positive or too large leaves text_size_ as it was. MakeText
      // falls back on that value when neither the text nor its style has a height.
      if (auto v = ParseDxfDouble(p.value); v && *v > 0 && *v < kMaxCoordinate) text_size_ = *v;
    }
  }
}

// Chooses the page once; later calls return at once. It must follow ReadHeader, whose page name
// and version it uses, and it warns when the strings are read by another page than the declared
// one.
void Reader::DecideCodepage() {
  if (codepage_decided_) return;
  codepage_decided_ = true;
  reading_ = CodepageFor(dwgcodepage_, out_.acadver, bytes_);
  codepage_ = reading_.codepage;
  const std::string declared = ShortValue(dwgcodepage_);
  switch (reading_.against) {
    case DxfTextReading::Against::kNone:
      break;
    case DxfTextReading::Against::kUtf8:
      Warn("ﾍｯﾀﾞｰの文字ｺｰﾄﾞは " + declared +
           " ですが、文字列がすべて UTF-8 のため UTF-8 として読み込みました");
      break;
    case DxfTextReading::Against::kCp932:
      Warn("ﾍｯﾀﾞｰの文字ｺｰﾄﾞは " + declared +
           " ですが、文字列がすべて CP932 の日本語のため CP932 として読み込みました");
      break;
    case DxfTextReading::Against::kUnreadable:
      Warn("ﾍｯﾀﾞｰの文字ｺｰﾄﾞ " + declared +
           " に対応していないため、文字列を CP932 か Latin-1 として読み込みました");
      break;
  }
}

// Keeps the LAYER and STYLE records and passes over the others.
void Reader::ReadTables() {
  DxfPair p;
  while (Next(p)) {
    if (p.code != 0) continue;
    if (SectionEnds(p, false)) return;
    std::string_view type = TrimDxf(p.value);
    std::int64_t line = p.line;
    // Cleared for each record, so that a bad value in one does not reject the next.
    bad_ = false;
    CollectPairs();
    if (EqualsUpper(type, "LAYER")) {
      std::string_view name;
      int aci = 7;
      std::int32_t true_colour = -1;
      std::string_view line_type = "CONTINUOUS";
      for (const DxfPair& q : pairs_) {
        switch (q.code) {
          case 2:
            name = q.value;
            break;
          case 62: {
            // A negative index marks a layer switched off: the colour is kept.
            const std::int64_t v = Integer(q);
            // -3 gives colour 3 and 300 gives the default 7.
            aci = v >= -256 && v <= 256 ? static_cast<int>(v < 0 ? -v : v) : 7;
            break;
          }
          case 420:
            // The mask keeps 24 bits of colour, so a colour read here is not negative and black
            // (0) stays apart from -1, "none given".
            true_colour = static_cast<std::int32_t>(Integer(q) & 0xFFFFFF);
            break;
          case 6:
            line_type = TrimDxf(q.value);
            break;
          default:
            break;
        }
      }
      if (bad_ || name.empty()) {
        SkipEntity("LAYER", line, bad_ ? bad_why_ : "名前がありません");
        continue;
      }
      std::string key = Upper(name);
      if (layers_.count(key)) continue;  // a duplicate entry: the first one holds
      DxfLayerInfo info;
      info.name = DxfPlainText(DecodeKept(name, nullptr));
      info.colour = true_colour >= 0 ? ColourFromTrueColour(true_colour) : ColourFromAci(aci);
      info.line_type = LineTypeFromName(line_type);
      // Taken before the push, so the size is the index the new layer will have: with three layers
      // present it gets 3.
      LayerDef def{static_cast<int>(out_.layers.size()), info.colour, info.line_type};
      out_.layers.push_back(std::move(info));
      layers_.emplace(std::move(key), def);
    } else if (EqualsUpper(type, "STYLE")) {
      std::string_view name;
      StyleDef def;
      bool in_acad_xdata = false;
      for (const DxfPair& q : pairs_) {
        switch (q.code) {
          case 2:
            name = q.value;
            break;
          case 40:
            def.height = Number(q);
            break;
          case 41:
            def.width = Number(q);
            break;
          case 1001:
            // Strings after another application's 1001 are not font names. Of those under ACAD the
            // first one holds.
            in_acad_xdata = EqualsUpper(TrimDxf(q.value), "ACAD");
            break;
          case 1000:
            if (in_acad_xdata && def.font_name.empty()) def.font_name = DecodeText(q.value);
            break;
          default:
            break;
        }
      }
      // A bad style is dropped without a warning; FindStyle then gives null for it and its texts
      // use the defaults.
      if (bad_ || name.empty()) continue;
      // Without a font in the extended data, the style's own name serves as the font name.
      if (def.font_name.empty()) def.font_name = DecodeText(name);
      styles_.emplace(Upper(name), std::move(def));
    }
  }
}

// Null when no style has this name. The pointer leads into styles_ and is not const, because
// MakeText stores the font number there.
StyleDef* Reader::FindStyle(std::string_view name) {
  auto it = styles_.find(Upper(TrimDxf(name)));
  if (it == styles_.end()) return nullptr;
  return &it->second;
}

}  // namespace zelvart::engine::io::dxf_read
