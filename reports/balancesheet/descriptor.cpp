#include "reports/balancesheet/descriptor.h"

#include "platform/ado/ado.h"
#include "reports/frame/controller.h"
#include "reports/frame/statementwindow.h"
#include "reports/frame/texts.h"
#include "reports/frame/currencies.h"

#include <QLocale>
#include <cmath>

namespace balancesheet {
namespace {

using frame::Act;
using frame::KeyRule;
using frame::When;
namespace key = frame::key;

// "ROL" and the currency columns of [Curs Valutar], on "ROL" with the rate 1.
void fillCurrencies(frame::FrameController& fc) {
  frame::Controls& c = fc.controls();
  const QStringList currencies = frame::readCurrencies(fc.services());
  c.clearList(Currency);
  c.addItem(Currency, Lei);
  for (const QString& currency : currencies) c.addItem(Currency, currency);
  c.setListIndex(Currency, 0);
  c.setNumber(Rate, 1);
}

// Lei: the rate is 1 and locked. A currency: the rate is the user's to type.
void currencyChanged(frame::FrameController& fc) {
  frame::Controls& c = fc.controls();
  const bool lei = c.listIndex(Currency) <= 0;
  if (lei) c.setNumber(Rate, 1);
  c.setLocked(Rate, lei);
}

bool rateHolds(frame::FrameController& fc) { return validRate(fc.controls().number(Rate)); }

// A rate above 0; in a currency, a rate the user gave: at 1 the sheet would print lei under a currency.
bool checkRate(frame::FrameController& fc) {
  frame::Controls& c = fc.controls();
  const bool currency = c.listIndex(Currency) > 0;
  const QString refusal = !rateHolds(fc) ? BadRate : currency && c.number(Rate) == 1 ? RateNotGiven.arg(c.text(Currency)) : QString();
  if (refusal.isEmpty()) return true;
  fc.services().message(refusal, frame::icon::Information, 0, fc.caption());
  c.setFocus(Rate);
  return false;
}

frame::WindowDescriptor make() {
  frame::WindowDescriptor d = frame::statements::descriptor(false, Currency, Rate);
  d.designCaption = QStringLiteral("Bilant");
  d.options.backToFiltersWaitsForViewer = true;
  d.firstFocus = frame::statements::From;
  d.combos = {{Currency, nullptr, true, false, {}, currencyChanged}};
  // The rate lets the focus go only while it holds a rate the sheet can divide by.
  const QList<int> forward = {key::Tab, key::Enter, key::Right, key::Down}, back = {key::Left, key::Up};
  d.keys << KeyRule{Currency, {key::Enter}, When::Always, Act::Focus, {Rate}}
         << KeyRule{Rate, forward, When::Always, Act::Focus, {frame::ctl::Run}, rateHolds}
         << KeyRule{Rate, back, When::Always, Act::Focus, {Currency}, rateHolds}
         << KeyRule{Rate, forward + back, When::Always, Act::Consume, {}};
  d.holdsFocus = {{Rate, rateHolds}};
  d.onLoad = fillCurrencies;
  d.preCheck = checkRate;
  d.plan = [](frame::FrameController& fc) -> std::optional<frame::RunPlan> {
    frame::RunPlan plan = frame::statements::plan(fc, QStringLiteral("CRBilant"));
    const frame::Controls& c = fc.controls();
    plan.statement = composeStatement(c.date(frame::statements::From), c.date(frame::statements::To), c.number(Rate));
    plan.texts << headingTexts(c.date(frame::statements::From), c.date(frame::statements::To),
                               c.listIndex(Currency) > 0 ? c.text(Currency) : Lei, c.number(Rate));
    return plan;
  };
  return d;
}

}  // namespace

const frame::WindowDescriptor& windowDescriptor() {
  static const frame::WindowDescriptor d = make();
  return d;
}

frame::Statement composeStatement(const QDate& from, const QDate& to, double rate) {
  frame::Statement st;
  // One marker at a time: the values go in the order of the markers.
  st.text = QStringLiteral("SELECT * FROM dbo.bilant(") + st.bind(from.toString(QStringLiteral("yyyy-MM-dd")));
  st.text += QStringLiteral(", ") + st.bind(to.toString(QStringLiteral("yyyy-MM-dd")));
  st.text += QStringLiteral(", ") + st.bind(rate) + QStringLiteral(")");
  return st;
}

bool validRate(double rate) { return std::isfinite(rate) && rate > 0; }

QList<QPair<QString, QString>> headingTexts(const QDate& from, const QDate& to, const QString& currency, double rate) {
  const QString fmt = QStringLiteral("dd/MM/yyyy");
  const QString money = currency == Lei ? QStringLiteral("Moneda: lei")
                                        : QStringLiteral("Moneda: %1, la cursul de %2 lei")
                                              .arg(currency, QLocale(QLocale::Romanian).toString(rate, 'f', 4));
  return {{QStringLiteral("Perioada"), QStringLiteral("Perioada: %1 - %2").arg(from.toString(fmt), to.toString(fmt))},
          {QStringLiteral("Moneda"), money}};
}

}  // namespace balancesheet
