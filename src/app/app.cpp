/*
 * Draws the title, menu and refusal screens and drives the program: the title once, then a loop
 * that clears the design, reads a menu choice as a number and runs that circuit's design pass,
 * ends the program or shows the refusal. The menu's rows, its selection field, the refusal's
 * wording and the loop's comparisons are all worked out from FaithfulCircuits(), so they have to
 * count that list the same way. Output goes through the one Screen in Program, whose cursor and
 * colours carry over from call to call, so the order of the drawing calls matters.
 */
#include "app/app.h"

#include <array>
#include <charconv>
#include <memory>

#include "circuits/circuits.h"
#include "design/design.h"
#include "display/display.h"
#include "screen/console.h"
#include "screen/layout.h"
#include "screen/line_editor.h"
#include "screen/parse_number.h"
#include "screen/program_end.h"

namespace trilloben {
namespace {

constexpr int kFrameBackground = 9;  // shows as blue

constexpr int kFrameTopLeft = 201, kFrameTopRight = 187, kFrameBottomLeft = 200,
              kFrameBottomRight = 188, kFrameHorizontal = 205, kFrameVertical = 186;

void PutFrameLine(Screen& s, int left, int inside, int right) {
  const TextRun line[] = {RepeatChar(s, 1, left), RepeatChar(s, inside, kFrameHorizontal),
                          RepeatChar(s, 1, right)};
  PutRuns(s, line);
}

void PutFrameSide(Screen& s) {
  const TextRun side = RepeatChar(s, 1, kFrameVertical);
  PutRuns(s, {&side, 1});
}

// A double-line frame whose sides stand in columns `left` and `right`; the
// inside is left as it is.
void DrawFrame(Screen& s, int top, int bottom, int left, int right) {
  // Leaves out the two side columns: for sides at 20 and 62 it is 41, the width the title's lines
  // are centred and padded to.
  const int inside = right - left - 1;
  SetColors(s, kYellow, kFrameBackground);
  MoveCursor(s, top, left);
  PutFrameLine(s, kFrameTopLeft, inside, kFrameTopRight);
  for (int row = top + 1; row < bottom; ++row) {
    MoveCursor(s, row, left);
    PutFrameSide(s);
    MoveCursor(s, row, right);
    PutFrameSide(s);
  }
  MoveCursor(s, bottom, left);
  PutFrameLine(s, kFrameBottomLeft, inside, kFrameBottomRight);
}

// Takes the colours as they stand, so the caller sets black on black first.
void DrawShadowStrip(Screen& s, int firstRow, int lastRow, int column) {
  for (int row = firstRow; row <= lastRow; ++row) {
    MoveCursor(s, row, column);
    PutText(s, Spaces(2));
  }
}

// The hint bar on row 25: its line end lifts everything printed before it.
void DrawHintBar(Screen& s, std::string_view words, int before, int after) {
  SetColors(s, kBrightWhite, kBlue);
  MoveCursor(s, 25, 1);
  // The pads are chosen so that the bar fills all 80 columns: 28 + 26 + 26 for the title's hint,
  // 17 + 49 + 14 for the menu's.
  PutText(s, Padded(words, before, after));
}

void DrawHeaderBar(Screen& s, std::string_view words) {
  SetColors(s, kBrightWhite, kBlue);
  MoveCursor(s, 2, 1);
  PutText(s, Centred(words, 80));
}

// The title box's second line, which the original leaves to us.
constexpr std::string_view kTitleSubline = "Design calculator for 555 timer circuits";

// The pads bring each line to 41 columns, 7 + 32 + 2 for the first, so that the blue fills the
// frame's inside from column 21 to 61 without touching its sides.
const ScreenText kTitleDescription[] = {
    {kBrightWhite, kBlue, 12, 21, Padded("This program computes the values", 7, 2)},
    {kBrightWhite, kBlue, 13, 21, Padded("of the components required to build a", 1, 3)},
    {kBrightWhite, kBlue, 14, 21, Padded("monostable, or astable multivibrator.", 1, 3)},
    {kBrightWhite, kBlue, 15, 21, Padded("The particular design used in this", 1, 6)},
    {kBrightWhite, kBlue, 16, 21, Padded("program produces a 50% duty cycle", 1, 7)},
    {kBrightWhite, kBlue, 17, 21, Padded("astable multivibrator.  The timing or", 1, 3)},
    {kBrightWhite, kBlue, 18, 21, Padded("frequency of the multivibrator is", 1, 7)},
    {kBrightWhite, kBlue, 19, 21, Padded("selected by you, the user.", 1, 14)},
};

constexpr int kMenuColumn = 20;
constexpr int kMenuWidth = 40;
constexpr int kFirstChoiceRow = 9;

// "(n) label" six columns into the menu's width.
void PutMenuChoice(Screen& s, int number, std::string_view label) {
  std::array<char, 12> digits;
  // Twelve characters hold any 32-bit int, sign included, so the conversion cannot run out of room
  // and its error code is not looked at.
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr;
  const std::string_view shown(digits.data(), static_cast<std::size_t>(end - digits.data()));
  const int used = 6 + static_cast<int>(shown.size() + label.size()) + 3;
  // The runs add up to the menu's 40 columns. "End this program." with a one-digit number uses 6 +
  // 18 + 3 = 27, which leaves 13 blanks after it. With one digit a label may have at most 30
  // characters before that remainder goes negative.
  const TextRun text[] = {{{}, 6}, {"("}, {shown}, {") "}, {label, kMenuWidth - used}};
  PutRuns(s, text);
}

// The circuits' choices, then the end, then the selection field; each row
// two below the one before.
void PutMenuChoices(Screen& s) {
  int row = kFirstChoiceRow;
  int number = 0;
  const auto choice = [&](std::string_view label) {
    SetColors(s, kBlack, kWhite);
    MoveCursor(s, row, kMenuColumn);
    PutMenuChoice(s, ++number, label);
    row += 2;
  };
  // The numbers follow the list's order from 1, which is how RunProgram turns a selection back
  // into a circuit; the end takes the number after the last one.
  for (const CircuitKind& circuit : FaithfulCircuits()) choice(circuit.menuLabel);
  choice("End this program.");
  const ScreenText selection[] = {
      {kBlack, kWhite, row, kMenuColumn, Padded("Selection is", 10, 18)},
      {kBrightWhite, kBlue, row, kMenuColumn + 23, Spaces(3)},
  };
  PutScreenTexts(s, selection);
}

// Has to agree with the row PutMenuChoices has reached after its last choice. With two circuits
// the choices stand on rows 9, 11 and 13, and this gives 9 + 2 * 3 = 15.
int SelectionRow() { return kFirstChoiceRow + 2 * static_cast<int>(FaithfulCircuits().size() + 1); }

// "1, 2, or 3" for two circuits.
std::string SelectionWords() {
  const int last = static_cast<int>(FaithfulCircuits().size()) + 1;
  std::string words;
  for (int n = 1; n < last; ++n) words += std::to_string(n) + ", ";
  return words + "or " + std::to_string(last);
}

// One design pass: the form, the notice, the calculation, the drawing and
// the panel, in this order; a stop of the lookups is the fatal stop, shown
// over the notice.
void RunDesignPass(Program& p, const CircuitKind& circuit) {
  circuit.enter(p);
  Screen& s = p.screen;
  ClearScreen(s);
  MoveCursor(s, 12, 32);
  PutText(s, "COMPUTING VALUES");
  // Leaves before anything is calculated or drawn; RunProgram then clears the design and shows the
  // menu again.
  if (ReturnToMenuSet(p.design)) return;
  // Declared outside the branch because `files` may point into it until the calculation is done.
  // Values supplied in p.values take precedence and are not owned here.
  std::unique_ptr<DriveCValues> driveC;
  ValueSource* files = p.values;
  if (files == nullptr) {
    driveC = std::make_unique<DriveCValues>(p.driveC);
    files = driveC.get();
  }
  const Design design = circuit.calculate(p.design, *files);
  // Stored before the stop is looked at, so p.design holds the calculation's state in either case.
  p.design = design.values;
  if (design.stop) FatalStop(s, design.stop->message, design.stop->where);
  DrawSchematic(s, circuit.schematic());
  ShowResults(s, circuit.panel(), design.parts);
}

}  // namespace

void ShowTitleScreen(Program& p) {
  Screen& s = p.screen;
  SetColors(s, kBlue, kCyan);
  ClearScreen(s);
  DrawHeaderBar(s, "KORVANTIS");
  MoveCursor(s, 6, 21);
  PutText(s, Centred("TRILLOBEN", 41));
  MoveCursor(s, 7, 21);
  PutText(s, Centred(kTitleSubline, 41));
  DrawFrame(s, 5, 8, 20, 62);
  DrawFrame(s, 11, 20, 20, 62);
  // The shadow lies one row below and two columns right of each frame: the strips cover columns 63
  // and 64, and the 43 blanks from column 22 end at 64 to meet them.
  SetColors(s, kBlack, kBlack);
  DrawShadowStrip(s, 6, 8, 63);
  MoveCursor(s, 9, 22);
  PutText(s, Spaces(43));
  DrawShadowStrip(s, 13, 21, 63);
  MoveCursor(s, 21, 22);
  PutText(s, Spaces(43));
  PutScreenTexts(s, kTitleDescription);
  DrawHintBar(s, "Press <ENTER> to continue.", 28, 26);
  // Just after the hint's full stop: 28 blanks and 26 characters end in column 54.
  MoveCursor(s, 25, 55);
  (void)ReadLine(s, "");
}

std::string ShowMainMenu(Program& p) {
  Screen& s = p.screen;
  // Set on every pass, since the menu also follows a design pass that ended with a schematic.
  SetScreenMode(s, 0);
  SetColors(s, kBlack, kCyan);
  ClearScreen(s);
  DrawHeaderBar(s, "ZEVA - TRILLOBEN");
  DrawHintBar(s, "Make a selection from the MAIN MENU then <ENTER>.", 17, 14);
  DrawFrame(s, 5, 7, 20, 59);
  MoveCursor(s, 6, 21);
  PutText(s, Padded("MAIN MENU", 14, 15));
  SetColors(s, kBlack, kWhite);
  const int selectionRow = SelectionRow();
  // Only the blank rows between and around the choices, 8, 10, 12, 14 and 16 with two circuits;
  // PutMenuChoices fills the odd rows between them at the same width.
  for (int row = 8; row <= selectionRow + 1; row += 2) {
    MoveCursor(s, row, kMenuColumn);
    PutText(s, Spaces(kMenuWidth));
  }
  SetColors(s, kBlack, kBlack);
  DrawShadowStrip(s, 6, selectionRow + 2, kMenuColumn + kMenuWidth);
  MoveCursor(s, selectionRow + 2, kMenuColumn + 2);
  PutText(s, Spaces(kMenuWidth));
  PutMenuChoices(s);
  // The middle of the three-column field that PutMenuChoices puts at kMenuColumn + 23.
  MoveCursor(s, selectionRow, kMenuColumn + 24);
  return ReadLine(s, "");
}

void ShowInvalidSelection(Program& p) {
  Screen& s = p.screen;
  SetForeground(s, kBrightWhite);
  ClearScreen(s);
  Beep(s);
  MoveCursor(s, 11, 15);
  const std::string choices = SelectionWords();
  const TextRun line[] = {{"You must select "}, {choices}, {" from the MAIN MENU"}};
  PutRuns(s, line);
  MoveCursor(s, 13, 18);
  (void)ReadLine(s, "Press <ENTER> to return to the MAIN MENU.");
}

void ResetDesignState(Program& p) { p.design = DesignState{}; }

void RunProgram(Program& p) {
  ShowTitleScreen(p);
  for (;;) {
    ResetDesignState(p);
    // Kept as a double and compared exactly with small whole numbers, so 1.5 matches no choice and
    // is refused. With two circuits, 1 and 2 start a design and 3 ends the program.
    const double selection = ParseNumber(ShowMainMenu(p));
    const std::span<const CircuitKind> circuits = FaithfulCircuits();
    bool chosen = false;
    for (std::size_t i = 0; i < circuits.size(); ++i) {
      if (selection != static_cast<double>(i + 1)) continue;
      RunDesignPass(p, circuits[i]);
      chosen = true;
    }
    if (chosen) continue;
    if (selection == static_cast<double>(circuits.size() + 1)) {
      ClearScreen(p.screen);
      // Thrown because the function is [[noreturn]] and must not come back to its caller.
      throw ProgramEnd{0};
    }
    ShowInvalidSelection(p);
  }
}

}  // namespace trilloben
