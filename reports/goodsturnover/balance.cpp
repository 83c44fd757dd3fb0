/*
 * Turns the choices of a stock balance window into a report run and watches the printed rows for
 * figures that don't add up. The filters are read once into BalanceArgs, which supplies the
 * statement's values, the selection line and the grouping. While the report formats its details,
 * rows that fail the check are coloured red and raise a flag kept on the controller. balancePlan
 * clears that flag and warnBrokenRows reads it, so the warning has to be asked for after the rows
 * have been formatted.
 */
#include "reports/goodsturnover/balance.h"

#include "platform/report/report.h"
#include "reports/frame/controller.h"
#include "reports/frame/dates.h"
#include "reports/frame/ledgerwindow.h"
#include "reports/frame/productlookups.h"
#include "reports/frame/texts.h"

#include <cmath>

namespace goodsturnover {
namespace {

const QString kBroken = QStringLiteral("Eroare");  // set by a broken row since the last warning
const QString kDetails = QStringLiteral("Section10");
// The order is the one checkRow reads by position: opening stock, in, out, closing stock. The
// value columns below must keep the same order.
const QStringList kQuantities = {QStringLiteral("SICant"), QStringLiteral("IntrariCant"), QStringLiteral("IesiriCant"),
                                 QStringLiteral("SFCant")};
const QStringList kValues = {QStringLiteral("SIVal"), QStringLiteral("IntrariVal"), QStringLiteral("IesiriVal"),
                             QStringLiteral("SFVal")};

}  // namespace

// Label 2 is left out, so position and kind part ways: entry 1 is kind 0, entry 2 kind 1, entry 3
// kind 3. readBalance therefore finds the kind by its label.
const QStringList& kindEntries() {
  static const QStringList entries = {QString(), frame::productKindLabels().at(0), frame::productKindLabels().at(1),
                                      frame::productKindLabels().at(3), frame::productKindLabels().at(4)};
  return entries;
}

// An entry's position is itself the argument sent as grouping, with 0 for none, so moving or
// inserting an entry changes what the server is asked for.
const QStringList& groupingEntries() {
  static const QStringList entries = {QString(), QStringLiteral("Cont stoc"), QStringLiteral("Categorie produs"),
                                      QStringLiteral("Tip produs"), QStringLiteral("Grupa produs"),
                                      QStringLiteral("Subgrupa produs")};
  return entries;
}

// Bound by position to the ten question marks in balanceStatement; a new argument must be added in
// both places and in the same order.
QVariantList BalanceArgs::values() const {
  return {month, producer, kind, type, group, subgroup, product, depot, transfers, grouping};
}

BalanceArgs readBalance(frame::FrameController& fc) {
  frame::Controls& c = fc.controls();
  // A field's text, or "%" when it is empty; the producer and the product go by their chosen codes.
  auto orAll = [&c](const QString& field, const QString& value) {
    return c.text(field).isEmpty() ? QStringLiteral("%") : value;
  };
  auto textOrAll = [&](const QString& field) { return orAll(field, c.text(field)); };
  BalanceArgs a;
  // List positions start at 0 and months at 1.
  a.month = c.listIndex(QStringLiteral("cmbLuna")) + 1;
  a.producer = orAll(QStringLiteral("txtProducator"), fc.chosen(QStringLiteral("ChosenProducerCode")));
  a.kind = c.listIndex(QStringLiteral("cmbCategorie")) > 0
               ? int(frame::productKindLabels().indexOf(c.text(QStringLiteral("cmbCategorie"))))
               : -1;
  a.type = textOrAll(QStringLiteral("txtTipProdus"));
  a.group = textOrAll(QStringLiteral("txtGrupaProdus"));
  a.subgroup = textOrAll(QStringLiteral("txtSubGrupaProdus"));
  a.product = orAll(QStringLiteral("txtCodProdus"), fc.chosen(QStringLiteral("ChosenProductCode")));
  // The depot's number is its entry's text up to the first " - " (a custody depot's "C: " comes after).
  bool ok = false;
  // "12 - Custodie" gives 12. A text that doesn't begin with a number leaves ok false, and the
  // depot then becomes -1, as it does for entry 0.
  const int depot = c.text(frame::ctl::Depots).section(QStringLiteral(" - "), 0, 0).trimmed().toInt(&ok);
  a.depot = c.listIndex(frame::ctl::Depots) > 0 && ok ? depot : -1;
  a.transfers = c.value(QStringLiteral("chkTransf")) == 1 ? 1 : 0;
  // A list with nothing selected reports -1, which is raised to 0, no grouping.
  a.grouping = qMax(0, c.listIndex(frame::ctl::Criterion));
  return a;
}

QString balanceSelection(frame::Controls& c, const BalanceArgs& a) {
  QStringList parts{a.depot == -1 ? QStringLiteral("Toate depozitele")
                                  : QStringLiteral("Depozitul ") + c.text(frame::ctl::Depots).trimmed()};
  // Kind 0 is a real category, so the test is >= 0; only -1 means none was chosen.
  if (a.kind >= 0) parts << QStringLiteral("Categorie: ") + c.text(QStringLiteral("cmbCategorie"));
  const QList<QPair<QString, QString>> fields = {{QStringLiteral("Producator"), QStringLiteral("txtProducator")},
                                                 {QStringLiteral("Tip"), QStringLiteral("txtTipProdus")},
                                                 {QStringLiteral("Grupa"), QStringLiteral("txtGrupaProdus")},
                                                 {QStringLiteral("Subgrupa"), QStringLiteral("txtSubGrupaProdus")},
                                                 {QStringLiteral("Produs"), QStringLiteral("txtCodProdus")}};
  for (const auto& [name, field] : fields)
    if (!c.text(field).trimmed().isEmpty()) parts << name + QStringLiteral(": ") + c.text(field).trimmed();
  parts << (a.transfers == 1 ? QStringLiteral("cu transferurile intre depozite") : QStringLiteral("fara transferurile intre depozite"));
  return parts.join(QStringLiteral("; "));
}

frame::Statement balanceStatement(const BalanceArgs& a) {
  return {QStringLiteral("SELECT * FROM dbo.balantastocuri(?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ORDER BY Tipraport, Produs"),
          a.values()};
}

// Opening plus in, minus out, minus closing should be zero: 10 + 5 - 3 - 12 passes, while a
// closing 11 is off by 1 and fails. Quantities may differ by up to 0.001 and values by up to 10,
// limits included; values count only when the run covers all depots.
Broken checkRow(const double quantities[4], const double values[4], bool allDepots) {
  auto off = [](const double f[4]) { return std::fabs(f[0] + f[1] - f[2] - f[3]); };
  return {off(quantities) > 0.001, allDepots && off(values) > 10};
}

// The handler runs later, while the report is formatted, so it holds copies of its arguments. The
// product turns red for either fault, but only the four figures of the failing kind do.
void markBrokenRows(report::Report& r, bool allDepots, std::function<void()> broken) {
  r.onFormat(kDetails, [allDepots, broken](report::FormatContext& f) {
    double q[4], v[4];
    for (int i = 0; i < 4; ++i) {
      q[i] = f.value(kQuantities[i]).toDouble();
      v[i] = f.value(kValues[i]).toDouble();
    }
    const Broken b = checkRow(q, v, allDepots);
    if (!b.quantities && !b.values) return;
    f.object(QStringLiteral("Produs")).color = Qt::red;
    if (b.quantities)
      for (const QString& name : kQuantities) f.object(name).color = Qt::red;
    if (b.values)
      for (const QString& name : kValues) f.object(name).color = Qt::red;
    if (broken) broken();
  });
}

std::optional<frame::RunPlan> balancePlan(frame::FrameController& fc) {
  frame::Controls& c = fc.controls();
  const BalanceArgs a = readBalance(fc);
  // Cleared for each new run, so that a broken row of an earlier report can't cause a warning
  // about this one.
  fc.setValue(kBroken, false);
  frame::RunPlan plan;
  plan.statement = balanceStatement(a);
  plan.reportObject = QStringLiteral("CRBalantaStoc");
  plan.texts << qMakePair(QStringLiteral("Societate"), frame::ledger::companyName(fc) + QStringLiteral(", ") + QString::number(fc.year()))
             << qMakePair(QStringLiteral("Titlu"), QStringLiteral("Balanta Stocuri Luna ") + c.text(QStringLiteral("cmbLuna")))
             << qMakePair(QStringLiteral("Grupare"), c.text(frame::ctl::Criterion))
             << qMakePair(QStringLiteral("Selectie"), balanceSelection(c, a));
  plan.exportButton = c.value(QStringLiteral("ckkExport")) == 1;
  plan.groupTree = a.grouping > 0;
  // The values are compared only over every depot: the depot of the run, whatever the list shows later.
  const bool allDepots = a.depot == -1;
  // The closure keeps a plain pointer, so the controller must live for as long as the report may
  // still format rows.
  frame::FrameController* window = &fc;
  // Without a grouping the report's group 1 is removed and the group tree stays off.
  plan.prepare = [grouped = a.grouping > 0, allDepots, window](report::Report& r) {
    if (!grouped) r.removeGroup(1);
    markBrokenRows(r, allDepots, [window] { window->setValue(kBroken, true); });
  };
  return plan;
}

// However many rows were broken, the message appears once; clearing the flag keeps a second call
// silent.
void warnBrokenRows(frame::FrameController& fc) {
  if (fc.value(kBroken).toBool())
    fc.services().message(QStringLiteral("Exista articole pentru care nu se respecta corelatiile!\r\n"
                                         "Acestea sunt marcate cu culoarea rosie!"),
                          frame::icon::Information, 0, frame::text::Attention);
  fc.setValue(kBroken, false);
}

}  // namespace goodsturnover
