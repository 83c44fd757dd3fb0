#include "reports/accountsheet/query.h"

namespace accountsheet {

using namespace frame::ledger;

DateBounds fromBounds(int year) { return {QDate(year - 1, 12, 31), QDate(year + 1, 1, 31)}; }
DateBounds toBounds(int year) { return {QDate(year, 1, 1), QDate(year + 1, 1, 31)}; }

frame::Statement composeStatement(const Filters& f) {
  frame::Statement st;
  const QString columns =
      leiRow(f.currencyRow)
          ? QStringLiteral(" SELECT Valuta,Cont,TitluCont,CC,Debit,Credit,Curs,DataDoc,Explic,NrDocPrim,Jurnal ")
          : QStringLiteral(" SELECT Valuta,Cont,TitluCont,CC,Debit,Credit,Curs,ROL as ROL,DataDoc,Explic,NrDocPrim,Jurnal ");
  st.text = columns + QStringLiteral("FROM ") +
            functionCall(st, sheetArguments(f.resolved()), f.currencyRow, QStringLiteral("FisaContLei"), QStringLiteral("FisaContVAL")) +
            QStringLiteral(" ORDER BY Cont,Valuta,convert(smalldatetime,DataDoc,103), NrDocPrim, CC ");
  return st;
}

Plan composePlan(const Filters& f, int year, const QString& company) {
  Plan p;
  p.run.statement = composeStatement(f);
  p.run.reportObject = QStringLiteral("CRCarteMare");
  p.hidden = f.currencyRow == 0 ? Hidden::DocumentCurrencySet : leiRow(f.currencyRow) ? Hidden::LeiSet : Hidden::None;
  const QString fmt = QStringLiteral("dd/MM/yyyy");
  p.run.texts << qMakePair(QStringLiteral("Perioada"), QStringLiteral("= %1 - %2 =")
                                                           .arg(f.account.from.toString(fmt), f.account.to.toString(fmt)));
  p.run.unbound << qMakePair(QStringLiteral("Societate"), QVariant(QStringLiteral("%1 %2").arg(company).arg(year)))
                << qMakePair(QStringLiteral("Valuta"), QVariant(f.currencyText));
  return p;
}

}  // namespace accountsheet
