#include <algorithm>

#include "display/display.h"
#include "screen/console.h"
#include "screen/line_editor.h"

namespace trilloben {
namespace {

constexpr int kTitleRow = 1;
constexpr int kTitleColumn = 16;
constexpr int kPromptRow = 30;
constexpr int kPromptColumn = 20;

}  // namespace

std::vector<PanelText> PanelTexts(const ResultsPanel& panel, std::span<const Part> parts) {
  std::vector<PanelText> texts;
  texts.reserve(1 + 2 * parts.size());
  texts.push_back({kTitleRow, kTitleColumn, panel.title});
  for (const Part& part : parts) {
    const auto place = std::find_if(panel.places.begin(), panel.places.end(),
                                    [&](const PanelPlace& p) { return p.part == part.part; });
    if (place == panel.places.end()) continue;
    texts.push_back({place->row, place->labelColumn, part.part});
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

}  // namespace trilloben
