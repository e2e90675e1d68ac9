#include <algorithm>
#include <array>

#include "display/display.h"
#include "screen/console.h"
#include "screen/line_editor.h"

namespace trilloben {
namespace {

constexpr int kTitleRow = 1;
constexpr int kTitleColumn = 16;
constexpr int kPromptRow = 30;
constexpr int kPromptColumn = 20;

// A computed value starts with its sign position, one column left of the
// fixed texts.
constexpr std::array<PanelPlace, 9> kAstablePlaces{{
    {"R1", 3, 4, 10}, {"R2", 4, 4, 10}, {"R3", 5, 4, 10},   {"C1", 6, 4, 10},  {"C2", 7, 4, 11},
    {"D1", 8, 4, 11}, {"IC1", 9, 4, 11}, {"Freq", 10, 3, 10}, {"Vcc", 11, 4, 11},
}};

constexpr std::array<PanelPlace, 9> kMonostablePlaces{{
    {"R1", 3, 4, 10}, {"R2", 4, 4, 10},  {"R3", 5, 4, 10},   {"C1", 6, 4, 11},  {"C2", 7, 4, 10},
    {"C3", 8, 4, 11}, {"IC1", 9, 4, 11}, {"Time", 10, 4, 10}, {"Vcc", 11, 4, 10},
}};

const ResultsPanel kAstablePanel{"ZEVA - TRILLOBEN ASTABLE MULTIVIBRATOR", kAstablePlaces,
                                 "Press <ENTER> to return to the MAIN MENU."};
const ResultsPanel kMonostablePanel{"ZEVA - TRILLOBEN MONOSTABLE MULTIVIBRATOR", kMonostablePlaces,
                                    "Press <ENTER> to return to thew MAIN MENU."};

}  // namespace

const ResultsPanel& AstablePanel() { return kAstablePanel; }
const ResultsPanel& MonostablePanel() { return kMonostablePanel; }

std::vector<PanelText> PanelTexts(const ResultsPanel& panel, std::span<const Part> parts) {
  std::vector<PanelText> texts{{kTitleRow, kTitleColumn, std::string(panel.title)}};
  for (const Part& part : parts) {
    const auto place = std::find_if(panel.places.begin(), panel.places.end(),
                                    [&](const PanelPlace& p) { return p.part == part.part; });
    if (place == panel.places.end()) continue;
    texts.push_back({place->row, place->labelColumn, std::string(part.part)});
    texts.push_back({place->row, place->valueColumn, part.shown});
  }
  return texts;
}

namespace {

void PrintParts(Screen& s, const ResultsPanel& panel, std::span<const Part> parts) {
  SetForeground(s, kPanelColour);
  for (const PanelText& text : PanelTexts(panel, parts)) {
    MoveCursor(s, text.row, text.column);
    PutText(s, text.text);
  }
  MoveCursor(s, kPromptRow, kPromptColumn);
}

}  // namespace

void ShowResults(Screen& s, const ResultsPanel& panel, std::span<const Part> parts) {
  PrintParts(s, panel, parts);
  (void)ReadLine(s, panel.prompt);
}

void PrintResults(Screen& s, const ResultsPanel& panel, std::span<const Part> parts,
                  bool withPrompt) {
  PrintParts(s, panel, parts);
  if (withPrompt)
    for (const char ch : panel.prompt) WriteChar(s, static_cast<std::uint8_t>(ch));
}

void ShowAstableResults(Program& p) {
  if (ReturnToMenuSet(p.design)) return;
  ShowResults(p.screen, kAstablePanel, AstablePartsList(p.design));
}

void ShowMonostableResults(Program& p) {
  if (ReturnToMenuSet(p.design)) return;
  ShowResults(p.screen, kMonostablePanel, MonostablePartsList(p.design));
}

}  // namespace trilloben
