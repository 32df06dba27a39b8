// Tests of the EMF picture writer, read back with a small record walker of their own.
#include "engine/io/emf_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/attributes.h"
#include "engine/document.h"
#include "engine/io/drawing_files.h"
#include "engine/runtime/engine_app.h"
#include "platform/files.h"

namespace zelvart::engine::io {
namespace {

// Builds small drawings, has them written as EMF bytes, either through a saved file or straight
// from WriteEmf, and checks what comes back. Walk cuts the bytes into records and notes where each
// one starts; the tests then read single fields at a record's start plus the fixed offset the EMF
// format gives them. Paper millimetres become device units at 100 per millimetre, and y is
// measured downwards from the region's top edge, so the expected numbers are worked out as (x -
// left) * 100 and (top - y) * 100. The type numbers below are those of the EMF standard.
constexpr std::uint32_t kHeader = 1, kPolyline = 4, kEof = 14, kSelectObject = 37, kCreatePen = 38,
                        kDeleteObject = 40, kEllipse = 42, kCreateFont = 82, kTextOut = 84,
                        kPolyline16 = 87;

// Puts a little-endian value together from its highest byte down, so the result does not depend on
// the host's byte order. The cast to unsigned char keeps bytes above 0x7F from spreading their
// sign bit over the rest. There is no range check: four bytes must exist at the offset.
std::uint32_t U32(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}
std::int32_t I32(const std::string& b, std::size_t at) {
  return static_cast<std::int32_t>(U32(b, at));
}
// Joins the two bytes as an int and only then narrows, so the bytes FF FF give 65535 and then -1.
std::int16_t I16(const std::string& b, std::size_t at) {
  return static_cast<std::int16_t>(static_cast<unsigned char>(b[at]) |
                                   (static_cast<unsigned char>(b[at + 1]) << 8));
}

// The offset `at` points to the record's type field, so field offsets in the tests count the 8
// bytes of type and size too.
struct Record {
  std::uint32_t type = 0;
  std::size_t at = 0;
  std::uint32_t size = 0;
};

// The members stand in the order the file stores them, which lets RectAt fill a Box by position.
struct Box {
  std::int32_t left, top, right, bottom;
};

struct Picture {
  std::vector<Record> records;
  Box bounds{}, frame{};
  std::uint32_t bytes = 0, count = 0, handles = 0;
  // A copy of the bytes, so record offsets stay usable even when Walk was given a temporary
  // string.
  std::string raw;

  Box RectAt(std::size_t at) const {
    return {I32(raw, at), I32(raw, at + 4), I32(raw, at + 8), I32(raw, at + 12)};
  }
  std::vector<std::uint32_t> Types() const {
    std::vector<std::uint32_t> t;
    for (const Record& r : records) t.push_back(r.type);
    return t;
  }
  int Count(std::uint32_t type) const {
    int n = 0;
    for (const Record& r : records) n += r.type == type;
    return n;
  }
};

// Walks the records; any structural fault fails the test.
Picture Walk(const std::string& b) {
  Picture p;
  p.raw = b;
  // 108 bytes is the header with both of its extensions, 20 the shortest end record. A failed
  // EXPECT does not leave the function, so the plain test after it has to return before the fixed
  // header fields are read.
  EXPECT_GE(b.size(), 108u + 20u);
  if (b.size() < 128) return p;
  EXPECT_EQ(U32(b, 0), kHeader);
  EXPECT_EQ(U32(b, 40), 0x464D4520u);  // " EMF"
  p.bounds = p.RectAt(8);
  p.frame = p.RectAt(24);
  p.bytes = U32(b, 48);
  p.count = U32(b, 52);
  // The handle count is a 16-bit field; the mask drops the reserved half-word that shares its four
  // bytes.
  p.handles = U32(b, 56) & 0xFFFF;
  const std::uint32_t n_desc = U32(b, 60), off_desc = U32(b, 64);
  // The description is UTF-16 and its length counts characters, hence two bytes for each.
  EXPECT_LE(off_desc + 2 * n_desc, U32(b, 4)) << "description inside the header";
  std::size_t at = 0;
  while (at < b.size()) {
    EXPECT_LE(at + 8, b.size());
    if (at + 8 > b.size()) break;
    Record r{U32(b, at), at, U32(b, at + 4)};
    EXPECT_EQ(r.size % 4, 0u) << "record " << r.type << " at " << at;
    EXPECT_GE(r.size, 8u);
    EXPECT_LE(at + r.size, b.size()) << "record " << r.type << " at " << at;
    // Repeats the expectations as a stop condition. A size of 0 would otherwise keep the loop on
    // the same record for ever, and one that is too large would carry it past the end.
    if (r.size < 8 || r.size % 4 != 0 || at + r.size > b.size()) break;
    p.records.push_back(r);
    at += r.size;
  }
  return p;
}

// The UTF-16 string of an EMR_EXTTEXTOUTW record.
std::u16string TextOf(const Picture& p, const Record& r) {
  // The string's offset counts from the start of the record, not of the file.
  const std::uint32_t chars = U32(p.raw, r.at + 44), off = U32(p.raw, r.at + 48);
  EXPECT_LE(off + 2 * chars, r.size);
  std::u16string s;
  for (std::uint32_t i = 0; i < chars; ++i) {
    // I16 returns code units above 0x7FFF as negative numbers, for example 鋼 (0x92FC); the casts
    // bring back the unsigned value.
    s.push_back(static_cast<char16_t>(static_cast<std::uint16_t>(I16(p.raw, r.at + off + 2 * i))));
  }
  return s;
}

std::string TempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("emf_writer_test_" + name)).string();
}

// A drawing of a line, an arc, a circle and a Japanese text inside (10, 20)-(60, 50) and a line
// far outside.
EngineDocument SampleDrawing() {
  // The number of arguments picks the shape: four make a line by its ends, five an arc by centre,
  // radius and two angles in radians. The attributes start with layer, colour and line type.
  EngineDocument doc("sample.zrw");
  EngineElement e;
  e.Define(10.0, 20.0, 60.0, 50.0);
  doc.AddElement(e, EngineAttributes(1, 2, 1, 1));
  e.Define(30.0, 30.0, 8.0, 0.0, 1.5);
  doc.AddElement(e, EngineAttributes(1, 5, 2, 1));
  // A sweep of a full turn makes this arc the circle that is expected as an ellipse record.
  e.Define(45.0, 35.0, 5.0, 0.0, 2 * 3.141592653589793);
  doc.AddElement(e, EngineAttributes(1, 3, 1, 1));
  EngineTextAttributes t;
  t.SetX(15.0);
  t.SetY(40.0);
  t.SetHeight(3.5);
  t.SetAngle(3.141592653589793 / 2);
  e.Define(t, "鋼板PL-9", 1);
  doc.AddElement(e, EngineAttributes(1, 1, 1, 1));
  // Has a colour no other element uses, so drawing it by mistake would also raise the pen count.
  e.Define(500.0, 500.0, 600.0, 600.0);
  doc.AddElement(e, EngineAttributes(1, 4, 1, 1));
  return doc;
}

TEST(EmfWriter, PictureOfARegionHoldsItsElementsInAWellFormedFile) {
  EngineDocument doc = SampleDrawing();
  const std::string path = TempPath("sample.emf");
  EngineRect region = MakeRect(0.0, 10.0, 100.0, 70.0);
  SaveDrawingResult r = SaveDrawing(doc, path, kSaveEmf, &region, 100.0);
  ASSERT_TRUE(r.ok) << r.error;
  const std::string bytes = platform::ReadFile(path).value_or("");
  Picture p = Walk(bytes);
  // Walk returns no records for a file that is too short, and back() on an empty vector is
  // undefined, so the test must end here in that case.
  ASSERT_FALSE(p.records.empty());

  EXPECT_EQ(p.bytes, bytes.size());
  EXPECT_EQ(p.count, p.records.size());
  EXPECT_EQ(p.records.back().type, kEof);
  EXPECT_EQ(p.Count(kHeader), 1);
  // Frame: the region in 0.01 mm, 100 x 60 mm.
  EXPECT_EQ(p.frame.left, 0);
  EXPECT_EQ(p.frame.top, 0);
  EXPECT_EQ(p.frame.right, 10000);
  EXPECT_EQ(p.frame.bottom, 6000);
  // Bounds (device units = 0.01 mm) enclose the drawn content: the line runs from (10, 20) to
  // (60, 50), i.e. x 1000..6000 and, y flipped from the top at 70, 2000..5000.
  EXPECT_LE(p.bounds.left, 1000);
  EXPECT_LE(p.bounds.top, 2000);
  EXPECT_GE(p.bounds.right, 6000);
  EXPECT_GE(p.bounds.bottom, 5000);
  EXPECT_GE(p.bounds.left, 0);
  EXPECT_LE(p.bounds.right, 10000);  // the far line is not there

  // Three pens (red solid, blue dashed, green solid), all deleted; the arc and the line as
  // polylines, the circle as an ellipse, the text with its font.
  EXPECT_EQ(p.Count(kCreatePen), 3);
  // Either polyline record will do: one stores 16-bit points, the other 32-bit ones.
  EXPECT_EQ(p.Count(kPolyline16) + p.Count(kPolyline), 2);
  EXPECT_EQ(p.Count(kEllipse), 1);
  EXPECT_EQ(p.Count(kCreateFont), 1);
  EXPECT_EQ(p.Count(kTextOut), 1);
  // The three pens and the one font.
  EXPECT_EQ(p.Count(kDeleteObject), 4);
  EXPECT_GE(p.handles, 4u);
  for (const Record& rec : p.records) {
    if (rec.type == kCreatePen) {
      // EMF colours are stored as 0x00BBGGRR, so 0xFF0000 is blue and 0x0000FF red.
      const std::uint32_t style = U32(bytes, rec.at + 12), colour = U32(bytes, rec.at + 24);
      if (colour == 0xFF0000) {
        EXPECT_EQ(style, 1u) << "blue arc dashed";
      }
      if (colour == 0x0000FF) {
        EXPECT_EQ(style, 0u) << "red line solid";
      }
    }
    // The point count at offset 24 tells the line with its two points from the arc, which takes
    // more. The points follow at 28, four bytes each.
    if (rec.type == kPolyline16 && U32(bytes, rec.at + 24) == 2) {
      // The line, y flipped: (10, 20) -> (1000, 5000), (60, 50) -> (6000, 2000).
      EXPECT_EQ(I16(bytes, rec.at + 28), 1000);
      EXPECT_EQ(I16(bytes, rec.at + 30), 5000);
      EXPECT_EQ(I16(bytes, rec.at + 32), 6000);
      EXPECT_EQ(I16(bytes, rec.at + 34), 2000);
    }
    if (rec.type == kEllipse) {
      // Centre (45, 35) and radius 5 span x 40 to 50 and y 30 to 40. Flipped from the top at 70, y
      // again becomes 30 to 40, hence 3000 and 4000.
      const Box b = p.RectAt(rec.at + 8);
      EXPECT_EQ(b.left, 4000);
      EXPECT_EQ(b.top, 3000);
      EXPECT_EQ(b.right, 5000);
      EXPECT_EQ(b.bottom, 4000);
    }
    if (rec.type == kCreateFont) {
      // A negative height asks for the height of the characters themselves rather than of the line
      // cell: 3.5 * 100 = 350.
      EXPECT_EQ(I32(bytes, rec.at + 12), -350);  // 3.5 mm
      // The escapement is in tenths of a degree, so pi / 2 gives 900.
      EXPECT_EQ(I32(bytes, rec.at + 20), 900);   // escapement: a quarter turn
    }
    if (rec.type == kTextOut) {
      EXPECT_EQ(TextOf(p, rec), u"鋼板PL-9");
      EXPECT_EQ(I32(bytes, rec.at + 36), 1500);  // reference point (15, 40)
      EXPECT_EQ(I32(bytes, rec.at + 40), 3000);
      // Advances: two full-width characters of 3.5 mm, four half-width of 1.75 mm.
      const std::uint32_t off_dx = U32(bytes, rec.at + 72);
      // Makes sure that six advances of four bytes lie inside the record before they are read.
      ASSERT_LE(off_dx + 6 * 4, rec.size);
      EXPECT_EQ(I32(bytes, rec.at + off_dx), 350);
      // Byte 8 is the third advance, that of "P", the first half-width character.
      EXPECT_EQ(I32(bytes, rec.at + off_dx + 8), 175);
    }
  }
  platform::DeleteFile(path);
}

TEST(EmfWriter, ElementsCrossingTheRegionAreCutAtItsEdge) {
  std::vector<EmfItem> items(1);
  items[0].element.Define(-100.0, 5.0, 100.0, 5.0);  // crosses the region from side to side
  EmfPage page{MakeRect(0.0, 0.0, 20.0, 10.0), 100.0};
  // This overload takes the items already in paper coordinates, without a document or layer
  // groups.
  std::optional<std::string> bytes = WriteEmf(items, page);
  ASSERT_TRUE(bytes);
  Picture p = Walk(*bytes);
  ASSERT_EQ(p.Count(kPolyline16), 1);
  for (const Record& rec : p.records) {
    if (rec.type != kPolyline16) continue;
    EXPECT_EQ(I16(*bytes, rec.at + 28), 0);
    // The page is 10 high, so y = 5 lands at (10 - 5) * 100 = 500.
    EXPECT_EQ(I16(*bytes, rec.at + 30), 500);
    EXPECT_EQ(I16(*bytes, rec.at + 32), 2000);
    EXPECT_EQ(I16(*bytes, rec.at + 34), 500);
  }
  // The bounds must come from the cut line; uncut, it would reach from -10000 to 10000.
  EXPECT_EQ(p.bounds.left, 0);
  EXPECT_EQ(p.bounds.right, 2000);
}

TEST(EmfWriter, DimensionTextIsCentredOnItsPoint) {
  // "1000" of height 5: four half-width characters, 10 mm long, centred on (50, 50).
  EngineDimensionData d;
  d.text = "1000";
  d.text_point = {50.0, 50.0};
  d.text_height = 5.0;
  d.points = {{0.0, 40.0}, {100.0, 40.0}};
  d.parts.resize(1);
  d.parts[0].Define(0.0, 40.0, 100.0, 40.0);
  std::vector<EmfItem> items(1);
  ASSERT_TRUE(items[0].element.DefineDimension(d));
  std::optional<std::string> bytes =
      WriteEmf(items, EmfPage{MakeRect(0.0, 0.0, 100.0, 100.0), 100.0});
  ASSERT_TRUE(bytes);
  Picture p = Walk(*bytes);
  ASSERT_EQ(p.Count(kTextOut), 1);
  for (const Record& rec : p.records) {
    if (rec.type != kTextOut) continue;
    EXPECT_EQ(TextOf(p, rec), u"1000");
    // Half of the 10 mm length lies left of the point: (50 - 5) * 100 = 4500.
    EXPECT_EQ(I32(*bytes, rec.at + 36), 4500);  // reference point: the text's left end
    const Box text_bounds = p.RectAt(rec.at + 8);
    EXPECT_EQ(text_bounds.left, 4500);
    EXPECT_EQ(text_bounds.right, 5500);
  }
  // The full width comes from the dimension's drawn line, which runs from x = 0 to 100; the text
  // covers only 4500 to 5500.
  EXPECT_EQ(p.bounds.left, 0);
  EXPECT_EQ(p.bounds.right, 10000);
}

TEST(EmfWriter, EmptyPicturesAreStillValid) {
  EngineDocument empty_doc;
  EngineDocument doc = SampleDrawing();
  struct Case {
    const char* name;
    EngineDocument* doc;
    EngineRect region;
  };
  const Case cases[] = {
      {"no elements", &empty_doc, MakeRect(0, 0, 50, 30)},
      {"nothing in the region", &doc, MakeRect(200, 200, 250, 230)},
      {"zero-size region", &doc, MakeRect(5, 5, 5, 5)},
  };
  for (const Case& c : cases) {
    std::optional<std::string> bytes = WriteEmf(*c.doc, c.region, 100.0);
    ASSERT_TRUE(bytes) << c.name;
    Picture p = Walk(*bytes);
    EXPECT_EQ(p.bytes, bytes->size()) << c.name;
    EXPECT_EQ(p.count, p.records.size()) << c.name;
    ASSERT_FALSE(p.records.empty()) << c.name;
    EXPECT_EQ(p.records.back().type, kEof) << c.name;
    EXPECT_EQ(p.Count(kPolyline16) + p.Count(kEllipse) + p.Count(kTextOut), 0) << c.name;
    EXPECT_EQ(p.bounds.right, -1) << c.name;  // the empty-bounds convention
  }
}

TEST(EmfWriter, LayerGroupMappingPlacesTheDrawingOnPaper) {
  // A 1:50 group with its origin at (1000, 2000): the drawing line (1000, 2000)-(2000, 2500)
  // lies at paper (0, 0)-(20, 10).
  EngineDocument doc;
  EngineLayerGroup g = doc.GetLayerGroup(0);
  g.SetScaleX(0.02);
  g.SetScaleY(0.02);
  g.SetOriginX(1000);
  g.SetOriginY(2000);
  // The setters above change the local group only; this call hands the changes to the document.
  doc.UpdateLayerGroup(g);
  EngineElement e;
  e.Define(1000.0, 2000.0, 2000.0, 2500.0);
  doc.AddElement(e, EngineAttributes(1, 1, 1, 1));
  std::optional<std::string> bytes = WriteEmf(doc, MakeRect(0, 0, 20, 10), 100.0);
  ASSERT_TRUE(bytes);
  Picture p = Walk(*bytes);
  EXPECT_EQ(p.bounds.left, 0);
  EXPECT_EQ(p.bounds.top, 0);
  // (2000 - 1000) * 0.02 = 20 mm, which is 2000 units; the height is (2500 - 2000) * 0.02 = 10 mm.
  EXPECT_EQ(p.bounds.right, 2000);
  EXPECT_EQ(p.bounds.bottom, 1000);
}

// The picture of a region takes the elements near it from the drawing's places: it holds what
// a picture of every element (the writer leaves out what misses the region) holds, byte for
// byte, under scaled layer groups, with texts and arcs astride the region's edges; under a
// mapping that scales the axes apart every element is tried.
TEST(EmfWriter, PictureOfARegionEqualsThePictureOfEveryElement) {
  for (const double scale_y : {0.02, 0.03}) {
    EngineDocument doc;
    EngineLayerGroup g = doc.GetLayerGroup(0);
    g.SetScaleX(0.02);
    g.SetScaleY(scale_y);
    g.SetOriginX(1000);
    g.SetOriginY(2000);
    doc.UpdateLayerGroup(g);
    const int half = doc.AddLayerGroup("half");
    EngineLayerGroup h = doc.GetLayerGroup(half);
    // Negative scales mirror both axes, so the lines added at -x / 10 and -y / 10 for this group
    // are turned back to the positive side: -100 * -0.5 = 50.
    h.SetScaleX(-0.5);
    h.SetScaleY(-0.5);
    doc.UpdateLayerGroup(h);
    const int half_layer = doc.AddLayer("H");
    doc.SetLayerGroupOf(half_layer, half);
    for (int i = 0; i < 40; ++i) {
      for (int j = 0; j < 40; ++j) {
        const double x = 1000 + i * 97.0, y = 2000 + j * 61.0;
        // Colours and line types change from cell to cell, so the comparison also covers the order
        // in which pens are made and selected.
        const EngineAttributes attrs(1, 1 + (i + j) % 7, 1 + i % 3, 1);
        EngineElement e;
        e.Define(x, y, x + 140, y + 35);
        doc.AddElement(e, attrs);
        e.Define(x, y, 45.0, 0.3, 4.0);
        doc.AddElement(e, attrs);
        EngineTextAttributes t;
        t.SetX(x + 20);
        t.SetY(y);
        t.SetHeight(30);
        t.SetAngle(0.1 * j);
        e.Define(t, "板 PL-" + std::to_string(i), 1);
        doc.AddElement(e, attrs);
        e.Define(-x / 10, -y / 10, -x / 10 + 3, -y / 10 + 8);
        doc.AddElement(e, EngineAttributes(half_layer, 2, 1, 1));
      }
    }
    // Every element, mapped to paper by its group, as the writer is handed it.
    std::vector<EmfItem> every;
    // Goes through the elements by id until 0 marks the end. The order matters, since the two
    // pictures are compared byte for byte.
    for (std::int32_t id = doc.FirstElementId(); id != 0; id = doc.NextElementId(id)) {
      const EngineAttributes a = *doc.GetAttributes(id);
      const EngineLayerGroup lg = doc.GetLayerGroup(doc.LayerGroupOf(a.Layer()));
      // Maps x to ScaleX * x + OffsetX, and y likewise.
      const EngineMatrix m(lg.ScaleX(), 0, lg.OffsetX(), 0, lg.ScaleY(), lg.OffsetY());
      every.push_back({doc.PeekElement(id)->Transformed(m), a.Colour(), a.LineType()});
    }
    for (const EngineRect& region :
         {MakeRect(0, 0, 20, 10), MakeRect(13.3, 7.1, 31.9, 14.2), MakeRect(60, 30, 80, 50),
          MakeRect(-5, -200, 500, 500), MakeRect(100, 100, 90, 95)}) {
      SCOPED_TRACE(std::to_string(region.left) + " " + std::to_string(region.bottom));
      const std::optional<std::string> picture = WriteEmf(doc, region, 100.0);
      ASSERT_TRUE(picture);
      // A refused picture is an empty optional, which never equals a string, so a refusal fails
      // here too.
      EXPECT_EQ(*picture, WriteEmf(every, EmfPage{region, 100.0}));
    }
  }
}

TEST(EmfWriter, RefusedOrFailedSavesKeepTheOldFile) {
  EngineDocument doc = SampleDrawing();
  const std::string path = TempPath("keep.emf");
  ASSERT_TRUE(platform::WriteFileKeepingOldBytes(path, "old picture"));
  const double nan = std::nan("");
  // NaN compares false with everything, so a plain check for left below right or for scale <= 0
  // would not catch it.
  EngineRect good = MakeRect(0, 0, 50, 50), bad = MakeRect(0, nan, 50, 50);
  struct Case {
    const EngineRect* region;
    double scale;
    const char* message;
  };
  const Case cases[] = {
      {nullptr, 100.0, "対応していない形式です"},
      {&bad, 100.0, "図の範囲が正しくありません"},
      {&good, 0.0, "正の数でなければなりません"},
      {&good, nan, "正の数でなければなりません"},
  };
  for (const Case& c : cases) {
    SaveDrawingResult r = SaveDrawing(doc, path, kSaveEmf, c.region, c.scale);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
  }
  // One look after all four refusals is enough, because a write by any of them would have replaced
  // the text.
  EXPECT_EQ(platform::ReadFile(path).value_or(""), "old picture");
  // Region and scale are acceptable here, so the failure has to come from the missing folder.
  SaveDrawingResult r = SaveDrawing(doc, TempPath("no-such-folder/x.emf"), kSaveEmf, &good);
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.error.empty());
  platform::DeleteFile(path);
}

TEST(EmfWriter, EngineSaveAsPassesRegionAndScaleThrough) {
  EngineApp app;
  app.Startup();
  app.SetDrawingFiles(DefaultDrawingFiles());
  // The app takes ownership of the document; the reference is used only before Shutdown.
  EngineDocument& doc = app.AddDocument(std::make_unique<EngineDocument>(SampleDrawing()));
  const std::string path = TempPath("saveas.emf");
  EngineRect region = MakeRect(0.0, 10.0, 100.0, 70.0);
  // The last argument is the scale. If the 0.0 before it were used instead, the save would be
  // refused as not positive.
  ASSERT_EQ(app.SaveAs(doc, path, kSaveEmf, &region, 0.0, 100.0), ExecStatus::kOk);
  Picture p = Walk(platform::ReadFile(path).value_or(""));
  EXPECT_EQ(p.frame.right, 10000);
  EXPECT_EQ(p.Count(kTextOut), 1);
  // A pen or font has no effect in EMF until it is selected.
  EXPECT_GT(p.Count(kSelectObject), 0);
  platform::DeleteFile(path);
  app.Shutdown();
}

}  // namespace
}  // namespace zelvart::engine::io
