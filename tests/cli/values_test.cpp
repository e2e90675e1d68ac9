// `trilloben values`: resistance forms, lists good and bad, files made and shown.
#include <gtest/gtest.h>

#include "cli/values.h"
#include "cli_run.h"

namespace trilloben {
namespace {

TEST(ParseResistance, PartsListForms) {
  struct Case {
    const char* text;
    double ohms;
  };
  for (const Case k : {Case{"470", 470}, Case{"470R", 470}, Case{"4R7", 4.7}, Case{"R47", 0.47},
                       Case{"4k7", 4700}, Case{"4K7", 4700}, Case{"10K", 10e3}, Case{"10k", 10e3},
                       Case{"2.2M", 2.2e6}, Case{"2M2", 2.2e6}, Case{"1.5k", 1500}, Case{"1G", 1e9},
                       Case{"  68k  ", 68e3}, Case{"330 ohms", 330}, Case{"1k ohm", 1000},
                       Case{"47\u03a9", 47}, Case{"0.1", 0.1}})
    EXPECT_DOUBLE_EQ(ParseResistance(k.text).value_or(-1), k.ohms) << k.text;
}

TEST(ParseResistance, AnythingElseIsNotAResistance) {
  for (const char* text : {"", "k", "4x7", "4k7k", "4.7k2", "1..2", "-10", "0", "0R", "10m",
                           "1e3", "ten", "4 7", "1,5k", "ohm"})
    EXPECT_FALSE(ParseResistance(text).has_value()) << text;
}

TEST(ResistanceCode, TheShortFormReadsBack) {
  struct Case {
    double ohms;
    const char* code;
  };
  for (const Case k : {Case{470, "470R"}, Case{4.7, "4R7"}, Case{4700, "4k7"}, Case{10e3, "10k"},
                       Case{2.2e6, "2M2"}, Case{1e6, "1M"}, Case{0.47, "0R47"}}) {
    EXPECT_EQ(ResistanceCode(k.ohms), k.code);
    EXPECT_DOUBLE_EQ(ParseResistance(k.code).value_or(-1), k.ohms) << k.code;
  }
}

TEST(ReadResistanceList, SortedEachOnceCommentsSkipped) {
  EXPECT_EQ(ReadResistanceList("# drawer 3\n10k\n\n4k7\r\n1k\n10000\n  # more\n2M2\n", "d.txt"),
            (std::vector<double>{1000, 4700, 10000, 2.2e6}));
}

TEST(ReadResistanceList, NamesTheLineOfABadValue) {
  try {
    ReadResistanceList("1k\n\n4x7\n", "drawer.txt");
    FAIL() << "no error";
  } catch (const ValueListError& e) {
    EXPECT_EQ(std::string(e.what()),
              "drawer.txt:3: \"4x7\" is not a resistance (write it as 470, 470R, 4k7, 10K, 2.2M or 2M2)");
  }
  EXPECT_THROW(ReadResistanceList("# nothing\n\n", "empty.txt"), ValueListError);
}

TEST(ValuesCommand, MakeThenShowThenDesignWithIt) {
  testing::TempDir dir;
  std::filesystem::copy(testing::kShippedDriveC, dir.path / "c",
                        std::filesystem::copy_options::recursive);
  {
    std::ofstream list(dir.path / "drawer.txt");
    list << "# what I have\n15k\n12k\n10k\n12K\n4k7\n";
  }
  const auto dat = dir.path / "c" / "quorvelt" / "5RESARY.DAT";
  const testing::CliRun made =
      testing::RunCli("values make " + (dir.path / "drawer.txt").string() + " " + dat.string());
  ASSERT_EQ(made.status, 0) << made.err;
  EXPECT_EQ(std::filesystem::file_size(dat), 4u * 8u);
  const testing::CliRun shown = testing::RunCli("values show " + dat.string());
  EXPECT_EQ(shown.status, 0);
  EXPECT_EQ(shown.out,
            "    1  4700           4k7\n"
            "    2  10000          10k\n"
            "    3  12000          12k\n"
            "    4  15000          15k\n");
  // 1000 Hz class 5: the resistor target 12960 is nearest 12000 among these.
  const testing::CliRun design = testing::RunCli("design astable --frequency 1000 --tolerance 5 "
                                                 "--format csv --drive-c " + (dir.path / "c").string());
  EXPECT_EQ(design.status, 0) << design.err;
  EXPECT_NE(design.out.find("\nR1,12000,ohm,12 k\u03a9\n"), std::string::npos) << design.out;
}

TEST(ValuesCommand, ABadListIsAnErrorAndWritesNothing) {
  testing::TempDir dir;
  {
    std::ofstream list(dir.path / "bad.txt");
    list << "10k\n4.7 k\n";
  }
  const auto out = dir.path / "OUT.DAT";
  const testing::CliRun run =
      testing::RunCli("values make " + (dir.path / "bad.txt").string() + " " + out.string());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("bad.txt:2: \"4.7 k\" is not a resistance"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(out));
  EXPECT_EQ(testing::RunCli("values make " + (dir.path / "missing.txt").string() + " " + out.string())
                .status,
            1);
  EXPECT_EQ(testing::RunCli("values show").status, 2);
  EXPECT_EQ(testing::RunCli("values frobnicate x").status, 2);
}

}  // namespace
}  // namespace trilloben
