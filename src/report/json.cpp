#include "fit/fit.h"
#include "circuits/circuits.h"
#include "report/format.h"
#include "text/plain.h"

namespace trilloben {
namespace {

void WriteJsonParts(std::ostream& out, const std::vector<PanelLine>& parts) {
  out << "[\n";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const PanelLine& p = parts[i];
    out << "    {\"part\": " << Json(p.part) << ", \"value\": "
        << (p.value ? Shortest(*p.value) : "null")
        << ", \"unit\": " << (p.value ? Json(p.unit) : "null") << ", \"text\": " << Json(p.text)
        << ", \"shown\": " << Json(p.shown) << "}" << (i + 1 < parts.size() ? "," : "") << "\n";
  }
  out << "  ]";
}

void WriteJsonDelivered(std::ostream& out, const Study& r, const Delivered& d) {
  out << "{\"method\": \"analytic\", \"supply\": " << Plain(d.supply)
      << ", \"asked\": " << JsonNumber(d.asked.has_value(), d.asked.value_or(0)) << ", \"runs\": [\n";
  for (std::size_t i = 0; i < d.runs.size(); ++i) {
    const DeliveredRun& run = d.runs[i];
    out << "    {\"pot\": " << JsonNumber(PotShown(r), run.pot) << ", " << Json(r.kind->figure.word) << ": "
        << JsonNumber(run.works, run.value) << ", \"unit\": " << Json(r.kind->figure.unit)
        << ", \"ratio\": " << JsonNumber(run.works && d.asked, d.asked ? run.value / *d.asked : 0);
    if (r.kind->figure.duty) out << ", \"duty\": " << JsonNumber(run.works, run.duty);
    out << ", \"status\": " << (run.works ? "\"clean\"" : "\"unstable\"") << "}"
        << (i + 1 < d.runs.size() ? "," : "") << "\n";
  }
  out << "  ]}";
}

void WriteJsonFit(std::ostream& out, const Study& r) {
  const FitReport& f = *r.fit;
  out << "{\"asked\": " << Plain(f.asked) << ", \"duty\": " << JsonNumber(f.duty.has_value(), f.duty.value_or(0))
      << ", \"aim_pot\": " << PotJson(r, f.aimPot) << ", \"error\": " << Plain(f.error)
      << ", \"rule\": " << Json(f.rule)
      << ", \"meets_goal\": " << (f.meetsGoal ? "true" : "false")
      << ", \"covers_spread\": " << (f.coversSpread ? "true" : "false")
      << ", \"guarantee\": " << JsonNumber(f.guarantee.has_value(), f.guarantee.value_or(0))
      << ", \"timer_change\": ";
  if (const std::optional<TimerChange>& c = f.timerChange)
    out << "{\"from\": " << Json(Timer(c->from).name) << ", \"to\": " << Json(Timer(c->to).name)
        << ", \"leakage_from\": " << JsonNumber(c->fromRatio.has_value(), c->fromRatio.value_or(0))
        << ", \"leakage_to\": " << Plain(c->toRatio) << "}";
  else out << "null";
  out << ", \"alternatives\": [";
  for (std::size_t i = 0; i < f.alternatives.size(); ++i) {
    const FitAlternative& a = f.alternatives[i];
    out << (i == 0 ? "\n  " : ",\n  ") << "{\"parts\": ";
    WriteJsonParts(out, a.parts);
    out << ",\n  \"delivered\": ";
    WriteJsonDelivered(out, r, a.delivered);
    out << ",\n  \"error\": " << Plain(a.error) << "}";
  }
  out << (f.alternatives.empty() ? "]}" : "\n  ]}");
}

void WriteJsonSimulation(std::ostream& out, const Study& r, const Simulation& sim) {
  const std::string unit(r.kind->figure.unit);
  const std::string what(r.kind->figure.word);
  out << "{\n    \"supply\": " << Plain(sim.supply)
      << ",\n    \"asked\": " << JsonNumber(sim.asked > 0, sim.asked)
      << ",\n    \"runs\": [\n";
  for (std::size_t i = 0; i < sim.rows.size(); ++i) {
    const SimulationRow& row = sim.rows[i];
    out << "      {\"pot\": " << JsonNumber(PotShown(r), row.pot) << ", " << Json(what) << ": "
        << JsonNumber(row.worked, row.measured) << ", \"unit\": " << Json(unit)
        << ", \"ratio\": " << JsonNumber(row.worked && sim.asked > 0, row.measured / sim.asked);
    if (r.kind->figure.duty) out << ", \"duty\": " << JsonNumber(row.worked, row.duty);
    out << ", \"glitches\": " << JsonNumber(row.error.empty(), row.glitches)
        << ", \"error\": " << (row.error.empty() ? "null" : Json(row.error)) << "}"
        << (i + 1 < sim.rows.size() ? "," : "") << "\n";
  }
  out << "    ],\n";
  if (sim.held) {
    const HeldTrigger& held = *sim.held;
    out << "    \"held_trigger\": {\"width\": " << Plain(held.width)
        << ", \"pulse\": " << JsonNumber(held.worked, held.pulse) << ", \"unit\": \"s\", \"error\": "
        << (held.error.empty() ? "null" : Json(held.error)) << "},\n";
  }
  if (sim.monteCarlo) {
    out << "    \"monte_carlo\": ";
    WriteMonteCarloJson(out, r, *sim.monteCarlo);
    out << ",\n";
  }
  out << "    \"findings\": [\n";
  const std::vector<std::string> findings = Findings(r, sim);
  for (std::size_t i = 0; i < findings.size(); ++i)
    out << "      " << Json(findings[i]) << (i + 1 < findings.size() ? "," : "") << "\n";
  out << "    ]\n  }";
}

std::string JsonOptional(const std::optional<double>& v) { return v ? Plain(*v) : "null"; }

void WriteJsonBom(std::ostream& out, const std::vector<BomRow>& rows) {
  out << "[";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const BomRow& b = rows[i];
    std::string refs;
    for (const std::string& ref : b.references) refs += (refs.empty() ? "" : ", ") + Json(ref);
    out << (i == 0 ? "\n" : ",\n") << "    {\"references\": [" << refs << "], \"quantity\": " << b.quantity
        << ", \"value\": " << JsonOptional(b.value) << ", \"unit\": " << (b.value ? Json(b.unit) : "null")
        << ", \"text\": " << Json(b.text) << ", \"tolerance\": " << JsonOptional(b.tolerance)
        << ", \"rating\": "
        << (b.powerW     ? "{\"power_w\": " + Plain(*b.powerW) + "}"
            : b.voltageV ? "{\"voltage_v\": " + Plain(*b.voltageV) + "}"
                         : std::string("null"))
        << ", \"type\": " << Json(b.type) << ", \"description\": " << Json(b.description)
        << ", \"part_number\": " << (b.partNumber ? Json(*b.partNumber) : "null") << "}";
  }
  out << (rows.empty() ? "]" : "\n  ]");
}

}  // namespace

void WriteJson(std::ostream& out, const Study& r, const std::optional<Simulation>& sim) {
  out << "{\n  \"schema\": 3,\n  \"circuit\": " << Json(r.kind->name) << ",\n  \"title\": "
      << Json(r.title) << ",\n  \"fitted\": " << (r.fit ? "true" : "false") << ",\n  \"parts\": ";
  WriteJsonParts(out, r.parts.lines);
  out << ",\n  \"faithful_parts\": ";
  if (r.fit && !r.fit->ownDesign) WriteJsonParts(out, r.faithfulParts);
  else out << "null";
  out << ",\n  \"bom\": ";
  WriteJsonBom(out, BomOf(r));
  out << ",\n  \"design\": ";
  const std::vector<Figure> q = Intermediates(r);
  if (q.empty()) out << "null";
  else out << "{\n";
  for (std::size_t i = 0; i < q.size(); ++i)
    out << "    " << Json(q[i].key) << ": "
        << (q[i].unit.empty() ? Json(q[i].value) : q[i].value) << (i + 1 < q.size() ? "," : "")
        << "\n";
  out << (q.empty() ? "" : "  }") << ",\n  \"delivered\": ";
  WriteJsonDelivered(out, r, r.delivered);
  out << ",\n  \"spread\": ";
  WriteSpreadJson(out, r);
  out << ",\n  \"warnings\": [";
  for (std::size_t i = 0; i < r.warnings.size(); ++i)
    out << (i == 0 ? "\n" : ",\n") << "    {\"code\": " << Json(WarningCodeName(r.warnings[i].code))
        << ", \"text\": " << Json(r.warnings[i].text) << "}";
  out << (r.warnings.empty() ? "]" : "\n  ]") << ",\n  \"simulation\": ";
  if (sim) WriteJsonSimulation(out, r, *sim);
  else out << "null";
  out << ",\n  \"fit\": ";
  if (r.fit) WriteJsonFit(out, r);
  else out << "null";
  out << ",\n  \"timer\": " << Json(Timer(r.parts.timer).name)
      << ",\n  \"diode\": " << Json(Diode(r.parts.diode).name) << "\n}\n";
}

}  // namespace trilloben
