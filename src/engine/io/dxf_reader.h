// ASCII DXF reader (R12 .. R2018): turns a DXF text into engine elements with their layer,
// colour, line type and group names, exploding what the engine has no kind for.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/element.h"
#include "engine/lists.h"

namespace zelvart::engine::io {

struct DxfReadOptions {
  // Block arrays and nested inserts multiply quickly, so the elements one file may produce are
  // bounded by what the file holds: `elements_per_pair` for each group-code pair of the file (an
  // entity takes six pairs or more, so some two hundred elements per entity), at least
  // `min_elements`, never more than `max_elements`. Expansion stops with a warning beyond it.
  std::int64_t max_elements = kMaxDrawingElements;
  std::int64_t min_elements = 100'000;
  std::int64_t elements_per_pair = 32;
};

struct DxfLayerInfo {
  std::string name;
  int colour = 1;     // engine colour of the layer (1..16)
  int line_type = 1;  // engine line type (1..8)
};

// One element read from the file, with its resolved attributes (BYLAYER and BYBLOCK taken).
struct DxfElement {
  EngineElement element;
  int layer = 0;  // index into DxfDrawing::layers
  int colour = 1;
  int line_type = 1;
};

// A DXF GROUP: its name and the indices (into DxfDrawing::elements) of its members.
struct DxfGroup {
  std::string name;
  std::vector<std::int32_t> members;
};

struct DxfDrawing {
  std::vector<DxfLayerInfo> layers;  // the layer table in file order, then layers only used
  std::vector<DxfElement> elements;  // in file order
  std::vector<DxfGroup> groups;
  std::string acadver;  // "$ACADVER", e.g. "AC1015"
  int insunits = 0;     // "$INSUNITS" (0 when absent)
};

struct DxfReadReport {
  bool ok = false;
  std::string error;                  // why the file could not be read (names the line)
  std::vector<std::string> warnings;  // entities skipped and why (the first 200), summaries
  std::int64_t skipped_entities = 0;  // malformed entities left out
  std::map<std::string, std::int64_t> unsupported;  // kinds left out (HATCH, SOLID ...) by count
  // Every kind left out as the open warning names it, one line a kind with its count, in the
  // order of `unsupported`; apart from `warnings`, so none is cut off.
  std::vector<std::string> left_out;
  // Characters of the strings the drawing keeps that were not read as the file holds them: bytes
  // that are no character of the file's code page, and under a page nothing here decodes, what
  // the guess took as Latin-1. A save writes what was read, so it loses them.
  std::int64_t unread_characters = 0;
  // Characters of layer names that a DXF save cannot write (DxfTableNameLosses).
  std::int64_t unwritable_layer_characters = 0;
};

// Reads a whole DXF text. On failure `out` is left in an unspecified state and report.error says
// why; the caller reads into a fresh drawing.
DxfReadReport ParseDxf(std::string_view bytes, DxfDrawing& out, const DxfReadOptions& options = {});

}  // namespace zelvart::engine::io
