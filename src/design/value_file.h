// The standard-value file format: headerless 8-byte records, each one
// little-endian IEEE double, a resistance in ohms, ascending. These plain
// functions are shared by the build's generator, the command-line tools and
// the tests; the program's own lookups read record by record (lookup.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace trilloben {

inline constexpr std::size_t kValueRecordBytes = 8;
using ValueRecord = std::array<std::uint8_t, kValueRecordBytes>;

ValueRecord EncodeValueRecord(double value);
// `bytes` may be shorter than a record: the missing bytes count as zero.
double DecodeValueRecord(std::span<const std::uint8_t> bytes);

// A value list that cannot be read or written; what() says why in one line.
struct ValueListError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The text form: numbers in ohms separated by blanks or line ends, `#` to the
// end of a line a comment. Throws ValueListError for anything that is not a
// positive finite number or not strictly ascending, naming its line.
std::vector<double> ParseValueList(std::string_view text);
// The text form of `values`, one a line, exact enough to read back the same doubles.
std::string FormatValueList(std::span<const double> values);

// Whole files. Both throw ValueListError when the file cannot be read or written.
std::vector<double> ReadValueFile(const std::filesystem::path& file);
void WriteValueFile(const std::filesystem::path& file, std::span<const double> values);

}  // namespace trilloben
