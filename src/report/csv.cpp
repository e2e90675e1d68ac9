#include "report/format.h"
#include "text/plain.h"

namespace trilloben {

void WriteCsv(std::ostream& out, const Study& r, const std::optional<Simulation>& sim) {
  out << "name,value,unit,text\n";
  const auto part = [&](const std::string& prefix, const PanelLine& p) {
    out << prefix << Csv(p.part) << "," << (p.value ? Shortest(*p.value) : "") << ","
        << (p.value ? p.unit : "") << "," << Csv(p.text) << "\n";
  };
  for (const PanelLine& p : r.parts.lines) part("", p);
  out << "timer,,," << Timer(r.parts.timer).name << "\n";
  if (!r.kind->words.diodeAcross.empty()) out << "diode,,," << Diode(r.parts.diode).name << "\n";
  for (const Figure& q : Intermediates(r))
    out << Csv(q.name) << "," << Csv(q.value) << "," << q.unit << "," << Csv(q.text) << "\n";
  if (r.fit) {
    out << "fitted,true,,\n";
    out << "fit aimed setting," << Plain(r.fit->aimPot) << ",,\n";
    out << "fit error," << Plain(r.fit->error) << ",," << SignedPercent(r.fit->error) << "\n";
    for (const PanelLine& p : r.faithfulParts) part("faithful ", p);
    for (std::size_t i = 0; i < r.fit->alternatives.size(); ++i) {
      const FitAlternative& a = r.fit->alternatives[i];
      const std::string n = "alternative " + std::to_string(i + 1);
      for (const PanelLine& p : a.parts)
        if (p.value) part(n + " ", p);
      out << n << " error," << Plain(a.error) << ",,\n";
    }
  }
  const std::string what(r.kind->figure.word), unit(r.kind->figure.unit);
  const Delivered& d = r.delivered;
  for (const DeliveredRun& run : d.runs) {
    const std::string at = r.hasPot ? " at pot " + Plain(run.pot) : " as built";
    out << "delivered " << what << at << "," << (run.works ? Plain(run.value) : "") << ","
        << unit << ",\n";
    if (d.asked)
      out << "delivered ratio to asked" << at << "," << (run.works ? Plain(run.value / *d.asked) : "")
          << ",,\n";
    if (r.kind->figure.duty)
      out << "delivered duty" << at << "," << (run.works ? Plain(run.duty) : "") << ",,\n";
  }
  WriteSpreadCsv(out, r);
  for (const Warning& w : r.warnings)
    out << "warning," << WarningCodeName(w.code) << ",," << Csv(w.text) << "\n";
  if (!sim) return;
  for (const SimulationRow& row : sim->rows) {
    const std::string at = r.hasPot ? " at pot " + Plain(row.pot) : " as built";
    out << "simulated " << what << at << "," << (row.worked ? Plain(row.measured) : "") << ","
        << unit << "," << Csv(row.error) << "\n";
    if (sim->asked > 0)
      out << "ratio to asked" << at << "," << (row.worked ? Plain(row.measured / sim->asked) : "")
          << ",,\n";
    if (r.kind->figure.duty)
      out << "duty" << at << "," << (row.worked ? Plain(row.duty) : "") << ",,\n";
  }
  if (sim->held)
    out << "simulated pulse with the trigger held " << Plain(sim->held->width) << " s,"
        << (sim->held->worked ? Plain(sim->held->pulse) : "") << ",s," << Csv(sim->held->error) << "\n";
  if (sim->monteCarlo) WriteMonteCarloCsv(out, r, *sim->monteCarlo);
}

}  // namespace trilloben
