// The 555 model against the datasheet's own relations, on the datasheet's
// own circuits.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "circuits/datasheet_astable/reference.h"
#include "circuits/datasheet_monostable/reference.h"
#include "sim/simulate.h"

namespace trilloben {
namespace {

struct AstableCase {
  double ra, rb, c, supply;
};
void PrintTo(const AstableCase& k, std::ostream* os) {
  *os << "Ra " << k.ra << ", Rb " << k.rb << ", C " << k.c << ", " << k.supply << " V";
}

class DatasheetAstableTest : public ::testing::TestWithParam<AstableCase> {};

TEST_P(DatasheetAstableTest, RunsAtTheDatasheetFrequencyAndDuty) {
  const AstableCase k = GetParam();
  const auto m = SimulateDatasheetAstable({k.ra, k.rb, k.c, k.supply});
  ASSERT_TRUE(m.has_value());
  const double f = 1.44 / ((k.ra + 2 * k.rb) * k.c);
  const double duty = (k.ra + k.rb) / (k.ra + 2 * k.rb);
  EXPECT_NEAR(m->frequency / f, 1.0, 0.03);
  EXPECT_NEAR(m->duty / duty, 1.0, 0.03);
}

INSTANTIATE_TEST_SUITE_P(Cases, DatasheetAstableTest,
                         ::testing::Values(AstableCase{1e3, 10e3, 1e-7, 9},
                                           AstableCase{4.7e3, 47e3, 1e-8, 5},
                                           AstableCase{10e3, 4.7e3, 1e-6, 15}));

struct MonostableCase {
  double r, c, supply;
};
void PrintTo(const MonostableCase& k, std::ostream* os) {
  *os << "R " << k.r << ", C " << k.c << ", " << k.supply << " V";
}

class DatasheetMonostableTest : public ::testing::TestWithParam<MonostableCase> {};

TEST_P(DatasheetMonostableTest, GivesTheDatasheetPulse) {
  const MonostableCase k = GetParam();
  const auto pulse = SimulateDatasheetMonostable({k.r, k.c, k.supply});
  ASSERT_TRUE(pulse.has_value());
  EXPECT_NEAR(pulse->width / (1.1 * k.r * k.c), 1.0, 0.02);
}

INSTANTIATE_TEST_SUITE_P(Cases, DatasheetMonostableTest,
                         ::testing::Values(MonostableCase{10e3, 1e-7, 9},
                                           MonostableCase{100e3, 1e-6, 5},
                                           MonostableCase{4.7e3, 1e-8, 15}));

}  // namespace
}  // namespace trilloben
