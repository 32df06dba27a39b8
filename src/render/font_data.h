// The CJK font files the renderer draws with, loaded so that PDF text reads back as the
// characters that were drawn.
//
// CJK fonts map the radical code points (U+2E80..U+2FDF) to the same glyphs as the ideographs
// they look like (U+2F42 and U+6587 both to the glyph of "文"). A PDF writer that recovers each
// glyph's character from the font's character map takes the lowest code point, so "文字" would
// be extracted and searched as "⽂字". Dropping the radical code points from the map before the
// font is used avoids that; no drawing text uses them. The changed font carries a name of its
// own ("IPA" becomes "ZvF": "ZvFGothic"), as the font's licence asks of modified versions.
#pragma once

#include <QByteArray>
#include <QString>

namespace zelvart::render {

// The font file data with the code points lo..hi removed from its Unicode character maps
// (formats 4 and 12); the data unchanged when it is not a TrueType/OpenType font it can read.
QByteArray DropCodePoints(QByteArray font, char32_t lo, char32_t hi);

// Replaces `from` by `to` (same length, ASCII) in the names that identify the font (family,
// full, PostScript and unique names, single-byte and UTF-16); the copyright and licence notices
// are left as they are. The data unchanged when the lengths differ or there is no name table.
QByteArray RenameFont(QByteArray font, const QByteArray& from, const QByteArray& to);

// The shipped font file for a family ("IPAGothic", "IPAMincho": the fixed-pitch faces, whose
// half-width glyphs fill half an em) with the radical code points dropped and renamed. Without
// the fixed-pitch face, its proportional IPAex counterpart; empty when neither is installed.
QByteArray ShippedFontData(const QString& family);

// The family under which the changed shipped font is registered with the application (made
// once per process; needs the GUI application); "" when the file is not installed.
QString ShippedFontFamily(const QString& family);

}  // namespace zelvart::render
