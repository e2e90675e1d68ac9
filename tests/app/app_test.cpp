#include <gtest/gtest.h>

#include "test_support.h"

namespace trilloben {
namespace {

using testing::ExpectedScreen;
using testing::RunKeys;

TEST(Driver, SelectionThreeEndsWithABlueScreen) {
  auto run = RunKeys("\n3\n");
  EXPECT_TRUE(run->outcome.ended);
  EXPECT_EQ(run->outcome.status, 0);
  testing::ExpectScreen(run->screen(), ExpectedScreen(15, 1));
}

}  // namespace
}  // namespace trilloben
