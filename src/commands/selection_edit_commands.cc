// The line colour and type change and the move and copy commands.
#include "commands/selection_edit_commands.h"

#include <string>

#include "commands/edit_modes.h"
#include "engine/io/coordinate_range.h"
#include "engine/runtime/protocol.h"
#include "host/engine_focus.h"
#include "host/globals.h"
#include "host/window_selection.h"

namespace zelvart {
namespace {

using engine::kEventCancel;
using engine::kEventPick;
using engine::kEventPoint;
using engine::kStateFinish;
using engine::kStateRelease;
using engine::kStateStart;

// Steps of both commands, held in `state`: SENSYU uses 0 to 3, MOVEFREE 0 to 5. The range tests at
// the head of each step procedure, and MOVEFREE's test for the mode buttons, compare these by
// order, so a new step must keep the sequence.
constexpr std::int16_t kSinglePick = 0;
constexpr std::int16_t kFirstCorner = 1;
constexpr std::int16_t kSecondCorner = 2;
constexpr std::int16_t kAddRemove = 3;
constexpr std::int16_t kBasePoint = 4;
constexpr std::int16_t kTarget = 5;
// Event codes of the input fields, matching D100 and D101 in the prompts. D100 serves twice: it
// ends the choosing of elements and it takes the X offset at the target step.
constexpr std::int16_t kEnterField = 100;
constexpr std::int16_t kYField = 101;
// Values of MoveCopyMode, which are also the event codes of the MD5 and MD6 buttons. kMove has the
// same number as kTarget, but one is compared with modes and event codes, the other with steps.
constexpr std::int16_t kMove = 5;
constexpr std::int16_t kCopy = 6;

// The selection markup; SENSYU's window-mode text keeps two trailing blanks.
std::string SelectionMarkup(bool trailing_blanks) {
  // The current mode is plain text and the other one a button. The digit after MD comes back as
  // the event code and is stored as CommandMode unchanged, so 0 and 1 here must agree with the
  // step procedures.
  if (SharedEditModes().CommandMode == 0) return " 個別選択  {MD1 ` 範囲選択 }";
  return trailing_blanks ? "{MD0 ` 個別選択 } 範囲選択  " : "{MD0 ` 個別選択 } 範囲選択";
}

// Works as SelectionMarkup does, for MoveCopyMode: in move mode only the copy button (code 6) is
// offered, otherwise only the move button (code 5).
std::string OperationMarkup() {
  return SharedEditModes().MoveCopyMode == kMove ? " 移動モード  {MD6 ` 複写モード }"
                                                 : "{MD5 ` 移動モード } 複写モード";
}

// A point on an element counts as a position as well as a free point, so corners, base points and
// targets can be given either way.
bool IsPosition(std::int16_t code) { return code == kEventPoint || code == kEventPick; }

// The window corners of a command: keys 10, 11 and 12, 13.
void StoreCorner(engine::EngineArgList& args, int key, const engine::EngineInput& input) {
  args.SetItem(key, input.PickedPoint().X());
  args.SetItem(key + 1, input.PickedPoint().Y());
}

// Needs both corners stored: FirstCorner fills keys 10 and 11, the second corner step fills 12 and
// 13 just before this call.
std::int32_t HighlightStoredWindow(engine::EngineDocument& doc, const engine::EngineArgList& args) {
  return HighlightWindow(doc, args.ItemDouble(10), args.ItemDouble(11), args.ItemDouble(12),
                         args.ItemDouble(13), true);
}

// The first corner: an earlier selection is taken back, the corner kept as keys 10 and 11, the
// window preview started and the second corner asked for with `prompt`.
void FirstCorner(engine::EngineApp& engine, engine::EngineArgList& args,
                 const engine::EngineInput& input, engine::EngineDocument& doc,
                 const std::string& prompt, engine::EngineDocument* arm_doc) {
  ClearHighlight(doc);
  StoreCorner(args, 10, input);
  // The preview starts from the stored keys, so StoreCorner has to run first.
  engine.StartRubberBox(&doc, 1, engine.MakePoint(args.ItemDouble(10), args.ItemDouble(11)));
  engine.SetPrompt(prompt);
  engine.SetInputMode(engine::kModePickOrPoint, arm_doc, engine::kFilterPoints, 1);
  FocusEngineWindow(&engine);
}

// Asks for elements to add or remove; Enter in D100, or with the keyboard on the drawing, ends
// the choosing.
void ArmAddRemove(engine::EngineApp& engine, engine::EngineDocument* arm_doc) {
  // Called again after each toggled element, so that the prompt, the Enter field and the pick mode
  // are in place for the next one.
  engine.SetPrompt(kAddRemovePrompt);
  engine.SetEnterField(kEnterField);
  engine.SetInputMode(engine::kModeElementPick, arm_doc, engine::kFilterAll, 1);
}

// Ends a command that has marked elements: the marks go, the view is renewed.
void Abandon(engine::EngineApp& engine, engine::EngineDocument* doc, std::int16_t& state) {
  engine.CancelInput();
  // `doc` is null when MOVEFREE's drawing was closed meanwhile or no selection was made yet; there
  // are then no marks to take back, but the command still finishes.
  if (doc != nullptr) ClearHighlight(*doc);
  state = kStateFinish;
}

// ---- SENSYU --------------------------------------------------------------------------------

// The chosen colour and line type over the element's own attributes; a choice of 0 (none
// stored) keeps the element's value.
engine::EngineAttributes ChosenAttributes(const engine::EngineAttributes& own) {
  // Each property is decided separately: with colour choice 3 and line type choice 0, an element
  // of colour 5 and line type 2 becomes colour 3, line type 2. The font index is carried over from
  // the element.
  const int colour = Globals().LineColourChoice != 0 ? Globals().LineColourChoice : own.Colour();
  const int line_type = Globals().LineTypeChoice != 0 ? Globals().LineTypeChoice : own.LineType();
  return engine::MakeAttributes(0, colour, line_type, own.FontIndex(), colour);
}

// Rewrites one element in place under its id with the chosen attributes. Returns false when the id
// has no element or no attributes. It doesn't commit; the caller does, so that a whole selection
// goes into one commit.
bool Recolour(engine::EngineDocument& doc, std::int32_t id) {
  const engine::EngineElement* el = doc.PeekElement(id);
  std::optional<engine::EngineAttributes> attrs = doc.GetAttributes(id);
  if (el == nullptr || !attrs) return false;
  // A copy, because ReplaceElement overwrites the very element `el` points to.
  const engine::EngineElement copy = *el;
  return doc.ReplaceElement(id, copy, ChosenAttributes(*attrs), true);
}

void SensyuStart(engine::EngineApp& engine, engine::EngineDocument& doc, std::int16_t& state) {
  // Marks must not carry over into a new round: the last step recolours whatever
  // GatherSignedEntys(1) returns.
  doc.AllClearEntySign(0);
  if (SharedEditModes().CommandMode == 0) {
    engine.SetPrompt(SelectionMarkup(true) + "\r\n要素を指示");
    engine.SetInputMode(engine::kModeElementPick, nullptr, engine::kFilterAnyElement, 1);
    state = kSinglePick;
  } else {
    engine.SetPrompt(SelectionMarkup(true) + "\r\n点１を指示");
    engine.SetInputMode(engine::kModePickOrPoint, nullptr, engine::kFilterPoints, 1);
    state = kFirstCorner;
  }
  FocusEngineWindow(&engine);
}

}  // namespace

void cmdSensyu_Begin(engine::EngineApp& engine) {
  // Only the start of the command resets the mode. The start step reads CommandMode again on each
  // round, so a mode chosen with the buttons lasts until the command ends.
  SharedEditModes().CommandMode = 0;
  BeginEditCommand(engine, true);
}

void cmdSensyu_End(engine::EngineApp& engine) { engine.SetSelectionMode(false); }

// Runs one step per event. A finished edit goes back to the start step rather than to the finish,
// so the command repeats until Esc or until no drawing is active.
void cmdSensyu_Proc(engine::EngineApp& engine, engine::EngineCommand& command, std::int16_t& state,
                    const engine::EngineInput& input) {
  engine::EngineArgList& args = command.Args();
  engine::EngineDocument* doc = engine.ActiveDocument();
  if (doc == nullptr) {
    state = kStateFinish;
    return;
  }
  if (state == kStateRelease) return;
  if (state == kStateStart) {
    SensyuStart(engine, *doc, state);
    return;
  }
  if (state < kSinglePick || state > kAddRemove) return;
  const std::int16_t code = input.EventCode();
  if (code == kEventCancel) {
    Abandon(engine, doc, state);
    return;
  }
  // The mode buttons restart the command in the chosen mode. They are ignored while elements are
  // being added or removed, which keeps the marked selection.
  if (state != kAddRemove && (code == 0 || code == 1)) {
    engine.CancelInput();
    SharedEditModes().CommandMode = code;
    state = kStateStart;
    return;
  }
  switch (state) {
    case kSinglePick:
      if (code != kEventPick) return;
      engine.CancelInput();
      // Nothing is committed when the element could not be replaced; the command asks for the next
      // one either way.
      if (Recolour(*doc, input.PickedId())) doc->CommitEdit(0, nullptr);
      state = kStateStart;
      return;
    case kFirstCorner: {
      if (!IsPosition(code)) return;
      FirstCorner(engine, args, input, *doc, SelectionMarkup(true) + "\r\n点２を指示",
                  input.Document());
      state = kSecondCorner;
      return;
    }
    case kSecondCorner:
      if (!IsPosition(code)) return;
      engine.CancelInput();
      StoreCorner(args, 12, input);
      HighlightStoredWindow(*doc, args);
      ArmAddRemove(engine, input.Document());
      state = kAddRemove;
      return;
    default:  // kAddRemove
      if (code == kEventPick) {
        ToggleSelected(*doc, input.PickedId());
        ArmAddRemove(engine, input.Document());
        return;
      }
      if (code != kEnterField) return;
      engine.CancelInput();
      // The ids are gathered before the loop, so replacing elements does not disturb the walk. An
      // id that Recolour refuses is passed over and the rest still change.
      const engine::EngineEntySet marked = doc->GatherSignedEntys(1);
      for (std::int32_t id : marked.Ids()) Recolour(*doc, id);
      // One commit for the whole selection, made before the marks are taken off.
      doc->CommitEdit(0, nullptr);
      ClearHighlight(*doc);
      state = kStateStart;
      return;
  }
}

// ---- MOVEFREE ------------------------------------------------------------------------------

namespace {

std::string MovePrompt(const char* request) {
  return SelectionMarkup(false) + "    " + OperationMarkup() + "\r\n" + request;
}

// Shows the offsets entered so far, from keys 20 (X) and 21 (Y); a field with no key yet is shown
// empty. D100 and D101 must match kEnterField and kYField.
std::string TargetPrompt(const engine::EngineArgList& args) {
  const auto typed = [&args](int key) {
    return args.Has(key) ? args.ItemString(key) : std::string();
  };
  return std::string("移動位置を指示または移動量を入力\r\n{F15/255D100 ` X = `") + typed(20) +
         "}   {F15/255D101 ` Y = `" + typed(21) + "}";
}

void ArmTarget(engine::EngineApp& engine) {
  engine.SetInputMode(engine::kModePickOrPoint, nullptr, engine::kFilterPoints, 1);
}

// The drawing of the selection (key 7) while it is still open.
engine::EngineDocument* SelectionDrawing(engine::EngineApp& engine,
                                         const engine::EngineArgList& args) {
  engine::EngineDocument* doc = args.Has(7) ? args.ItemDocument(7) : nullptr;
  // The stored pointer is only compared with the open drawings, not followed, so a drawing closed
  // between two steps gives null instead of a dangling pointer.
  for (engine::EngineDocument* open : engine.Documents()) {
    if (open == doc) return doc;
  }
  return nullptr;
}

// Expects the drawing in key 7, the base point in keys 8 and 9 and the elements already marked,
// since the drag takes the marked set. Finishes the command when the drawing is no longer open.
void StartDrag(engine::EngineApp& engine, engine::EngineArgList& args, std::int16_t& state) {
  engine::EngineDocument* doc = SelectionDrawing(engine, args);
  if (doc == nullptr) {
    state = kStateFinish;
    return;
  }
  engine.StartDragElements(doc, doc->GatherSignedEntys(1), args.ItemDouble(8), args.ItemDouble(9),
                           1.0, 0.0, 1.0);
  engine.ResetDrag(0, 0, 0, 0);
  engine.SetPrompt(TargetPrompt(args));
  ArmTarget(engine);
  state = kTarget;
}

// Whether moving the set by `matrix` to the target (x, y) keeps every element where the readers
// read it back (a huge offset would also leave a line as a point).
bool MoveKeepsCoordinateRange(const engine::EngineDocument& doc, const engine::EngineEntySet& set,
                              const engine::EngineMatrix& matrix, double x, double y) {
  // The target is tested first, then each element's transformed copy against the original. Nothing
  // in the drawing changes here, and ids without an element are skipped.
  if (!engine::io::IsWithinCoordinateRange(x, y)) return false;
  for (std::int32_t id : set.Ids()) {
    const engine::EngineElement* el = doc.PeekElement(id);
    if (el != nullptr && !KeepsCoordinateRange(*el, el->Transformed(matrix))) return false;
  }
  return true;
}

// Moves or copies the selection to the target (x, y). A target that would put an element
// outside the coordinate range is refused with a box, and the target is asked for again.
void MoveOrCopy(engine::EngineApp& engine, engine::EngineArgList& args, double x, double y,
                std::int16_t& state) {
  // Typed offsets and picked points take the same path: the drag is put at the target and its
  // result gives the matrix, which is then applied to the marked set.
  engine.SetDragPosition(engine.ActiveDocument(), x, y);
  engine::EngineDocument* dragged = nullptr;
  engine::EngineMatrix matrix;
  engine.GetDragResult(&dragged, matrix, 0, 0, 0, 0);
  engine::EngineDocument* doc = SelectionDrawing(engine, args);
  const bool move = SharedEditModes().MoveCopyMode == kMove;
  // The drag's drawing must still be the selection's open drawing; otherwise nothing is checked or
  // transformed and the command starts over.
  if (dragged != nullptr && doc == dragged &&
      !MoveKeepsCoordinateRange(*doc, doc->GatherSignedEntys(1), matrix, x, y)) {
    // `state` stays at kTarget and the drag is not cancelled, so the next target uses the same
    // selection and base point.
    RefuseOutsideRange(move ? "移動先" : "複写先");
    engine.SetPrompt(TargetPrompt(args));
    ArmTarget(engine);
    return;
  }
  engine.CancelInput();
  if (dragged != nullptr && doc == dragged) {
    const engine::EngineEntySet set = doc->GatherSignedEntys(1);
    // The mode reaches TransformElements only through this value: -2 moves the elements, -1 copies
    // them.
    const int keep = move ? -2 : -1;
    engine.TransformElements(*doc, set, matrix, keep, doc);
    doc->CommitEdit(0, nullptr);
  }
  if (doc != nullptr) ClearHighlight(*doc);
  state = kStateStart;
}

}  // namespace

void cmdMOVEFREE_Begin(engine::EngineApp& engine) {
  SharedEditModes().MoveCopyMode = kMove;
  SharedEditModes().CommandMode = 0;
  BeginEditCommand(engine, true);
}

void cmdMOVEFREE_End(engine::EngineApp& engine) { engine.SetSelectionMode(false); }

void cmdMOVEFREE_Proc(engine::EngineApp& engine, engine::EngineCommand& command,
                      std::int16_t& state, const engine::EngineInput& input) {
  engine::EngineArgList& args = command.Args();
  if (state == kStateRelease) return;
  if (state == kStateStart) {
    if (engine.ActiveDocument() == nullptr) {
      state = kStateFinish;
      return;
    }
    if (SharedEditModes().CommandMode == 0) {
      engine.SetPrompt(MovePrompt("要素を指示"));
      engine.SetInputMode(engine::kModeElementPick, nullptr, engine::kFilterAll, 1);
      state = kSinglePick;
    } else {
      engine.SetPrompt(MovePrompt("点１を指示"));
      engine.SetInputMode(engine::kModePickOrPoint, nullptr, engine::kFilterPoints, 1);
      state = kFirstCorner;
    }
    FocusEngineWindow(&engine);
    return;
  }
  if (state < kSinglePick || state > kTarget) return;
  const std::int16_t code = input.EventCode();
  // Esc at the target step is left to the switch, whose default branch arms the target again
  // instead of abandoning the selection.
  if (code == kEventCancel && state != kTarget) {
    Abandon(engine, SelectionDrawing(engine, args), state);
    return;
  }
  // Up to the second corner the buttons may change either mode: codes 0 and 1 set the selection
  // mode, 5 and 6 the operation. Code 6, say, restarts with copy as the current mode. Later steps
  // ignore them, as a selection is already marked.
  if (state <= kSecondCorner && (code == 0 || code == 1 || code == kMove || code == kCopy)) {
    engine.CancelInput();
    if (code <= 1) {
      SharedEditModes().CommandMode = code;
    } else {
      SharedEditModes().MoveCopyMode = code;
    }
    state = kStateStart;
    return;
  }
  switch (state) {
    case kSinglePick: {
      if (code != kEventPick) return;
      engine::EngineDocument* doc = input.Document();
      if (doc == nullptr) {
        state = kStateFinish;
        return;
      }
      engine.CancelInput();
      ClearHighlight(*doc);
      // Key 7 ties the later steps to this drawing, even if another one becomes active.
      args.SetItem(7, doc);
      args.SetItem(8, input.PickedPoint().X());
      args.SetItem(9, input.PickedPoint().Y());
      // Marks the single element so that StartDrag and MoveOrCopy find it as a set of one, just
      // like a window selection. The picked point doubles as the base point.
      doc->SetEntySign(input.PickedId(), 1, true);
      doc->ShowElement(input.PickedId(), 2);
      StartDrag(engine, args, state);
      return;
    }
    case kFirstCorner: {
      if (!IsPosition(code)) return;
      engine::EngineDocument* doc = input.Document();
      if (doc == nullptr) {
        state = kStateFinish;
        return;
      }
      // Stored at the first corner because the second corner, the choosing and the drag all look
      // the drawing up through key 7.
      args.SetItem(7, doc);
      FirstCorner(engine, args, input, *doc, MovePrompt("点２を指示"), nullptr);
      state = kSecondCorner;
      return;
    }
    case kSecondCorner: {
      if (!IsPosition(code)) return;
      engine.CancelInput();
      engine::EngineDocument* doc = SelectionDrawing(engine, args);
      if (doc == nullptr) {
        state = kStateFinish;
        return;
      }
      StoreCorner(args, 12, input);
      HighlightStoredWindow(*doc, args);
      ArmAddRemove(engine, nullptr);
      state = kAddRemove;
      return;
    }
    case kAddRemove: {
      engine::EngineDocument* doc = SelectionDrawing(engine, args);
      if (code == kEventPick && doc != nullptr) {
        ToggleSelected(*doc, input.PickedId());
        ArmAddRemove(engine, nullptr);
        return;
      }
      if (code != kEnterField) return;
      engine.CancelInput();
      engine.SetPrompt("基準点を指示");
      engine.SetInputMode(engine::kModePickOrPoint, input.Document(), engine::kFilterPoints, 1);
      FocusEngineWindow(&engine);
      state = kBasePoint;
      return;
    }
    case kBasePoint:
      if (!IsPosition(code)) return;
      engine.CancelInput();
      // The base point is what the drag starts from and what typed offsets are added to.
      args.SetItem(8, input.PickedPoint().X());
      args.SetItem(9, input.PickedPoint().Y());
      StartDrag(engine, args, state);
      return;
    default:  // kTarget
      if (IsPosition(code)) {
        MoveOrCopy(engine, args, input.PickedPoint().X(), input.PickedPoint().Y(), state);
        return;
      }
      if (code == kEnterField || code == kYField) {
        const int key = code == kEnterField ? 20 : 21;
        args.SetItem(key, input.PickedValue());
        // Keys 22 and 23 record that X and Y were entered; a value alone could not tell a typed 0
        // from no entry.
        args.SetItem(key + 2, std::int32_t{1});
        if (args.ItemInt(22) == 1 && args.ItemInt(23) == 1) {
          // The offsets count from the base point: base (100, 50) with X 30 and Y -20 gives the
          // target (130, 30).
          MoveOrCopy(engine, args, args.ItemDouble(8) + args.ItemDouble(20),
                     args.ItemDouble(9) + args.ItemDouble(21), state);
          return;
        }
      }
      ArmTarget(engine);  // one offset so far, or a cancel: keep waiting
      return;
  }
}

}  // namespace zelvart
