// The native drawing format ".zrw": a versioned UTF-8 text form of everything a drawing holds
// (see docs/native-format.md).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/document.h"

namespace zelvart::engine::io {

// The newest version; ReadNative reads it and every earlier one. WriteNative writes the lowest
// version that holds the drawing: 3 when a dimension's own text says more than its words ("<> mm"),
// 2 (a dimension's kind and drawn parts) when it has a dimension, else 1.
inline constexpr int kNativeFormatVersion = 3;

// The file text of a drawing: info, layer groups, layers, current layer and group, fonts, group
// names, and every element id (dead ids stay dead) with its geometry and attributes.
std::string WriteNative(const EngineDocument& doc);

struct NativeReadReport {
  bool ok = false;
  std::string error;                  // why the file could not be read (names the line)
  std::vector<std::string> warnings;  // records skipped and why (the first 200), with line numbers
  std::int64_t skipped = 0;           // records that could not be read
};

// Reads a native drawing into `doc`, which must be a new, empty drawing. A file that is not a
// native drawing (binary data, another format, a newer version) fails with a message; one
// malformed record is skipped with a warning. Each element record stands on its own: one with an
// id out of order or a layer the file does not define costs no other element (it gets the next
// free id, or layer "0"). A UTF-8 byte-order mark is ignored. On failure `doc` is in an unspecified
// state: read into a fresh drawing and keep it only on success.
NativeReadReport ReadNative(std::string_view bytes, EngineDocument& doc);

}  // namespace zelvart::engine::io
