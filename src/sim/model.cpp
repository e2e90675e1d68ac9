#include "sim/model.h"

namespace trilloben {

std::string Timer555Subcircuit() {
  // The comparators are smooth (tanh) so the solver can follow them. The
  // latch holds through a hard step and the output and the discharge
  // transistor follow a hard-stepped copy of it: with anything smoother, the
  // discharge transistor and the threshold comparator settle into a linear
  // regulator that parks the capacitor just under two thirds of the supply
  // instead of switching. The RC stages keep every step out of the node
  // equations (the solver only sees slopes change) and give the latch a
  // response time, `tdelay`, about the 100 ns of the real part. Netlists
  // integrate with Gear's method: the trapezoidal rule rings on such fast
  // stages when it takes long steps.
  return R"(.subckt TIMER555 gnd trig out reset ctrl thres dis vcc params: tdelay=100n
* internal divider: pin 5 at two thirds of the supply, `low` at one third
Rdiv1 vcc ctrl 5k
Rdiv2 ctrl low 5k
Rdiv3 low gnd 5k
* trigger comparator sets, threshold comparator resets, pin 4 clears
Bset setd gnd V = 0.5*(1 + tanh((V(low,gnd) - V(trig,gnd))/0.002))
Brst rstd gnd V = 0.5*(1 + tanh((V(thres,gnd) - V(ctrl,gnd))/0.002))
* the comparators answer in about tdelay, so nanosecond spikes pass them by
Rset setd set 1k
Cset set gnd {tdelay/1000} IC=0
Rrst rstd rst 1k
Crst rst gnd {tdelay/1000} IC=0
Bclr clr gnd V = 0.5*(1 + tanh((0.7 - V(reset,gnd))/0.05))
* latch: next = not clear and (set or (not reset and held))
Blatch qd gnd V = (1 - V(clr,gnd))*(V(set,gnd) + (1 - V(set,gnd))*(1 - V(rst,gnd))*u(V(q,gnd) - 0.5))
Rq qd q 1k
Cq q gnd {tdelay/1000} IC=0
Bqs qsd gnd V = u(V(q,gnd) - 0.5)
Rqs qsd qs 1k
Cqs qs gnd {tdelay/10000} IC=0
* output stage: high is 1.7 V under the supply, 10 ohms out
Bout outi gnd V = V(qs,gnd)*max(V(vcc,gnd) - 1.7, 0)
Rout outi out 10
* discharge transistor: about 15 ohms to ground while the output is low
Bdis dis gnd I = (1 - V(qs,gnd))*V(dis,gnd)/15
.ends TIMER555
)";
}

std::string Diode1N4001Model() {
  return ".model D1N4001 D(IS=14.11n N=1.984 RS=33.89m IKF=94.81 XTI=3 EG=1.11 CJO=25.89p"
         " M=0.44 VJ=0.3245 FC=0.5 BV=50 IBV=10u TT=5.7u)\n";
}

}  // namespace trilloben
