// Character-map surgery on the shipped CJK fonts.
#include "render/font_data.h"

#include <QFile>
#include <QFontDatabase>
#include <map>
#include <mutex>

namespace zelvart::render {
namespace {

// Loads a font file as raw bytes, sends a range of characters in its character map to glyph 0,
// renames it and registers it with Qt. ShippedFontFamily gets the bytes from ShippedFontData,
// which takes the first font file that opens, passes it through DropCodePoints and then
// RenameFont, and caches the result by family. Edits overwrite bytes with the same number of
// bytes, so the offsets stored inside the font stay valid. Both caches are static, each behind its
// own mutex, and also remember failures.
constexpr char32_t kRadicalsFirst = 0x2E80;
constexpr char32_t kRadicalsLast = 0x2FDF;

// A read that does not fit inside the data gives 0, so a count taken from a cut-off file becomes 0
// and its loop does not run. The casts to unsigned bytes keep a byte such as 0x80 from being
// sign-extended over the higher bits.
std::uint32_t U16(const QByteArray& d, qsizetype at) {
  if (at < 0 || at + 2 > d.size()) return 0;
  return (static_cast<std::uint8_t>(d[at]) << 8) | static_cast<std::uint8_t>(d[at + 1]);
}
std::uint32_t U32(const QByteArray& d, qsizetype at) { return (U16(d, at) << 16) | U16(d, at + 2); }
void Put16(QByteArray& d, qsizetype at, std::uint32_t v) {
  if (at < 0 || at + 2 > d.size()) return;
  d[at] = static_cast<char>((v >> 8) & 0xFF);
  d[at + 1] = static_cast<char>(v & 0xFF);
}
void Put32(QByteArray& d, qsizetype at, std::uint32_t v) {
  Put16(d, at, v >> 16);
  Put16(d, at + 2, v & 0xFFFF);
}

// Format 4: single-character segments get a delta that maps them to glyph 0; characters
// looked up through the glyph array get entry 0.
void PatchFormat4(QByteArray& d, qsizetype table, char32_t lo, char32_t hi) {
  // The field holds twice the segment count, which is also the byte length of each of the four
  // parallel arrays. The extra 2 below skips the reserved word between the end codes and the start
  // codes.
  const std::uint32_t seg_x2 = U16(d, table + 6);
  const qsizetype ends = table + 14;
  const qsizetype starts = ends + seg_x2 + 2;
  const qsizetype deltas = starts + seg_x2;
  const qsizetype offsets = deltas + seg_x2;
  if (offsets + seg_x2 > d.size()) return;
  for (std::uint32_t i = 0; i < seg_x2 / 2; ++i) {
    const std::uint32_t end = U16(d, ends + 2 * i);
    const std::uint32_t start = U16(d, starts + 2 * i);
    if (end < lo || start > hi || start > end) continue;
    const std::uint32_t range_offset = U16(d, offsets + 2 * i);
    // With a range offset of 0 the glyph is the character plus the delta, modulo 65536. For a
    // segment starting at 0x2F00 the new delta is 0xD100, and 0x2F00 + 0xD100 = 0x10000 wraps to
    // glyph 0.
    if (range_offset == 0) {
      // Only a segment lying wholly in the range can be emptied: its first character goes to
      // glyph 0 and the rest to the lowest glyphs, which lower code points already claim.
      if (start >= lo && end <= hi) Put16(d, deltas + 2 * i, (0x10000 - start) & 0xFFFF);
      continue;
    }
    // Here each character has its own entry, so a segment that only partly overlaps the range can
    // be edited for just the shared characters.
    for (std::uint32_t c = std::max<std::uint32_t>(start, lo);
         c <= std::min<std::uint32_t>(end, hi); ++c) {
      // The range offset counts from the place where it is stored, not from the start of the
      // table. With i = 3, a range offset of 10 and the third character of the segment, the entry
      // lies at offsets + 6 + 10 + 4.
      Put16(d, offsets + 2 * i + range_offset + 2 * (c - start), 0);
    }
  }
}

// Format 12: groups inside the range map to glyph 0 onwards (a one-character group to glyph
// 0 alone).
void PatchFormat12(QByteArray& d, qsizetype table, char32_t lo, char32_t hi) {
  const std::uint32_t groups = U32(d, table + 12);
  // The count is widened before the multiplication so that a huge value cannot wrap in 32 bits and
  // slip past this check.
  if (table + 16 + static_cast<qsizetype>(groups) * 12 > d.size()) return;
  for (std::uint32_t g = 0; g < groups; ++g) {
    const qsizetype at = table + 16 + static_cast<qsizetype>(g) * 12;
    const std::uint32_t start = U32(d, at);
    const std::uint32_t end = U32(d, at + 4);
    // A group straddling lo or hi is left whole, because its single start glyph also serves its
    // characters outside the range.
    if (start >= lo && end <= hi) Put32(d, at + 8, 0);
  }
}

}  // namespace

// Walks the table directory, 16-byte records from byte 12 on, to the character map and patches
// each format 4 or 12 subtable in the by-value copy. Subtables of other formats are left as they
// are.
QByteArray DropCodePoints(QByteArray d, char32_t lo, char32_t hi) {
  const std::uint32_t tables = U16(d, 4);
  for (std::uint32_t i = 0; i < tables; ++i) {
    const qsizetype record = 12 + static_cast<qsizetype>(i) * 16;
    if (record + 16 > d.size()) break;
    if (d.mid(record, 4) != "cmap") continue;
    const qsizetype cmap = U32(d, record + 8);
    const std::uint32_t subtables = U16(d, cmap + 2);
    for (std::uint32_t k = 0; k < subtables; ++k) {
      const qsizetype entry = cmap + 4 + static_cast<qsizetype>(k) * 8;
      // Subtable offsets count from the start of the character map. Several entries may point to
      // one subtable; patching it again writes the same values, so no record of visited tables is
      // needed.
      const qsizetype table = cmap + static_cast<qsizetype>(U32(d, entry + 4));
      if (table <= 0 || table + 16 > d.size()) continue;
      const std::uint32_t format = U16(d, table);
      if (format == 4) PatchFormat4(d, table, lo, hi);
      if (format == 12) PatchFormat12(d, table, lo, hi);
    }
  }
  return d;
}

QByteArray RenameFont(QByteArray d, const QByteArray& from, const QByteArray& to) {
  if (from.size() != to.size() || from.isEmpty()) return d;
  // Each ASCII character becomes a zero byte and itself, the big-endian UTF-16 form: "IPA" is
  // searched as 00 49 00 50 00 41.
  QByteArray wide_from, wide_to;
  for (qsizetype k = 0; k < from.size(); ++k) {
    wide_from.append('\0').append(from[k]);
    wide_to.append('\0').append(to[k]);
  }
  const std::uint32_t tables = U16(d, 4);
  for (std::uint32_t i = 0; i < tables; ++i) {
    const qsizetype record = 12 + static_cast<qsizetype>(i) * 16;
    if (record + 16 > d.size()) break;
    if (d.mid(record, 4) != "name") continue;
    const qsizetype table = U32(d, record + 8);
    const qsizetype length = U32(d, record + 12);
    if (table < 0 || table + length > d.size()) return d;
    const std::uint32_t count = U16(d, table + 2);
    const qsizetype strings = table + U16(d, table + 4);
    for (std::uint32_t n = 0; n < count; ++n) {
      const qsizetype entry = table + 6 + static_cast<qsizetype>(n) * 12;
      if (entry + 12 > table + length) break;
      const std::uint32_t platform = U16(d, entry);
      const std::uint32_t name_id = U16(d, entry + 6);
      const qsizetype size = U16(d, entry + 8);
      const qsizetype at = strings + U16(d, entry + 10);
      // A string reaching beyond the name table is skipped, so a bad record cannot change bytes of
      // another table.
      if (at + size > table + length) continue;
      // Only the names that identify the font: the copyright and licence notices keep the
      // original maker's name.
      if (name_id != 1 && name_id != 3 && name_id != 4 && name_id != 6 && name_id != 16 &&
          name_id != 17 && name_id != 18 && name_id != 21 && name_id != 22) {
        continue;
      }
      // Platforms 0 (Unicode) and 3 (Windows) store two bytes per character; names of other
      // platforms are matched byte by byte.
      const bool utf16 = platform == 0 || platform == 3;
      QByteArray name = d.mid(at, size);
      if (utf16) {
        // Whole characters only: a match must start on a character boundary.
        for (qsizetype k = name.indexOf(wide_from); k >= 0; k = name.indexOf(wide_from, k + 1)) {
          if (k % 2 == 0) name.replace(k, wide_to.size(), wide_to);
        }
      } else {
        name.replace(from, to);
      }
      d.replace(at, size, name);
    }
  }
  return d;
}

QByteArray ShippedFontData(const QString& family) {
  static std::mutex mutex;
  static std::map<QString, QByteArray> cache;
  // The lock is held through reading and patching, so threads asking for the same family at once
  // wait for one load instead of repeating it.
  std::lock_guard<std::mutex> lock(mutex);
  auto it = cache.find(family);
  if (it != cache.end()) return it->second;
  // The fixed-pitch faces first: their half-width glyphs are drawn for a half-width cell.
  // The proportional faces of the same maker stand in when those are not installed.
  QStringList paths;
  if (family == "IPAGothic") {
    paths << "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"
          << "/usr/share/fonts/opentype/ipaexfont-gothic/ipaexg.ttf"
          << "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf";
  } else if (family == "IPAMincho") {
    paths << "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf"
          << "/usr/share/fonts/opentype/ipaexfont-mincho/ipaexm.ttf"
          << "/usr/share/fonts/truetype/fonts-japanese-mincho.ttf";
  }
  QByteArray data;
  for (const QString& path : paths) {
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
      data =
          RenameFont(DropCodePoints(file.readAll(), kRadicalsFirst, kRadicalsLast), "IPA", "ZvF");
      break;
    }
  }
  // Empty data is cached too, for an unknown family or when no path opens, so a font installed
  // later is not picked up by a running process.
  cache[family] = data;
  return data;
}

QString ShippedFontFamily(const QString& family) {
  static std::mutex mutex;
  static std::map<QString, QString> registered;
  {
    std::lock_guard<std::mutex> lock(mutex);
    auto it = registered.find(family);
    if (it != registered.end()) return it->second;
  }
  // Loading happens outside this function's lock; ShippedFontData does its own locking.
  const QByteArray data = ShippedFontData(family);
  QString name;
  if (!data.isEmpty()) {
    const int id = QFontDatabase::addApplicationFontFromData(data);
    // Registration reports failure with a negative id, and value(0) gives an empty string for an
    // empty list. An empty name is stored like any other, and TextPainter then keeps the family it
    // asked for.
    if (id >= 0) name = QFontDatabase::applicationFontFamilies(id).value(0);
  }
  std::lock_guard<std::mutex> lock(mutex);
  registered[family] = name;
  return name;
}

}  // namespace zelvart::render
