/*
 * Turns the window's filters into what the report object prints. plan reads them into a Register,
 * runs the opening terms once for the start and once for the day after the end, and gives both
 * balances to runPlan, which touches neither window nor database. plan does not check the choice
 * itself, so checkChoice has to pass first.
 */
#include "reports/cashbankbook/run.h"

#include "reports/frame/controller.h"
#include "reports/frame/texts.h"

namespace cashbankbook {

Register readRegister(frame::FrameController& fc) {
  frame::Controls& c = fc.controls();
  Register r;
  r.cash = fc.reportKind() != BankKind;
  r.code = fc.chosen(CodeSlot);
  r.account = fc.chosen(AccountSlot);
  r.currency = c.text(QStringLiteral("cmbValuta"));
  // An empty currency means lei, so inLei() holds and the lei statement and report object are
  // used.
  if (r.currency.isEmpty()) r.currency = Lei;
  r.layout = c.listIndex(QStringLiteral("txtGrupaProdus")) == 1 ? Layout::Cumulated : Layout::Detailed;
  r.from = c.date(QStringLiteral("DeLaData"));
  r.to = c.date(QStringLiteral("LaData"));
  return r;
}

bool checkChoice(frame::FrameController& fc) {
  frame::Controls& c = fc.controls();
  // Both are needed: a text alone may be a name typed but not picked, and a slot alone may outlive
  // a text since cleared.
  if (!c.text(QStringLiteral("txtCont")).isEmpty() && !fc.chosen(AccountSlot).isEmpty()) return true;
  const bool cash = fc.reportKind() != BankKind;
  fc.services().message(cash ? QStringLiteral("Alegeti o casierie!") : QStringLiteral("Alegeti o banca!"),
                        frame::icon::Information, 0, QStringLiteral("Atentie!"));
  c.setFocus(QStringLiteral("txtCont"));
  return false;
}

frame::RunPlan runPlan(const Register& r, const Opening& opening, const QString& company, bool exportAllowed,
                       const std::optional<Opening>& closing) {
  frame::RunPlan p;
  p.statement = registerStatement(r, opening.balance, opening.lei);
  p.reportObject = reportObject(r);
  const bool cumulated = r.layout == Layout::Cumulated;
  if (cumulated)
    p.texts << qMakePair(QStringLiteral("Perioada"),
                         r.from.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" - ") + r.to.toString(QStringLiteral("dd/MM/yyyy")));
  // Only the bank register replaces titles; the cash register keeps those of the report object.
  if (!r.cash) {
    p.texts << qMakePair(QStringLiteral("Text2"), r.inLei() ? QStringLiteral("REGISTRU DE BANCA")
                                                            : QStringLiteral("REGISTRU DE BANCA pentru valuta: "));
    // On two lines: on one it is wider than its column and runs into "EXPLICATII".
    p.texts << qMakePair(QStringLiteral("Text7"), QStringLiteral("NR. ACT\nBANCA"));
    p.texts << qMakePair(QStringLiteral("Text29"), QStringLiteral("CONTUL BANCII"));
  }
  p.unbound << qMakePair(QStringLiteral("soc"), QVariant(company));
  p.unbound << qMakePair(QStringLiteral("ContCasa"), QVariant(r.account));
  // A balance goes to one side without its sign and the other side gets 0: -250 gives SPD 0 and
  // SPC 250.
  p.unbound << qMakePair(QStringLiteral("SPD"), QVariant(opening.balance >= 0 ? opening.balance : 0.0));
  p.unbound << qMakePair(QStringLiteral("SPC"), QVariant(opening.balance >= 0 ? 0.0 : -opening.balance));
  const double end = closing ? closing->balance : opening.balance;
  p.unbound << qMakePair(QStringLiteral("SFD"), QVariant(end >= 0 ? end : 0.0));
  p.unbound << qMakePair(QStringLiteral("SFC"), QVariant(end >= 0 ? 0.0 : -end));
  if (!r.inLei()) {
    // Unlike SPD and SPC, only one of the two cumulated lei values is bound: -40 sets SILC to 40
    // and leaves SILD out.
    if (!cumulated) p.unbound << qMakePair(QStringLiteral("SPLEI"), QVariant(opening.lei));
    else if (opening.lei >= 0) p.unbound << qMakePair(QStringLiteral("SILD"), QVariant(opening.lei));
    else p.unbound << qMakePair(QStringLiteral("SILC"), QVariant(-opening.lei));
    p.unbound << qMakePair(QStringLiteral("TipValuta"), QVariant(r.currency));
    // The closing balance in lei too, beside the currency's.
    const double endLei = closing ? closing->lei : opening.lei;
    if (!cumulated) p.unbound << qMakePair(QStringLiteral("SFLEI"), QVariant(endLei));
    else if (endLei >= 0) p.unbound << qMakePair(QStringLiteral("SFLD"), QVariant(endLei));
    else p.unbound << qMakePair(QStringLiteral("SFLC"), QVariant(-endLei));
  }
  p.exportButton = exportAllowed;
  return p;
}

frame::RunPlan plan(frame::FrameController& fc, int idSoc) {
  const Register r = readRegister(fc);
  frame::Services& s = fc.services();
  const ado::RecordsetPtr name =
      s.openRecordset({QStringLiteral("SELECT DenumireS FROM AdmVarnel.dbo.Societati WHERE Id = ?"), {idSoc}});
  // An unknown company leaves the name empty and the run goes on.
  const QString company = name && name->rowCount() > 0 ? name->valueAt(0, 0).toString() : QString();
  // Column 0 is the count and column 1 the sum. No recordset or no row counts as 0, which
  // openingBalance leaves out of the total.
  const TermRunner sumOf = [&s](const frame::Statement& st) {
    const ado::RecordsetPtr rs = s.openRecordset(st);
    if (!rs || rs->rowCount() == 0) return qMakePair(0L, 0.0);
    return qMakePair(static_cast<long>(rs->valueAt(0, 0).toLongLong()), rs->valueAt(0, 1).toDouble());
  };
  const Opening opening = openingBalance(r, sumOf);
  // The closing balance is the opening of the day after the period (a period that ends before it starts moves nothing).
  std::optional<Opening> closing;
  // The terms take dates before `from`, so a period ending on 31 March needs 1 April to include
  // its last day. When the end precedes the start, closing stays empty and runPlan prints the
  // opening instead.
  if (r.to >= r.from) {
    Register next = r;
    next.from = r.to.addDays(1);
    closing = openingBalance(next, sumOf);
  }
  return runPlan(r, opening, company, fc.controls().value(QStringLiteral("ckkExport")) == 1, closing);
}

}  // namespace cashbankbook
