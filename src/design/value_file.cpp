#include "design/value_file.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace trilloben {

ValueRecord EncodeValueRecord(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  ValueRecord record{};
  for (std::size_t i = 0; i < kValueRecordBytes; ++i)
    record[i] = static_cast<std::uint8_t>(bits >> (8 * i));
  return record;
}

double DecodeValueRecord(std::span<const std::uint8_t> bytes) {
  // A whole record copied in one step, then taken apart with constant bounds:
  // a record is read for every value a design looks up.
  ValueRecord record{};
  if (!bytes.empty()) std::memcpy(record.data(), bytes.data(), std::min(bytes.size(), kValueRecordBytes));
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < kValueRecordBytes; ++i) bits |= std::uint64_t{record[i]} << (8 * i);
  return std::bit_cast<double>(bits);
}

namespace {

bool IsBlank(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; }

std::string OnLine(int line, std::string_view what) {
  return "line " + std::to_string(line) + ": " + std::string(what);
}

}  // namespace

std::vector<double> ParseValueList(std::string_view text) {
  std::vector<double> values;
  int line = 1;
  std::size_t i = 0;
  while (i < text.size()) {
    const char ch = text[i];
    if (ch == '\n') {
      ++line;
      ++i;
    } else if (IsBlank(ch)) {
      ++i;
    } else if (ch == '#') {
      while (i < text.size() && text[i] != '\n') ++i;
    } else {
      std::size_t end = i;
      while (end < text.size() && !IsBlank(text[end]) && text[end] != '#') ++end;
      const std::string_view word = text.substr(i, end - i);
      double value = 0;
      const auto [last, error] = std::from_chars(word.data(), word.data() + word.size(), value);
      if (error != std::errc{} || last != word.data() + word.size())
        throw ValueListError(OnLine(line, "not a number: " + std::string(word)));
      if (!std::isfinite(value) || value <= 0)
        throw ValueListError(OnLine(line, "not a positive resistance: " + std::string(word)));
      if (!values.empty() && value <= values.back())
        throw ValueListError(OnLine(line, "not above the value before it: " + std::string(word)));
      values.push_back(value);
      i = end;
    }
  }
  return values;
}

std::string FormatValueList(std::span<const double> values) {
  std::string text;
  for (double value : values) {
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)error;  // 32 characters always hold the shortest form of a double
    text.append(buffer, end);
    text += '\n';
  }
  return text;
}

std::vector<double> ReadValueFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ValueListError("cannot open " + file.string());
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw ValueListError("cannot read " + file.string());
  std::vector<double> values;
  for (std::size_t at = 0; at < bytes.size(); at += kValueRecordBytes) {
    ValueRecord record{};
    for (std::size_t i = 0; i < kValueRecordBytes && at + i < bytes.size(); ++i)
      record[i] = static_cast<std::uint8_t>(bytes[at + i]);
    values.push_back(DecodeValueRecord(record));
  }
  return values;
}

void WriteValueFile(const std::filesystem::path& file, std::span<const double> values) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) throw ValueListError("cannot create " + file.string());
  for (double value : values) {
    const ValueRecord record = EncodeValueRecord(value);
    out.write(reinterpret_cast<const char*>(record.data()), kValueRecordBytes);
  }
  out.close();
  if (!out) throw ValueListError("cannot write " + file.string());
}

}  // namespace trilloben
