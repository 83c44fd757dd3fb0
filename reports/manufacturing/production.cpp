#include "reports/manufacturing/production.h"

#include "reports/frame/controller.h"
#include "reports/frame/dates.h"
#include "reports/frame/lookupquery.h"
#include "reports/frame/texts.h"
#include "reports/frame/ledgerargs.h"

namespace manufacturing {

namespace {

using frame::Act;
using frame::KeyRule;
using frame::LookupField;
using frame::When;
namespace key = frame::key;

const QString kType = QStringLiteral("txtTipProdus"), kGroup = QStringLiteral("txtGrupaProdus"),
              kSubgroup = QStringLiteral("txtSubGrupaProdus"), kProduct = QStringLiteral("txtCodProdus"),
              kFrom = QStringLiteral("Deladata"), kTo = QStringLiteral("Ladata"), kProductSlot = QStringLiteral("ChosenProductCode");

// The depot list's text may hold 150 characters.
constexpr int kDepotTextLimit = 150;

struct Criterion {
  QString text, order, heading;  // heading: "/" between lines
};

const QList<Criterion>& criteriaTable() {
  static const QString byName = QStringLiteral("Sort,Tip,Cod");
  static const QList<Criterion> t = {
      {"Tipuri de produse", byName, "Tipul de/Produse"},
      {"Grupe de produse", byName, "Grupa de/Produse"},
      {"Subgrupe de produse", byName, "Subgrupa de/Produse"},
      {"Produse", byName, "Denumire/Produse"},
      {"Depozite", "Sort,Tip,convert(bigint,substring(cod,1,charindex(' ',cod,1)-1))", "Denumire/Depozit"},
      {"Zi", "Sort,Tip,convert(smalldatetime,Cod,103)", "Ziua"},
      {"Comenzi de productie", "Sort,Tip,convert(bigint,substring(cod,11,charindex(',',cod,12)-12))", "Comenzi de/Productie"},
  };
  return t;
}

const QString kProductJoins = QStringLiteral(
    "GrupeProdus INNER JOIN (TipuriProduse INNER JOIN (Subgrupeprodus INNER JOIN CoduriProdus ON "
    "Subgrupeprodus.[Subgrupa Produs] = CoduriProdus.[Subgrupa Produs]) ON TipuriProduse.[Tip Produs] = "
    "CoduriProdus.[Tip Produs]) ON GrupeProdus.[Grupa Produs] = Subgrupeprodus.[Grupa Produs]");

// Finished products only while no type is chosen; that type once one is.
void typeCondition(frame::LookupQuery& q) {
  if (q.ctx.text(kType).isEmpty()) q.where << QStringLiteral("TipuriProduse.Fel = 3");
  else q.narrow(kType, QStringLiteral("TipuriProduse.[Tip Produs]"));
}

}  // namespace

QStringList criteria() {
  QStringList l;
  for (const Criterion& c : criteriaTable()) l << c.text;
  return l;
}

QString depotArgument(const QStringList& ticked) {
  if (ticked.isEmpty()) return QStringLiteral("%");
  QString s = QStringLiteral(",");
  for (const QString& item : ticked) s += item.section(QStringLiteral(" - "), 0, 0).trimmed() + u',';
  return s;
}

QString criterionHeading(const QString& criterion) {
  for (const Criterion& c : criteriaTable())
    if (c.text == criterion) return QString(c.heading).replace(u'/', QStringLiteral("\r\n"));
  return {};
}

frame::Statement reportStatement(const Filters& f) {
  frame::Statement st;
  auto orAll = [](const QString& s) { return s.isEmpty() ? QStringLiteral("%") : s; };
  const QList<Criterion>& t = criteriaTable();
  const int criterion = f.criterion >= 0 && f.criterion < t.size() ? f.criterion : 0;
  st.text = QStringLiteral("SELECT * FROM ProductieS(") + st.bind(f.from) + u',' + st.bind(f.to) + u',' +
            st.bind(orAll(f.type)) + u',' + st.bind(orAll(f.group)) + u',' + st.bind(orAll(f.subgroup)) + u',' +
            st.bind(orAll(f.productCode)) + u',' + st.bind(orAll(f.depots)) + u',' + st.bind(criterion) +
            QStringLiteral(") ORDER BY ") + t[criterion].order;
  return st;
}

frame::Statement typeLookup(const frame::LookupContext& ctx) {
  frame::LookupQuery q{ctx};
  q.where << QStringLiteral("Fel = 3");
  q.typed(kType, QStringLiteral("[Tip Produs]"), frame::MatchRule::Prefix);
  return q.done(QStringLiteral("SELECT [Tip Produs], 'Produse Finite' AS Categorie"), QStringLiteral("TipuriProduse"),
                QStringLiteral("ORDER BY [Tip Produs]"));
}

frame::Statement groupLookup(const frame::LookupContext& ctx) {
  frame::LookupQuery q{ctx};
  q.typed(kGroup, QStringLiteral("GrupeProdus.[Grupa Produs]"), frame::MatchRule::Prefix);
  typeCondition(q);
  return q.done(QStringLiteral("SELECT Grupeprodus.[Grupa Produs], Grupeprodus.Descriere"), kProductJoins,
                QStringLiteral("GROUP BY Grupeprodus.[Grupa Produs], Grupeprodus.Descriere ORDER BY GrupeProdus.[Grupa Produs]"));
}

frame::Statement subgroupLookup(const frame::LookupContext& ctx) {
  frame::LookupQuery q{ctx};
  q.narrow(kGroup, QStringLiteral("GrupeProdus.[Grupa Produs]"));
  typeCondition(q);
  q.typed(kSubgroup, QStringLiteral("Subgrupeprodus.[Subgrupa Produs]"), frame::MatchRule::Wildcard);
  return q.done(QStringLiteral("SELECT SubGrupeprodus.[SubGrupa Produs], SubGrupeprodus.Descriere"), kProductJoins,
                QStringLiteral("GROUP BY Subgrupeprodus.[Subgrupa Produs], Subgrupeprodus.Descriere "
                               "ORDER BY Subgrupeprodus.[Subgrupa Produs]"));
}

frame::Statement productLookup(const frame::LookupContext& ctx) {
  frame::LookupQuery q{ctx};
  q.narrow(kGroup, QStringLiteral("GrupeProdus.[Grupa Produs]"));
  q.narrow(kSubgroup, QStringLiteral("Subgrupeprodus.[Subgrupa Produs]"));
  typeCondition(q);
  q.typed(kProduct, QStringLiteral("CoduriProdus.[Denumire Produs]"), frame::MatchRule::Wildcard);
  return q.done(QStringLiteral("SELECT CoduriProdus.[Cod Produs], CoduriProdus.[Denumire Produs]"), kProductJoins,
                QStringLiteral("GROUP BY CoduriProdus.[Cod Produs], CoduriProdus.[Denumire Produs] "
                               "ORDER BY CoduriProdus.[Cod Produs]"));
}

namespace {

QList<LookupField> lookups() {
  //   name, listKey, caption, supplierCaption, column, code slot, dependents, resetsCombo, marks,
  //   emptied after a choice, focus after a choice, next, previous, statement
  return {
      {kType, "Tip Produs", "Tipuri Produse", {}, 1, {}, {kGroup, kSubgroup, kProduct}, {}, true, {}, kGroup, {kGroup},
       {kTo}, typeLookup},
      {kGroup, "Grupa Produs", "Grupa Produs", {}, 1, {}, {kSubgroup, kProduct}, {}, true, {kSubgroup, kProduct},
       kSubgroup, {kSubgroup}, {kType}, groupLookup},
      {kSubgroup, "Subgrupa Produs", "Subgrupa Produs", {}, 1, {}, {kProduct}, {}, true, {kProduct}, kProduct,
       {kProduct}, {kGroup}, subgroupLookup},
      {kProduct, "Coduri Produse", "Coduri Produse", {}, 2, kProductSlot, {}, {}, true, {}, frame::ctl::Depots,
       {frame::ctl::Depots}, {kSubgroup}, productLookup},
  };
}

QList<KeyRule> keys() {
  const QList<int> fwd = {key::Tab, key::Enter, key::Right};
  const QList<int> press = {key::Enter, key::Space};
  auto buttonRules = [&](const QString& c, const QStringList& forward, const QStringList& backward) {
    return QList<KeyRule>{{c, {key::Tab, key::Right, key::Down}, When::Always, forward.isEmpty() ? Act::Consume : Act::Focus, forward},
                          {c, {key::Left, key::Up}, When::Always, Act::Focus, backward},
                          {c, press, When::Always, Act::Press, {}},
                          {c, {}, When::Always, Act::Consume, {}}};
  };
  const QString depots = frame::ctl::Depots;
  QList<KeyRule> k;
  k << KeyRule{frame::ctl::Criterion, fwd, When::Always, Act::Focus, {kFrom}}
    << KeyRule{frame::ctl::Criterion, {key::Up}, When::AtFirst, Act::Consume, {}}
    << KeyRule{frame::ctl::Criterion, {key::Down}, When::AtLast, Act::Consume, {}}
    << KeyRule{frame::ctl::Criterion, {key::Left}, When::Always, Act::Consume, {}};
  k << KeyRule{kFrom, {key::Tab, key::Enter}, When::Always, Act::Focus, {kTo}}
    << KeyRule{kTo, {key::Tab, key::Enter}, When::Always, Act::Focus, {kType}};
  k << KeyRule{depots, fwd, When::Always, Act::Focus, {frame::ctl::Run}}
    << KeyRule{depots, {key::Down}, When::AtLast, Act::Focus, {frame::ctl::Run}}
    << KeyRule{depots, {key::Left}, When::Always, Act::Focus, {kProduct}}
    << KeyRule{depots, {key::Up}, When::AtFirst, Act::Focus, {kProduct}}
    << KeyRule{depots, {key::Up}, When::NotAtFirst, Act::EntryUp, {}}
    << KeyRule{depots, {key::Down}, When::NotAtLast, Act::EntryDown, {}}
    << KeyRule{depots, {key::Delete}, When::Always, Act::FirstEntry, {}}
    << KeyRule{depots, {key::Space}, When::Always, Act::ToggleTick, {}};
  k << buttonRules(frame::ctl::Run, {frame::ctl::ShowViewer}, {depots})
    << buttonRules(frame::ctl::ShowViewer, {frame::ctl::Exit}, {frame::ctl::Run})
    << buttonRules(frame::ctl::Exit, {}, {frame::ctl::ShowViewer})
    << buttonRules(frame::ctl::BackToFilters, {frame::ctl::PrinterSetup}, {frame::ctl::PrinterSetup});
  return k;
}

QStringList tickedDepots(frame::Controls& c) {
  QStringList ticked;
  for (int i = 0; i < c.listCount(frame::ctl::Depots); ++i)
    if (c.ticked(frame::ctl::Depots, i)) ticked << c.listItem(frame::ctl::Depots, i);
  return ticked;
}

frame::WindowDescriptor make() {
  frame::WindowDescriptor d;
  d.designCaption = QStringLiteral("Raport Productie Realizata");
  d.kindCaptions = {{QString(), QStringLiteral("Raport Productie Realizata"), {}}};
  d.lookups = lookups();
  d.lookupOptions.insert(kType, {{}, {2000, 4400}, {}});
  for (const QString& f : {kGroup, kSubgroup, kProduct}) d.lookupOptions.insert(f, {{}, {1700, 4700}, {}});
  d.combos = {{frame::ctl::Criterion, [](const QString&) { return criteria(); }, true, false, {}, {}}};
  d.keys = keys();
  d.editedCheck = {{kType, "Tip Produs"}, {kGroup, "Grupa Produs"}, {kSubgroup, "Subgrupa Produs"}, {kProduct, "Cod Produs"}};
  d.staleChoices = {{kProduct, kProductSlot}};
  d.dates = {{kFrom, kTo, true}};
  d.preCheck = [](frame::FrameController& fc) {
    if (depotArgument(tickedDepots(fc.controls())).size() <= kDepotTextLimit) return true;
    fc.services().message(frame::ledger::kTooManyJournals, frame::icon::Information, 0, QStringLiteral("Atentie!"));
    fc.controls().setFocus(frame::ctl::Depots);
    return false;
  };
  d.plan = [](frame::FrameController& fc) -> std::optional<frame::RunPlan> {
    frame::Controls& c = fc.controls();
    Filters f;
    f.from = c.date(kFrom);
    f.to = c.date(kTo);
    f.type = c.text(kType);
    f.group = c.text(kGroup);
    f.subgroup = c.text(kSubgroup);
    f.productCode = c.text(kProduct).isEmpty() ? QString() : fc.chosen(kProductSlot);
    f.depots = depotArgument(tickedDepots(c));
    f.criterion = qMax(0, c.listIndex(frame::ctl::Criterion));
    frame::RunPlan plan;
    plan.statement = reportStatement(f);
    plan.reportObject = QStringLiteral("CRRaportVanzari");
    const QString heading = criterionHeading(c.text(frame::ctl::Criterion));
    if (!heading.isEmpty()) plan.texts << qMakePair(QStringLiteral("Text2"), heading);
    plan.texts << qMakePair(QStringLiteral("Perioada"), QStringLiteral("= ") + frame::reportDate(f.from) +
                                                            QStringLiteral(" - ") + frame::reportDate(f.to) +
                                                            QStringLiteral(" ="));
    return plan;
  };
  return d;
}

}  // namespace

const frame::WindowDescriptor& windowDescriptor() {
  static const frame::WindowDescriptor d = make();
  return d;
}

}  // namespace manufacturing
