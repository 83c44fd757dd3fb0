/*
 * Composes the SQL of the client and supplier lists and describes the window that runs them. Both
 * kinds share one statement shape, with a Side record supplying the table and column names. The
 * window starts from the partner accounts one and gains a locality field, whose lookup is narrowed
 * by the other filters. On a run, its plan gathers field texts and chosen codes into a ListFilter,
 * and listStatement turns that into a statement with bound values.
 */
#include "reports/partnerdirectory/directory.h"

#include "platform/ado/ado.h"
#include "reports/frame/controller.h"
#include "reports/frame/lookupquery.h"
#include "reports/partneraccounts/descriptor.h"
#include "reports/partneraccounts/lookups.h"

namespace partnerdirectory {

namespace {

// These names are spliced into the SQL as they stand, so one with blanks carries its own brackets,
// and none may come from user input.
struct Side {
  QString table, code, name, type, category, limit, delivery;
  bool inactiveInWords;
};
// Filled by position, in the order of Side's fields. The limit is Credit here and Debit for
// suppliers, yet both leave the query as Max.
const Side kClients{"Magazine", "Magazin", "[Denumire Magazin]", "[Tip Client]", "[Categorie Client]", "Credit",
                    "[Adresa Livrare]", true};
const Side kSuppliers{"Furnizori", "Furnizor", "[Denumire Furnizor]", "[Tip Furnizor]", "[Categorie Furnizor]", "Debit",
                      "[Adresa Incarcare]", false};

// A column's text, or `instead` when it is empty or missing.
QString orElse(const QString& column, const QString& instead) {
  // The column is inserted twice, and COALESCE lets null take the same branch as empty text. The
  // replacement goes between single quotes unescaped, so it must not contain one.
  return QStringLiteral("CASE WHEN COALESCE(%1, '') = '' THEN '%2' ELSE %1 END").arg(column, instead);
}

// Joining a null with + gives null in SQL Server, so each column passes through orElse first. With
// only [Aut Cafea] = 'A1' the text starts "Cafea: A1 Tigari: Nu are".
QString authorisations() {
  return "'Cafea: ' + " + orElse("[Aut Cafea]", " Nu are ") + " + ' Tigari:' + " + orElse("[Aut Tigari]", " Nu are ") +
         " + ' Alcool ' + " + orElse("[Aut Alcool]", " Nu are ");
}

QString address(const Side& s) {
  const QString town = orElse("Oras", " Neprecizat ");
  const QString sector = QStringLiteral("CASE WHEN COALESCE(Sector, '') = '' THEN '' ELSE ' Sector: ' + Sector END");
  const QString county = orElse("Judet", " Neprecizat ");
  const QString rest = " + ' Adresa facturare: ' + " + orElse("[Adresa Facturare]", " Neprecizata ") +
                       " + ' Adresa Livrare: ' + " + orElse(s.delivery, " Neprecizata ");
  // With town, sector and county all empty, one short text replaces the three; otherwise each gap
  // is filled separately. Town Cluj alone gives "Adresa: Oras: Cluj Judet:  Neprecizat ". Both
  // branches end with the two addresses in rest, which therefore begins with its own plus sign.
  return "CASE WHEN COALESCE(Oras, '') = '' AND COALESCE(Sector, '') = '' AND COALESCE(Judet, '') = '' THEN "
         "' Adresa: Neprecizata '" + rest + " ELSE 'Adresa: Oras: ' + " + town + " + " + sector + " + ' Judet: ' + " + county +
         rest + " END";
}

// Looser than the exact comparison in listStatement: a kind without "Client" counts as a supplier
// kind.
bool clientKind(const QString& kind) { return kind.contains(QLatin1String("Client")); }

}  // namespace

frame::Statement listStatement(const QString& reportKind, const ListFilter& filter) {
  frame::Statement st;
  const bool client = reportKind == QLatin1String("Lista Clienti");
  if (!client && reportKind != QLatin1String("Liste furnizori")) return st;
  const Side& s = client ? kClients : kSuppliers;
  // The ten markers are replaced in a single pass, so %10 is the table, not %1 followed by a zero,
  // and inserted text is not searched for markers again.
  QString sql = QStringLiteral(
                    "SELECT %1 AS %2, %3 AS Denumire, [Din Data] AS DinData, [Nr de imatriculare in RC] AS RC, "
                    "[Cod Fiscal] AS CUI, %4 AS Autorizatii, [Persoana Contact] AS PersContact, Telefon AS Telefon, "
                    "Fax AS Fax, %5 AS Adresa, %6 AS Tip, %7 AS Categorie, Discount AS Discount, %8 AS Max, "
                    "[Termen De Plata] AS DataPlata, Lp AS Lp, DenumireBanca AS DenumireBanca, [Cont Bancar] AS ContB, "
                    "Agent AS Agent, %9 AS Inactiv, Observatii AS Observatii, LPS AS LPS FROM %10")
                    .arg(s.code, client ? "Cod" : "cod", s.name, authorisations(), address(s), s.type, s.category, s.limit,
                         s.inactiveInWords ? "CASE WHEN Inactiv = 0 THEN 'Nu' ELSE 'Da' END" : "CAST(Inactiv AS int)",
                         s.table);
  // Each value is bound as its condition is appended, which keeps the parameters in the order of
  // the conditions. Empty filters add nothing; with none set there is no WHERE at all.
  QStringList where;
  if (!filter.type.isEmpty()) where << s.type + " = " + st.bind(filter.type);
  if (!filter.category.isEmpty()) where << s.category + " = " + st.bind(filter.category);
  if (!filter.agentCode.isEmpty()) {
    bool ok = false;
    // " 12 " becomes 12, while "A7" or a number too large for int leaves ok false and ends in the
    // error.
    const int agent = filter.agentCode.trimmed().toInt(&ok);
    if (!ok) throw ado::Error(3001, QStringLiteral("Codul agentului nu este un numar."));
    where << QStringLiteral("Agent = ") + st.bind(agent);
  }
  if (!filter.partnerCode.isEmpty()) where << s.code + " = " + st.bind(filter.partnerCode);
  if (!filter.town.isEmpty()) where << QStringLiteral("Oras = ") + st.bind(filter.town);
  // A town chosen in the grid is the town of that county, not every town of its name.
  if (!filter.town.isEmpty() && !filter.county.isEmpty()) where << QStringLiteral("Judet = ") + st.bind(filter.county);
  if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
  st.text = sql + QStringLiteral(" ORDER BY ") + s.name;
  return st;
}

// GROUP BY yields one row per county and town, however many partners share it. The partner narrows
// by name here, unlike in listStatement, which compares the code.
frame::Statement localityLookup(const frame::LookupContext& ctx) {
  const Side& s = clientKind(ctx.reportKind) ? kClients : kSuppliers;
  frame::LookupQuery q{ctx};
  q.narrow(QStringLiteral("txtGrupaProdus"), s.type);
  q.narrow(QStringLiteral("txtSubGrupaProdus"), s.category);
  partneraccounts::agentCondition(q);
  q.narrow(QStringLiteral("txtCodProdus"), s.name);
  q.typed(QStringLiteral("txtLocalitate"), QStringLiteral("Oras"), frame::MatchRule::Wildcard);
  return q.done(QStringLiteral("SELECT Judet, Oras"), s.table, QStringLiteral("GROUP BY Judet, Oras ORDER BY Judet, Oras"));
}

namespace {

frame::WindowDescriptor make() {
  frame::WindowDescriptor d;
  // Must come first: the lines below alter and extend what it puts into d, such as the partner
  // field's next stop.
  partneraccounts::partnerWindow(d, QStringLiteral("Lista Clienti"), QStringLiteral("Liste furnizori"));
  d.designCaption = QStringLiteral("Rapoarte Terti - Lista Clienti");
  d.options.supplierKindContains = QStringLiteral("furnizori");
  for (frame::LookupField& f : d.lookups)
    if (f.name == QLatin1String("txtCodProdus")) f.next = {QStringLiteral("txtLocalitate")};
  //   name, listKey, caption, supplierCaption, column, code slot, dependents, resetsCombo, marks,
  //   emptied after a choice, focus after a choice, next, previous, statement
  d.lookups << frame::LookupField{"txtLocalitate", "Localitatea", "Clienti", "Furnizori", 2, {}, {}, {}, true, {}, "Raport",
                                  {"Raport"}, {"txtCodProdus", "txtCodAgent"}, localityLookup};
  // The key must equal the lookup field's name. Column 1 of the grid is Judet, kept as
  // ChosenCounty for the plan; column 2, Oras, goes into the field.
  d.lookupOptions.insert(QStringLiteral("txtLocalitate"), {{}, {1700, 4700}, {{1, QStringLiteral("ChosenCounty")}}});
  using frame::Act;
  using frame::KeyRule;
  using frame::When;
  namespace key = frame::key;
  using partneraccounts::buttonKeys;
  d.keys << KeyRule{"DeLaData", {key::Tab, key::Enter}, When::Always, Act::Focus, {"LaData"}}
         << KeyRule{"LaData", {key::Tab, key::Enter}, When::Always, Act::Focus, {"txtGrupaProdus"}};
  d.keys << buttonKeys("Raport", {"cmbVizual"}, {"txtLocalitate"}, {"txtLocalitate"})
         << buttonKeys("cmbVizual", {"cmdExit"}, {"Raport"}, {"txtLocalitate"})
         << buttonKeys("cmdExit", {}, {"cmbVizual"}, {"txtLocalitate"});
  d.dates = {{.from = "DeLaData", .to = "LaData", .upperBound = true, .fromYearStart = true}};
  d.plan = [](frame::FrameController& fc) -> std::optional<frame::RunPlan> {
    frame::Controls& c = fc.controls();
    // Filled in ListFilter's field order. Agent and partner come from their chosen codes because
    // their fields show names; type, category and town are taken from the text itself.
    const ListFilter f{c.text("txtGrupaProdus"), c.text("txtSubGrupaProdus"), fc.chosen("AgentCode"),
                       fc.chosen("PartnerCode"),  c.text("txtLocalitate"),    fc.chosen("ChosenCounty")};
    frame::RunPlan plan;
    plan.statement = listStatement(fc.reportKind(), f);
    // listStatement leaves the text empty for an unknown kind, and returning no plan stops the
    // run. A bad agent code leaves earlier, by exception.
    if (plan.statement.text.isEmpty()) return std::nullopt;
    plan.reportObject = QStringLiteral("CRLIstaTerti");
    // Both lists use the same report object; only the supplier list sends its own title and
    // labels.
    if (fc.reportKind() == QLatin1String("Liste furnizori"))
      plan.texts = {{"Titlu", "Lista Furnizori"}, {"TipTert", "Tip Furnizor"}, {"CategorieTert", "Categorie Furnizor"}};
    return plan;
  };
  return d;
}

}  // namespace

// Built on the first call and kept until the program ends, so callers may hold the reference.
const frame::WindowDescriptor& windowDescriptor() {
  static const frame::WindowDescriptor d = make();
  return d;
}

}  // namespace partnerdirectory
