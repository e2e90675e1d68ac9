#include <cctype>
#include <cstdio>
#include <sstream>

#include "report/format.h"
#include "text/notation.h"
#include "circuits/circuits.h"
#include "text/plain.h"

namespace trilloben {
namespace {

// "kHz", "µF,", "%)": a unit in the tool's notation, with what follows it.
bool IsUnitWord(std::string word) {
  while (!word.empty() && std::string_view(",.;:)").find(word.back()) != std::string_view::npos)
    word.pop_back();
  for (const std::string_view prefix : {"G", "M", "k", "m", "\u00b5", "n", "p", ""}) {
    if (!word.starts_with(prefix)) continue;
    const std::string_view unit = std::string_view(word).substr(prefix.size());
    for (const std::string_view u : {"\u03a9", "F", "Hz", "s", "V", "A", "W", "%"})
      if (unit == u) return true;
  }
  return false;
}

}  // namespace

std::string Percent(double fraction) { return PercentText(fraction, 3); }

bool PotShown(const Study& r) { return r.hasPot && HasPot(*r.kind); }

std::string SettingOf(const Study& r, double pot) { return r.hasPot ? SettingLabel(*r.kind, pot) : ""; }

std::string PotJson(const Study& r, double pot) { return r.hasPot ? Plain(pot) : "null"; }

std::string Ratio(double ratio) {
  char text[16];
  std::snprintf(text, sizeof text, "%.2f", ratio);
  return text;
}

std::string SignedPercent(double fraction) {
  char text[24];
  std::snprintf(text, sizeof text, "%+.2f %%", fraction * 100);
  return text;
}

std::string WithUnit(double value, std::string_view unit) { return FigureText(value, unit); }

std::string JsonNumber(bool present, double value) { return present ? Plain(value) : "null"; }

std::string Json(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char esc[8];
          std::snprintf(esc, sizeof esc, "\\u%04x", c);
          out += esc;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

std::string Csv(std::string_view text) {
  if (text.find_first_of(",\"\n") == std::string_view::npos) return std::string(text);
  std::string out = "\"";
  for (const char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

// A finding as a bullet, wrapped to fit 80 columns.
std::string Wrapped(const std::string& text) {
  constexpr std::size_t kWidth = 78;
  std::string out = "-", line;
  std::istringstream split(text);
  std::vector<std::string> words;
  for (std::string word; split >> word;) {
    // A figure keeps its unit on its line: "20 kHz", never "20" and "kHz".
    if (!words.empty() && std::isdigit(static_cast<unsigned char>(words.back().back())) &&
        IsUnitWord(word))
      words.back() += " " + word;
    else
      words.push_back(word);
  }
  for (const std::string& word : words) {
    if (!line.empty() && DisplayWidth(line) + 1 + DisplayWidth(word) > kWidth - 2) {
      out += " " + line + "\n ";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  return out + " " + line + "\n";
}

std::vector<Figure> Intermediates(const Study& r) {
  if (r.analysed || r.kind->calculate == nullptr) return {};
  const auto ohms = [](const std::string& name, const std::string& key, float value) {
    return Figure{name, key, Plain(value), "ohm", FigureText(StoredDecimal(value), "ohm")};
  };
  std::vector<Figure> q{ohms("timing resistance", "timing_resistance", r.timingResistance)};
  for (const DesignTarget& t : r.kind->targets)
    q.push_back(ohms(std::string(t.name), std::string(t.key), r.design.*t.field));
  q.push_back({"tolerance class", "tolerance_class", Plain(r.design.toleranceClass), "%",
               Plain(r.design.toleranceClass) + " %"});
  q.push_back({"resistor file", "resistor_file", r.resistorFile, "", r.resistorFile});
  q.push_back({"potentiometer file", "potentiometer_file", r.potentiometerFile, "", r.potentiometerFile});
  return q;
}

}  // namespace trilloben
