// Fixture for the drawing-edit and measuring commands: both command classes registered, a
// forms application with strict boxes, an empty drawing open at one drawing unit per pixel,
// a user's input driver, and builders for the elements the commands work on.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "commands/class_user_cad.h"
#include "commands/edit_modes.h"
#include "engine/headless/input_driver.h"
#include "panel/panel_fixture.h"

namespace zelvart::testing {

// Gives each test a fresh document to edit through simulated input, with both command objects
// alive beside the driver. SetUp opens the document in engine_ and keeps a plain pointer to it in
// doc_, so a test that closes the document must not touch doc_ or the builders afterwards. The
// builders all end in Add, which commits the edit and returns the new element's id; Element and
// Attributes take that id to read the result back.
class EditCommandTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    // The modes are shared, so they go back to their defaults here; otherwise settings made by one
    // test would carry over into the next.
    SharedEditModes() = EditModes();
    cad_ = std::make_unique<ClassUserCAD>(engine_);
    cad2_ = std::make_unique<ClassUserCAD2>(engine_);
    doc_ = &engine_.AddDocument(std::make_unique<engine::EngineDocument>(Path("edit.zrw")));
    engine_.ViewControl().transform().Set(0, 0, 1.0);
    driver_ = std::make_unique<engine::InputDriver>(engine_);
  }
  void TearDown() override {
    // An expected box that was never shown is still pending here and fails the test, so a command
    // that skips its message is caught.
    EXPECT_TRUE(boxes().Pending().empty());
    // Taken down in the reverse order of SetUp: the driver and the commands were built on engine_,
    // so they go before the base class ends.
    driver_.reset();
    cad2_.reset();
    cad_.reset();
    PanelTest::TearDown();
  }

  std::int32_t Add(const engine::EngineElement& el, int colour = 1, int line_type = 1,
                   int font = 0) {
    const std::int32_t id =
        doc_->AddElement(el, engine::MakeAttributes(0, colour, line_type, font));
    doc_->CommitEdit();
    return id;
  }
  std::int32_t Line(double x1, double y1, double x2, double y2, int colour = 1) {
    engine::EngineElement el;
    el.Define(x1, y1, x2, y2);
    return Add(el, colour);
  }
  // Angles are in radians, counted from start: a full circle has a sweep of 2 pi.
  std::int32_t Arc(double cx, double cy, double r, double start, double sweep, int colour = 1) {
    engine::EngineElement el;
    el.Define(cx, cy, r, start, sweep);
    return Add(el, colour);
  }
  std::int32_t Ellipse(double cx, double cy, double a, double b, double rot, double start,
                       double sweep, int colour = 1, int line_type = 1) {
    engine::EngineElement el;
    el.Define(cx, cy, a, b, rot, start, sweep);
    return Add(el, colour, line_type);
  }
  std::int32_t Spline(std::vector<engine::Vec2> points, int degree, int colour = 1,
                      int line_type = 1) {
    engine::EngineSplineData data;
    data.degree = degree;
    data.control_points = std::move(points);
    engine::EngineElement el;
    el.DefineSpline(data);
    return Add(el, colour, line_type);
  }
  std::int32_t Text(double x, double y, const std::string& text, double height = 3.5,
                    double width = 1.0, int colour = 1, int font = 1) {
    engine::EngineTextAttributes ta;
    ta.SetX(x);
    ta.SetY(y);
    ta.SetHeight(height);
    ta.SetWidth(width);
    ta.SetSpacing(0);
    ta.SetText(text);
    engine::EngineElement el;
    el.Define(ta, text, font);
    // The font number goes into the attributes as well as into the element, so the two agree.
    return Add(el, colour, 1, font);
  }
  engine::EngineElement Element(std::int32_t id) const { return doc_->GetElement(id).value(); }
  engine::EngineAttributes Attributes(std::int32_t id) const {
    return doc_->GetAttributes(id).value();
  }
  // The line of the prompt after its first carriage return and line feed ("" when none).
  std::string Request() const {
    const std::string& text = driver_->PromptText();
    const std::size_t at = text.find("\r\n");
    return at == std::string::npos ? text : text.substr(at + 2);
  }

  std::unique_ptr<ClassUserCAD> cad_;
  std::unique_ptr<ClassUserCAD2> cad2_;
  engine::EngineDocument* doc_ = nullptr;
  std::unique_ptr<engine::InputDriver> driver_;
};

}  // namespace zelvart::testing
