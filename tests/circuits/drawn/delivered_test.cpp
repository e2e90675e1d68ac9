// Both drawn circuits' delivered values: sane figures, or a plain no, for
// any parts.
#include <gtest/gtest.h>

#include <cmath>

#include "circuits/astable/delivered.h"
#include "circuits/monostable/delivered.h"

namespace trilloben {
namespace {

TEST(Delivered, EveryCombinationGivesSaneFiguresOrSaysItCannot) {
  // Across nine decades of parts, supplies past every timer's range and
  // settings beyond the track: a figure is finite and positive, a duty lies
  // strictly between 0 and 1, or the function says the circuit does not work.
  const double ohms[] = {1, 470, 10e3, 1e6, 1e9}, farads[] = {1e-12, 1e-9, 1e-6, 1e-2};
  const double supplies[] = {0.5, 9, 40}, pots[] = {-1, 0, 0.5, 1, 7, NAN};
  int working = 0;
  for (const TimerData& timer : Timers())
    for (const DiodeData& diode : Diodes())
      for (const double r1 : ohms)
        for (const double r2 : ohms)
          for (const double r3 : {0.0, 100.0, 1e5})
            for (const double c : farads)
              for (const double vs : supplies)
                for (const double pot : pots) {
                  const AstableParts a{r1, r2, r3, c, vs, timer.family, diode.kind};
                  const AstableDelivery d = DeliveredAstable(a, pot);
                  if (d.oscillates) {
                    ++working;
                    ASSERT_TRUE(std::isfinite(d.frequency) && d.frequency > 0) << r1 << " " << r2 << " " << c;
                    ASSERT_TRUE(d.duty > 0 && d.duty < 1) << r1 << " " << r2 << " " << c;
                  }
                  const double knock = DiodeKnockTime(a, pot);
                  ASSERT_TRUE(std::isfinite(knock) && knock >= 0);
                  const MonostableDelivery m = DeliveredMonostable({r1, r3, c, vs, r2, c, timer.family}, pot);
                  if (m.normal) {
                    ASSERT_TRUE(std::isfinite(m.pulse) && m.pulse > 0);
                  }
                }
  EXPECT_GT(working, 1000);
  EXPECT_FALSE(DeliveredAstable({NAN, 1e3, 0, 1e-7}, 0.5).oscillates);
  EXPECT_FALSE(DeliveredMonostable({1e3, 0, -1e-7, 9}, 0.5).normal);
}

}  // namespace
}  // namespace trilloben
