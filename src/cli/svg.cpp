#include "cli/svg.h"

#include <array>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <sstream>
#include <vector>

#include "screen/cp437.h"
#include "screen/graphics.h"

namespace trilloben {

namespace {

std::string Colour(int index) {
  const Rgb c = kPalette[static_cast<std::size_t>(index & 15)];
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
  return text;
}

// Pixel (x, y) covers x .. x + 1; a one-pixel line runs through the centres.
std::string Centre(int v) { return std::to_string(v) + ".5"; }

using Segment = PenSegment;

std::vector<Segment> StrokeSegments(const SchematicStep& step) {
  PenTrace trace = PenPath(step.x, step.y, step.commands);
  if (!trace.stop.empty()) throw std::runtime_error("the schematic could not be drawn");
  return std::move(trace.segments);
}

// The interior of the smallest box that holds the fill's seed: the region a
// flood fill bounded by that box's outline paints.
std::optional<Segment> FillRegion(const Schematic& drawing, const SchematicStep& fill) {
  std::optional<Segment> best;
  const auto consider = [&](const SchematicStep& step) {
    if (step.kind != StepKind::Box) return;
    const int x1 = std::min(step.x, step.x2), x2 = std::max(step.x, step.x2);
    const int y1 = std::min(step.y, step.y2), y2 = std::max(step.y, step.y2);
    if (fill.x <= x1 || fill.x >= x2 || fill.y <= y1 || fill.y >= y2) return;
    if (!best || (x2 - x1) * (y2 - y1) < (best->x2 - best->x1) * (best->y2 - best->y1))
      best = Segment{x1, y1, x2, y2};
  };
  for (const SchematicStep& step : drawing.frame) consider(step);
  for (const SchematicStep& step : drawing.circuit) consider(step);
  return best;
}

std::string XmlText(const std::string& utf8) {
  std::string out;
  for (const char c : utf8) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
  return out;
}

void Steps(std::ostringstream& fills, std::ostringstream& strokes, const Schematic& drawing,
           std::span<const SchematicStep> steps) {
  const std::string white = Colour(kBrightWhite);
  for (const SchematicStep& step : steps) {
    switch (step.kind) {
      case StepKind::Box: {
        const int x1 = std::min(step.x, step.x2), y1 = std::min(step.y, step.y2);
        strokes << "<rect x=\"" << Centre(x1) << "\" y=\"" << Centre(y1)
                << "\" width=\"" << std::abs(step.x2 - step.x) << "\" height=\""
                << std::abs(step.y2 - step.y) << "\"/>\n";
        break;
      }
      case StepKind::Fill:
        if (const auto r = FillRegion(drawing, step))
          fills << "<rect x=\"" << r->x1 + 1 << "\" y=\"" << r->y1 + 1
                << "\" width=\"" << r->x2 - r->x1 - 1 << "\" height=\"" << r->y2 - r->y1 - 1
                << "\" fill=\"" << Colour(step.x2) << "\"/>\n";
        break;
      case StepKind::Stroke:
        for (const Segment& s : StrokeSegments(step))
          strokes << "<line x1=\"" << Centre(s.x1) << "\" y1=\"" << Centre(s.y1) << "\" x2=\""
                  << Centre(s.x2) << "\" y2=\"" << Centre(s.y2) << "\"/>\n";
        break;
      case StepKind::Circle:
        strokes << "<circle cx=\"" << Centre(step.x) << "\" cy=\"" << Centre(step.y)
                << "\" r=\"" << step.radius << "\"/>\n";
        break;
    }
  }
}

// The cells of the graphics screen's text grid the texts print into, as
// the console places them: a text that does not fit in the rest of its row
// starts on the next, and a full row goes on below.
struct TextGrid {
  std::array<TextShadowCell, kGraphicsRows * kColumns> cells{};

  void Print(int row, int column, std::string_view text, int fg) {
    if (text.size() > static_cast<std::size_t>(81 - column) && column != 1) ++row, column = 1;
    for (const char ch : text) {
      if (column > kColumns) ++row, column = 1;
      if (row > kGraphicsRows) return;
      At(row, column++) = {static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(fg)};
    }
  }
  TextShadowCell& At(int row, int column) {
    return cells[static_cast<std::size_t>((row - 1) * kColumns + (column - 1))];
  }
  const TextShadowCell& At(int row, int column) const {
    return cells[static_cast<std::size_t>((row - 1) * kColumns + (column - 1))];
  }
};

TextGrid Printed(const Schematic& drawing, const ResultsPanel& panel, std::span<const Part> parts) {
  TextGrid grid;
  for (const SchematicLabel& label : drawing.labels)
    grid.Print(label.row, label.column, label.text, kSchematicColour);
  for (const PanelText& text : PanelTexts(panel, parts))
    grid.Print(text.row, text.column, text.text, kPanelColour);
  return grid;
}

// Runs of printed cells on one row of the text grid, each in one colour.
void Texts(std::ostringstream& out, const TextGrid& grid) {
  for (int row = 1; row <= kGraphicsRows; ++row) {
    int column = 1;
    while (column <= kColumns) {
      const TextShadowCell& first = grid.At(row, column);
      const bool printed = first.fg != 0 || first.ch != ' ';
      if (!printed) {
        ++column;
        continue;
      }
      int end = column;
      std::string cp437;
      while (end <= kColumns) {
        const TextShadowCell& cell = grid.At(row, end);
        if (cell.fg != first.fg || (cell.fg == 0 && cell.ch == ' ')) break;
        cp437 += static_cast<char>(cell.ch);
        ++end;
      }
      const int x = (column - 1) * kCellWidth, y = (row - 1) * kCellHeight;
      out << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << (end - column) * kCellWidth
          << "\" height=\"" << kCellHeight << "\" fill=\"#000000\"/>\n";
      out << "<text x=\"" << x << "\" y=\"" << y + 12 << "\" textLength=\""
          << (end - column) * kCellWidth << "\" fill=\"" << Colour(first.fg) << "\">"
          << XmlText(Cp437ToUtf8(cp437)) << "</text>\n";
      column = end;
    }
  }
}

}  // namespace

std::string SchematicSvg(const Schematic& drawing, const ResultsPanel& panel,
                         std::span<const Part> parts) {
  std::ostringstream fills, strokes, texts;
  Steps(fills, strokes, drawing, drawing.frame);
  Steps(fills, strokes, drawing, drawing.circuit);
  Texts(texts, Printed(drawing, panel, parts));
  std::ostringstream svg;
  svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kScreenWidth << "\" height=\""
      << kScreenHeight << "\" viewBox=\"0 0 " << kScreenWidth << " " << kScreenHeight << "\">\n"
      << "<rect width=\"" << kScreenWidth << "\" height=\"" << kScreenHeight
      << "\" fill=\"#000000\"/>\n"
      << "<g id=\"fills\">\n" << fills.str() << "</g>\n"
      << "<g id=\"strokes\" stroke=\"" << Colour(kBrightWhite)
      << "\" stroke-width=\"1\" fill=\"none\">\n" << strokes.str() << "</g>\n"
      // stroke="none" spelled out: ImageMagick's renderer otherwise draws the glyphs hollow.
      << "<g id=\"texts\" xml:space=\"preserve\" font-family=\"monospace\" font-size=\"14\" stroke=\"none\">\n"
      << texts.str() << "</g>\n"
      << "</svg>\n";
  return svg.str();
}

}  // namespace trilloben
