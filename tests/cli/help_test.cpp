// `--help` on every command and subcommand: the usage on stdout, status 0,
// and every option it names documented in the man page.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "circuits/circuits.h"
#include "cli_run.h"

namespace trilloben::testing {
namespace {

// The man page's text with roff's escaped hyphens made plain.
std::string ManPage() {
  std::string text = ReadText(TRILLOBEN_MAN_PAGE);
  for (std::size_t at; (at = text.find("\\-")) != std::string::npos;) text.erase(at, 1);
  return text;
}

// Every "--name" in the text.
std::set<std::string> OptionsNamed(const std::string& help) {
  std::set<std::string> options;
  const auto partOfName = [](char c) { return std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) || c == '-'; };
  for (std::size_t at = help.find("--"); at != std::string::npos; at = help.find("--", at + 2)) {
    std::size_t end = at + 2;
    while (end < help.size() && partOfName(help[end])) ++end;
    if (end > at + 2) options.insert(help.substr(at, end - at));
    at = end - 2;
  }
  return options;
}

class Help : public ::testing::TestWithParam<const char*> {};

TEST_P(Help, UsageOnStdoutStatusZeroAndEveryOptionInTheManPage) {
  const std::string man = ManPage();
  ASSERT_FALSE(man.empty());
  for (const char* flag : {" --help", " -h"}) {
    const std::string command = GetParam() + std::string(flag);
    const CliRun run = RunCli(command);
    EXPECT_EQ(run.status, 0) << command << ": " << run.err;
    EXPECT_EQ(run.err, "") << command;
    EXPECT_TRUE(run.out.starts_with("Usage: trilloben")) << command << ":\n" << run.out;
    for (const std::string& option : OptionsNamed(run.out))
      EXPECT_NE(man.find(option), std::string::npos) << option << " (from " << command << ") is not in the man page";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, Help,
                         ::testing::Values("", "design", "design astable", "design monostable", "analyse",
                                           "analyse astable", "analyse monostable", "values",
                                           "values make", "values show",
                                           // asked for in the middle of a command line
                                           "design astable --frequency 1000", "values make a.txt"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                           std::string name = "trilloben";
                           if (*param.param != '\0') name += std::string(" ") + param.param;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

TEST(Help, ASubcommandsHelpIsItsOwn) {
  const CliRun make = RunCli("values make --help"), show = RunCli("values show --help");
  EXPECT_NE(make.out.find("values make LIST.txt OUT.DAT"), std::string::npos) << make.out;
  EXPECT_EQ(make.out.find("values show"), std::string::npos) << make.out;
  EXPECT_NE(show.out.find("values show FILE.DAT"), std::string::npos) << show.out;
  EXPECT_EQ(show.out.find("values make"), std::string::npos) << show.out;
}

// The circuits' summaries and worked examples fit a terminal: every line of
// their paragraphs within 80 columns, and no word of a summary lost to the
// wrapping.
TEST(Help, CircuitSummariesWrapAt80Columns) {
  const auto columns = [](const std::string& line) {
    std::size_t n = 0;
    for (const unsigned char c : line) n += (c & 0xC0) != 0x80;  // UTF-8 lead bytes: one column each
    return n;
  };
  const auto prose = [&](const std::string& help) {
    // the paragraphs before the option table; the usage line names options and may run on
    const std::size_t from = help.find("\n\n") + 2;
    return help.substr(from, help.find("Options:") - from);
  };
  const auto joined = [](const std::string& text) {
    std::istringstream words(text);
    std::string out;
    for (std::string word; words >> word;) out += (out.empty() ? "" : " ") + word;
    return out;
  };
  const std::string all = RunCli("design --help").out;
  std::vector<std::string> helps{all};
  for (const CircuitKind& kind : Circuits()) {
    if (kind.summary.empty()) continue;
    const std::string own = RunCli("design " + std::string(kind.name) + " --help").out;
    helps.push_back(own);
    EXPECT_NE(joined(all).find(joined(std::string(kind.name) + ": " + std::string(kind.summary))),
              std::string::npos) << kind.name;
    EXPECT_NE(joined(own).find(joined(std::string(kind.exampleGives))), std::string::npos) << kind.name;
  }
  for (const std::string& help : helps) {
    std::istringstream lines(prose(help));
    for (std::string line; std::getline(lines, line);) EXPECT_LE(columns(line), 80u) << line;
  }
}

}  // namespace
}  // namespace trilloben::testing
