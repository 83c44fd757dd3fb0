#include "reports/partneraccounts/descriptor.h"

#include "reports/frame/texts.h"
#include "reports/partneraccounts/lookups.h"

namespace partneraccounts {
namespace {

using frame::Act;
using frame::KeyRule;
using frame::When;
namespace key = frame::key;

QList<KeyRule> keys() {
  QList<KeyRule> k;
  k << KeyRule{"DeLaData", {key::Tab, key::Enter}, When::Always, Act::Focus, {"LaData"}};
  k << KeyRule{"LaData", {key::Tab, key::Enter}, When::Always, Act::Focus, {"txtGrupaProdus"}};
  k << KeyRule{"cmbValuta", {key::Right}, When::Always, Act::Focus, {"Raport"}}
    << KeyRule{"cmbValuta", {key::Down}, When::AtLast, Act::Focus, {"Raport"}}
    << KeyRule{"cmbValuta", {key::Down}, When::NotAtLast, Act::EntryDown, {}}
    << KeyRule{"cmbValuta", {key::Left}, When::Always, Act::Focus, {"txtCodProdus"}};
  k << buttonKeys("Raport", {"cmbVizual"}, {"cmbValuta"}, {"cmbValuta"})
    << buttonKeys("cmbVizual", {"cmdExit"}, {"Raport"}, {"txtCodProdus"})
    << buttonKeys("cmdExit", {}, {"cmbVizual"}, {"txtCodProdus"});
  return k;
}

frame::WindowDescriptor make() {
  frame::WindowDescriptor d;
  partnerWindow(d, QStringLiteral("Cartela Client"), QStringLiteral("Cartela Furnizor"));
  d.combos = {{"cmbValuta", [](const QString&) { return QStringList{"Moneda Document", "Echivalent ROL"}; }, true,
               true, {}, {}}};
  d.keys = keys();
  d.dates = {{.from = "DeLaData", .to = "LaData", .upperBound = true, .fromYearStart = true}};
  d.options.escPasses = {QStringLiteral("cmbValuta")};
  d.plan = [](frame::FrameController& fc) -> std::optional<frame::RunPlan> {
    frame::Controls& c = fc.controls();
    CardFilter f;
    f.type = c.text("txtGrupaProdus");
    f.category = c.text("txtSubGrupaProdus");
    f.agentCode = fc.chosen("AgentCode");
    f.partnerCode = fc.chosen("PartnerCode");
    const int index = c.listIndex("cmbValuta");
    const partneraccounts::Statement st = cardStatement(fc.reportKind(), index, f, c.date("DeLaData"), c.date("LaData"));
    if (st.sql.isEmpty()) return std::nullopt;
    frame::RunPlan plan;
    plan.statement = {st.sql, st.params};
    plan.reportObject = layoutObject(index);
    plan.zeroRatesAsLines = true;
    if (fc.reportKind() == QLatin1String("Cartela Client"))
      plan.texts = {{"Text1", "Cartela Client"}, {"Text2", "Cod Client:"}, {"Text6", "Nume Client:"}};
    return plan;
  };
  return d;
}

}  // namespace

QList<frame::KeyRule> buttonKeys(const QString& button, const QStringList& forward, const QStringList& left,
                                 const QStringList& up) {
  return {{button, {key::Tab, key::Right}, When::Always, forward.isEmpty() ? Act::Consume : Act::Focus, forward},
          {button, {key::Left}, When::Always, Act::Focus, left},
          {button, {key::Up}, When::Always, Act::Focus, up},
          {button, {key::Enter, key::Space}, When::Always, Act::Press, {}},
          {button, {}, When::Always, Act::Consume, {}}};
}

void partnerWindow(frame::WindowDescriptor& d, const QString& clientKind, const QString& supplierKind) {
  d.designCaption = QStringLiteral("Cartela Terti");
  d.lookups = partnerLookupFields();
  d.editedCheck = {{"txtGrupaProdus", "Tip Client"},
                   {"txtSubGrupaProdus", "Categorie Client"},
                   {"txtCodAgent", "Denumire Agent"},
                   {"txtCodProdus", "Denumire Client"}};
  d.staleChoices = {{"txtCodProdus", "PartnerCode"}, {"txtCodAgent", "AgentCode"}};
  d.kindCaptions = {
      {clientKind, clientKind, {}},
      {supplierKind,
       supplierKind,
       {{"lblTip", "Tip Furnizor :"}, {"lblCategorie", "Categorie Furnizor :"}, {"lblCLient", "Denumire Furnizor :"}}},
  };
  d.firstFocus = QStringLiteral("txtGrupaProdus");
  d.options.backToFiltersFocus = QStringLiteral("txtGrupaProdus");
  // A currency document with a rate of 0 stops the card (the open items' rule): told as such.
  d.options.zeroRateMessage = frame::text::ZeroRate;
  d.options.supplierKindContains = QStringLiteral("Furnizor");
}

QString layoutObject(int currencyIndex) {
  return currencyIndex == 1 ? QStringLiteral("CRFisaMagFurROL") : QStringLiteral("CRFisaMagFur");
}

const frame::WindowDescriptor& windowDescriptor() {
  static const frame::WindowDescriptor d = make();
  return d;
}

bool applyPreset(frame::FrameController& fc, const QString& codTert, const QDate& laData) {
  frame::Controls& c = fc.controls();
  if (codTert.isEmpty()) {
    fc.setChosen(QStringLiteral("PartnerCode"), QString());
    return false;
  }
  c.setVisible(frame::ctl::Filters, false);
  const QString& supplierKind = fc.descriptor().options.supplierKindContains;
  const bool supplier = supplierKind.isEmpty() ? supplierMode(fc.reportKind()) : fc.reportKind().contains(supplierKind);
  const frame::Statement st{supplier ? QStringLiteral("SELECT [Denumire Furnizor] FROM Furnizori WHERE [Furnizor] = ?")
                                     : QStringLiteral("SELECT [Denumire Magazin] FROM Magazine WHERE [Magazin] = ?"),
                            {codTert}};
  auto backToFilters = [&](const QString& message, int icon, const QString& title) {
    fc.services().message(message, icon, 0, title);
    c.setVisible(frame::ctl::Filters, true);
    c.setFocus(fc.descriptor().firstFocus);
    return false;
  };
  QString name;
  try {
    const ado::RecordsetPtr rs = fc.services().openRecordset(st);
    if (!rs || rs->RecordCount() <= 0)
      return backToFilters(QStringLiteral("Nu exista %1 cu codul \"%2\".").arg(supplier ? "furnizor" : "client", codTert),
                           frame::icon::Information, frame::text::Attention);
    rs->MoveFirst();
    name = rs->fields().Item(0).Value().toString();
  } catch (const ado::Error& e) {
    return backToFilters(QString::number(e.Number) + QStringLiteral(" - ") + e.Description, frame::icon::Critical,
                         frame::text::Error);
  }
  // The name as a choice: its change forgets the code and marks the field, then the choice holds.
  c.setText(QStringLiteral("txtCodProdus"), name);
  fc.setChosen(QStringLiteral("PartnerCode"), codTert);
  c.setDataChanged(QStringLiteral("txtCodProdus"), false);
  const QDate last(fc.year() + 1, 1, 31), first(fc.year(), 1, 1);
  c.setDate(QStringLiteral("LaData"), laData.isValid() && laData >= first && laData <= last ? laData : last);
  fc.runReport();
  return true;
}

}  // namespace partneraccounts
