#include "cli/values.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <sys/stat.h>

#include "analysis/quantity.h"
#include "files/input_file.h"
#include "files/output_file.h"
#include "files/printable.h"

#include "host/error_line.h"
#include "cli/options.h"
#include "host/exit_status.h"

namespace trilloben {

namespace {

const char* const kValuesUsage =
    "Usage: trilloben values make LIST.txt OUT.DAT\n"
    "       trilloben values show FILE.DAT\n"
    "\n"
    "make  turns a text list of resistances, one a line, into a value file\n"
    "      (8-byte little-endian doubles, ascending, each value once) that\n"
    "      designs use through --drive-c DIR (DIR/quorvelt/5RESARY.DAT, say).\n"
    "      A line holds one value: 470, 470R, 4R7, 4k7, 10K, 2.2M, 2M2, 1G,\n"
    "      optionally followed by ohm or ohms. Blank lines and lines that\n"
    "      start with # are skipped.\n"
    "show  lists a value file: record number, ohms, short form.";

const char* const kMakeUsage =
    "Usage: trilloben values make LIST.txt OUT.DAT\n"
    "\n"
    "Turns a text list of resistances, one a line, into a value file (8-byte\n"
    "little-endian doubles, ascending, each value once) that designs use\n"
    "through --drive-c DIR (DIR/quorvelt/5RESARY.DAT, say). A line holds one\n"
    "value: 470, 470R, 4R7, 4k7, 10K, 2.2M, 2M2, 1G, optionally followed by ohm\n"
    "or ohms. Blank lines and lines that start with # are skipped.";

const char* const kShowUsage =
    "Usage: trilloben values show FILE.DAT\n"
    "\n"
    "Lists a value file: record number, ohms, short form.";

const char* const kValuesFooter =
    "Exit status: 0 done; 1 a list or file that cannot be used; 2 a usage error\n"
    "or a list or file larger than 4 MiB.";

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::string Shown(std::string_view name) { return PrintableText(name, 200); }

// The same regular file under two names (links and ".." resolved).
bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa {}, sb {};
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && S_ISREG(sa.st_mode) &&
         sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

std::string ValueFileBytes(const std::vector<double>& values) {
  std::string bytes;
  bytes.reserve(values.size() * kValueRecordBytes);
  for (double value : values) {
    const ValueRecord record = EncodeValueRecord(value);
    bytes.append(reinterpret_cast<const char*>(record.data()), record.size());
  }
  return bytes;
}

std::string Line(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Line(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

int Make(const std::string& listFile, const std::string& outFile, std::string& out) {
  const std::string text = ReadInputFile(listFile, "list " + listFile);
  const std::vector<double> values = ReadResistanceList(text, Shown(listFile));
  WriteOutputFile(outFile, ValueFileBytes(values));
  out += Line("%s: %zu values, %s to %s\n", Shown(outFile).c_str(), values.size(),
               ResistanceCode(values.front()).c_str(), ResistanceCode(values.back()).c_str());
  return 0;
}

int Show(const std::string& file, std::string& out, std::string& err) {
  const std::string bytes = ReadStoredInputFile(file, "value file " + file);
  if (bytes.size() % kValueRecordBytes != 0)
    err += ErrorLine("", "warning: " + Shown(file) + " ends in a short record (read with zero bytes)");
  std::vector<double> values;
  for (std::size_t at = 0; at < bytes.size(); at += kValueRecordBytes) {
    const std::size_t n = std::min(kValueRecordBytes, bytes.size() - at);
    values.push_back(DecodeValueRecord(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data() + at), n)));
  }
  for (std::size_t i = 0; i < values.size(); ++i)
    out += Line("%5zu  %-14.10g %s\n", i + 1, values[i], ResistanceCode(values[i]).c_str());
  if (!std::is_sorted(values.begin(), values.end()))
    err += ErrorLine("", "warning: " + Shown(file) + " is not in ascending order; the lookups expect it");
  return 0;
}

}  // namespace

std::optional<double> ParseResistance(std::string_view text) { return ParseListResistance(Trim(text)); }

std::string ResistanceCode(double ohms) {
  struct Letter {
    double factor;
    char letter;
  };
  Letter unit{1, 'R'};
  for (const Letter u : {Letter{1e9, 'G'}, Letter{1e6, 'M'}, Letter{1e3, 'k'}})
    if (ohms >= u.factor) {
      unit = u;
      break;
    }
  char number[32];
  std::snprintf(number, sizeof number, "%.10g", ohms / unit.factor);
  std::string text = number;
  if (text.find_first_of("eE") != std::string::npos) return text;
  const std::size_t point = text.find('.');
  if (point == std::string::npos) return text + unit.letter;
  text[point] = unit.letter;
  return text;
}

std::vector<double> ReadResistanceList(std::string_view text, std::string_view name) {
  std::vector<double> values;
  std::size_t lineNumber = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++lineNumber;
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() == '#') continue;
    const auto value = ParseResistance(trimmed);
    if (!value) {
      std::string shown(trimmed.substr(0, 60));
      for (char& c : shown)
        if (static_cast<unsigned char>(c) < 32) c = '?';
      throw ValueListError(std::string(name) + ":" + std::to_string(lineNumber) + ": \"" + shown +
                           "\" is not a resistance (write it as 470, 470R, 4k7, 10K, 2.2M or 2M2)");
    }
    values.push_back(*value);
  }
  if (values.empty()) throw ValueListError(std::string(name) + ": the list holds no values");
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  return values;
}

int RunValuesCommand(const std::vector<std::string>& args, std::string& out, std::string& err) {
  const auto usage = [&err](const std::string& what) {
    err += UsageLine("values", what);
    return kExitUsage;
  };
  const auto fail = [&err](const std::exception& e, int status) {
    err += ErrorLine("", FailureReason(e));
    return status;
  };
  const auto app = MakeCommandLine("trilloben values", kValuesUsage, kValuesFooter);
  std::string list, made, shown;
  CLI::App* make = AddSubcommandLine(*app, "make", kMakeUsage, kValuesFooter);
  make->add_option("LIST.txt", list, "the list of resistances");
  make->add_option("OUT.DAT", made, "the value file to write");
  CLI::App* show = AddSubcommandLine(*app, "show", kShowUsage, kValuesFooter);
  show->add_option("FILE.DAT", shown, "the value file to list");
  std::vector<std::string> extras;
  try {
    if (const auto help = ParseCommandLine(*app, {args.begin() + 1, args.end()}, &extras)) {
      out += *help;
      return 0;
    }
  } catch (const UsageError& e) {
    return usage(e.what);
  }
  const bool making = make->parsed(), showing = show->parsed();
  if (!making && !showing)
    return usage(extras.empty() ? "make or show?" : "unknown values command " + Shown(extras.front()));
  if (!extras.empty()) return usage("unexpected argument " + Shown(extras.front()));
  try {
    if (making) {
      if (make->count("OUT.DAT") == 0) return usage("make needs LIST.txt and OUT.DAT");
      if (SameFile(list, made)) return usage("OUT.DAT would overwrite the list");
      return Make(list, made, out);
    }
    if (show->count("FILE.DAT") == 0) return usage("show needs one FILE.DAT");
    return Show(shown, out, err);
  } catch (const InputError& e) {
    return fail(e, e.tooLarge ? kExitUsage : kExitFailed);
  } catch (const std::exception& e) {  // ValueListError, OutputError, and memory running out
    return fail(e, kExitFailed);
  }
}

}  // namespace trilloben
