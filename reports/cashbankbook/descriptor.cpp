#include "reports/cashbankbook/descriptor.h"

#include "platform/ado/ado.h"
#include "reports/cashbankbook/run.h"
#include "reports/frame/controller.h"
#include "reports/frame/currencies.h"

#include <tuple>

namespace cashbankbook {
namespace {

using frame::Act;
using frame::KeyRule;
using frame::When;
namespace key = frame::key;

// "ROL" and the currency columns of [Curs Valutar].
void fillCurrencies(frame::FrameController& fc) {
  frame::Controls& c = fc.controls();
  const QStringList currencies = frame::readCurrencies(fc.services());
  c.clearList(QStringLiteral("cmbValuta"));
  c.addItem(QStringLiteral("cmbValuta"), Lei);
  for (const QString& currency : currencies) c.addItem(QStringLiteral("cmbValuta"), currency);
  c.setListIndex(QStringLiteral("cmbValuta"), 0);
}

QList<KeyRule> keys() {
  const QList<int> forward = {key::Tab, key::Enter, key::Right};
  QList<KeyRule> k;
  k << KeyRule{"DeLaData", {key::Tab, key::Enter}, When::Always, Act::Focus, {"LaData"}};
  k << KeyRule{"DeLaData", {}, When::Always, Act::Pass, {}};
  k << KeyRule{"LaData", {key::Tab, key::Enter}, When::Always, Act::Focus, {"cmbValuta"}};
  k << KeyRule{"LaData", {}, When::Always, Act::Pass, {}};
  // The two lists: forward on Tab, Enter, Right or Down on the last entry; back on Left or Up on the first.
  const QList<std::tuple<QString, QString, QString>> lists = {{"cmbValuta", "txtGrupaProdus", "LaData"},
                                                              {"txtGrupaProdus", "txtCont", "cmbValuta"}};
  for (const auto& [list, next, previous] : lists) {
    k << KeyRule{list, forward, When::Always, Act::Focus, {next}};
    k << KeyRule{list, {key::Down}, When::AtLast, Act::Focus, {next}};
    k << KeyRule{list, {key::Left}, When::Always, Act::Focus, {previous}};
    k << KeyRule{list, {key::Up}, When::AtFirst, Act::Focus, {previous}};
    k << KeyRule{list, {}, When::Always, Act::Pass, {}};
  }
  // Buttons and the check box: Enter and Space keep their effect, every other key is swallowed.
  struct Chain {
    QString control;
    QString next, left, up;
  };
  const QList<Chain> chain = {{"Raport", "cmbVizual", "txtCont", "txtCont"},
                              {"cmbVizual", "ckkExport", "Raport", "txtGrupaProdus"},
                              {"ckkExport", "cmdExit", "cmbVizual", "txtGrupaProdus"},
                              {"cmdExit", {}, "ckkExport", "txtGrupaProdus"}};
  for (const Chain& c : chain) {
    if (!c.next.isEmpty()) k << KeyRule{c.control, {key::Tab, key::Right}, When::Always, Act::Focus, {c.next}};
    k << KeyRule{c.control, {key::Left}, When::Always, Act::Focus, {c.left}};
    k << KeyRule{c.control, {key::Up}, When::Always, Act::Focus, {c.up}};
    k << KeyRule{c.control, {key::Enter, key::Space}, When::Always, Act::Pass, {}};
    k << KeyRule{c.control, {}, When::Always, Act::Consume, {}};
  }
  return k;
}

frame::WindowDescriptor make() {
  frame::WindowDescriptor d;
  d.designCaption = QStringLiteral("Registru de Casa");
  frame::LookupField cont;
  cont.name = QStringLiteral("txtCont");
  cont.listKey = QStringLiteral("Casierii");
  cont.caption = QStringLiteral("Casierii");
  cont.gridColumn = 2;
  cont.codeSlot = CodeSlot;
  cont.focusAfterChoice = frame::ctl::Run;
  cont.next = {frame::ctl::Run};
  cont.previous = {QStringLiteral("txtGrupaProdus")};
  cont.statement = [](const frame::LookupContext& ctx) {
    return lookupStatement(ctx.reportKind != BankKind, ctx.text(QStringLiteral("txtCont")));
  };
  d.lookups << cont;
  d.lookupOptions.insert(cont.name, {{{BankKind, QStringLiteral("Banci")}}, {1700, 3000, 1700}, {{3, AccountSlot}}});
  d.combos << frame::ComboField{"txtGrupaProdus", [](const QString&) { return QStringList{"Tipizat", "Cumulat"}; }, true,
                                false, {}, {}};
  d.combos << frame::ComboField{"cmbValuta", {}, false, false, {}, {}};
  d.keys = keys();
  d.dates = {{"DeLaData", "LaData", true}};
  d.options.datesAtWorkingDate = true;
  d.kindCaptions << frame::KindCaptions{BankKind, QStringLiteral("Registru de Banca"),
                                        {{QStringLiteral("Label1(1)"), QStringLiteral("Denumire Banca:")}}};
  d.firstFocus = QStringLiteral("DeLaData");
  d.onLoad = fillCurrencies;
  d.preCheck = checkChoice;
  d.plan = [](frame::FrameController& fc) -> std::optional<frame::RunPlan> { return plan(fc, companyId()); };
  d.options.backToFiltersFocus = QStringLiteral("txtGrupaProdus");
  d.options.showsEmptyReport = true;
  return d;
}

}  // namespace

int& companyId() {
  static int id = 0;
  return id;
}

const frame::WindowDescriptor& windowDescriptor() {
  static const frame::WindowDescriptor d = make();
  return d;
}

}  // namespace cashbankbook
