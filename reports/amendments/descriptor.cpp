#include "reports/amendments/descriptor.h"

#include "platform/ado/ado.h"
#include "reports/amendments/query.h"
#include "reports/frame/controller.h"
#include "reports/frame/currencies.h"
#include "reports/frame/lookupquery.h"
#include "reports/frame/productfilters.h"
#include "reports/frame/stockfilters.h"
#include "reports/frame/texts.h"

namespace amendments {
namespace {

using frame::Act;
using frame::KeyRule;
using frame::When;
namespace key = frame::key;

const QString kClients = QStringLiteral("Corectii Clienti");

QList<KeyRule> keys() {
  QList<KeyRule> k = frame::saleskeys::head();
  k << KeyRule{"Ladata", {key::Tab, key::Enter}, When::Always, Act::Focus, {"txtCodBanca"}};
  k << KeyRule{"cmbValuta", {key::Enter}, When::Always, Act::Focus, {"cmbSelectie"}};
  k << frame::stockkeys::list("cmbSelectie", {"Raport"}, {"cmbValuta"}, false);
  k << frame::saleskeys::buttons({"cmbSelectie"});
  return k;
}

// The currencies of the rate table after the fixed entries, and the correction types after an empty
// entry; without any correction type there is nothing to report: the window says so and closes.
void fillLists(frame::FrameController& fc) {
  frame::Controls& c = fc.controls();
  c.clearList(QStringLiteral("cmbValuta"));
  for (const QString& entry : currencyEntries(frame::readCurrencies(fc.services())))
    c.addItem(QStringLiteral("cmbValuta"), entry);
  c.setListIndex(QStringLiteral("cmbValuta"), 0);

  const QString types = QStringLiteral("cmbSelectie");
  c.clearList(types);
  c.addItem(types, QString());
  const ado::RecordsetPtr rs = fc.services().openRecordset(
      {QStringLiteral("SELECT Descriere FROM TipCorectie GROUP BY Descriere"), {}});
  QStringList descriptions;
  for (long r = 0; r < rs->rowCount(); ++r) descriptions << rs->valueAt(r, 0).toString();
  rs->Close();
  if (descriptions.isEmpty()) {
    fc.services().message(QStringLiteral("Nu aveti creat nici un tip de corectii!"), frame::icon::Information, 0,
                          frame::text::Attention);
    fc.services().closeForm();
    return;
  }
  for (const QString& d : descriptions) c.addItem(types, d);
  c.setListIndex(types, 0);
}

frame::WindowDescriptor make() {
  frame::WindowDescriptor d;
  //   name, listKey, caption, supplierCaption, column, code slot, dependents, resetsCombo, marks,
  //   emptied after a choice, focus after a choice, next, previous, statement
  d.lookups = {{"txtCodBanca", "Conturi Terti", "Conturi Terti", {}, 1, {}, {}, {}, true, {}, "cmbValuta", {"cmbValuta"},
                {"Ladata"}, accountLookup}};
  d.combos = {
      {"cmbTipRaport", [](const QString& kind) { return criteria(kind); }, true, false, {}, {}},
      {"cmbSortare", [](const QString&) { return QStringList{"Numar document", "Data document"}; }, true, false, {}, {}},
      {"cmbValuta", nullptr, true, false, {}, {}},
      {"cmbSelectie", nullptr, true, false, {}, {}},
  };
  d.checks = {{"chkTotale", {}, frame::handlers::totalsEnablesSort("chkTotale", "cmbSortare", {})}};
  d.keys = keys();
  d.dates = {{"Deladata", "Ladata", true, false, false, {}, true}};
  d.options.withoutDepots = true;
  d.options.companyIsName = true;  // the company comes as a name the window does not use
  // A correction whose rate is 0 cannot be shown in its currency: the window says so and gives the
  // filters back instead of staying disabled.
  d.options.zeroRateMessage = frame::text::ZeroRate;
  d.onLoad = [](frame::FrameController& fc) {
    fc.controls().setCaption(frame::ctl::Form, fc.reportKind());
    fillLists(fc);
  };
  d.plan = [](frame::FrameController& fc) -> std::optional<frame::RunPlan> { return runPlan(readFilters(fc)); };
  return d;
}

}  // namespace

frame::Statement accountLookup(const frame::LookupContext& ctx) {
  const bool clients = ctx.reportKind == kClients;
  const QString categories = clients ? QStringLiteral("[Categorie Client]") : QStringLiteral("[Categorie Furnizor]");
  const QString partners = clients ? QStringLiteral("Magazine") : QStringLiteral("Furnizori");
  frame::LookupQuery q{ctx};
  q.typed(QStringLiteral("txtCodBanca"), QStringLiteral("zConta_Plan.Cont"), frame::MatchRule::Wildcard);
  return q.done(QStringLiteral("SELECT zConta_Plan.Cont AS Cont, zConta_Plan.[Titlu Cont] AS Descriere"),
                QStringLiteral("zConta_Plan WITH (nolock) INNER JOIN (SELECT DISTINCT %1.Cont FROM %1 WITH (nolock)"
                               " INNER JOIN %2 WITH (nolock) ON %2.%1 = %1.%1) AS Conturi ON zConta_Plan.Cont = Conturi.Cont")
                    .arg(categories, partners),
                QStringLiteral("ORDER BY zConta_Plan.Cont"));
}

const frame::WindowDescriptor& windowDescriptor() {
  static const frame::WindowDescriptor d = make();
  return d;
}

}  // namespace amendments
