#include "reports/accounttotals/query.h"

#include "reports/accounttotals/layouts.h"

namespace accounttotals {

namespace {

// The synthetic account: everything before the first ".", or the whole account.
const QString kSyntheticOf =
    QStringLiteral("SUBSTRING(F.Cont,1,case when charindex('.',F.Cont,1) >0 then charindex('.',F.Cont,1)-1 else len(F.Cont) end)");

// A sum over the rows dated before the start (before = true) or on or after it; the start is a parameter
// once for every place where it stands.
QString sumSplit(frame::Statement& st, const QDate& start, const QString& column, bool before) {
  return QStringLiteral("SUM(CASE WHEN convert(smalldatetime,F.DataDoc,103) %1 %2 THEN F.%3 ELSE 0 END)")
      .arg(before ? QStringLiteral("<") : QStringLiteral(">="), st.bind(frame::ledger::isoDate(start)), column);
}

}  // namespace

QString function(const Filters& f) {
  return f.currency == QLatin1String("ROL") || f.currency == QLatin1String("Echivalent ROL") ? QStringLiteral("dbo.RulajeContLei")
                                                                                             : QStringLiteral("dbo.FisaContVAL");
}

QVariantList functionArguments(const Filters& f) {
  frame::ledger::AccountFilters a;
  a.from = f.from;
  a.to = f.to;
  a.account = f.account;
  a.operatie = f.operatie;
  a.grupa = f.grupa;
  a.subgrupa = f.subgrupa;
  a.journals = f.journal.isEmpty() ? QStringLiteral("%") : QLatin1Char(',') + f.journal + QLatin1Char(',');
  a.currency = f.currencyIndex > 0 ? f.currency : QStringLiteral("%");
  a.class8 = f.class8;
  return frame::ledger::sheetArguments(a);
}

frame::Statement composeStatement(const Filters& f) {
  frame::Statement st;
  QStringList cols;
  const bool analytic = f.kind != kSynthetic;
  cols << QStringLiteral("SUBSTRING(F.Cont,1,1) AS Clasa");
  if (analytic) {
    cols << QStringLiteral("SUBSTRING(F.Cont,1,2) AS SubClasa") << QStringLiteral("F.Cont AS Cont")
         << QStringLiteral("F.[titlucont] AS TitluCont");
  } else {
    cols << kSyntheticOf + QStringLiteral("+'*' AS Cont")
         << QStringLiteral("isnull(p.[titlu cont],'Cont sintetic inexistent!') AS TitluCont");
  }
  if (!analytic && f.opening == kOpeningBalances) {
    // The opening balances as the closing ones: each analytic account's net on its side, added up per
    // synthetic account, so that a line's opening and closing read alike.
    cols << QStringLiteral("SUM(CASE WHEN F.SID-F.SIC > 0 THEN F.SID-F.SIC ELSE 0 END) AS SID")
         << QStringLiteral("SUM(CASE WHEN F.SIC-F.SID > 0 THEN F.SIC-F.SID ELSE 0 END) AS SIC");
  } else {
    cols << QStringLiteral("SUM(F.SID) AS SID") << QStringLiteral("SUM(F.SIC) AS SIC");
  }
  cols << QStringLiteral("SUM(F.RCD) AS RCD") << QStringLiteral("SUM(F.RCC) AS RCC");
  cols << QStringLiteral("SUM(F.SID+F.RCD) AS TSD") << QStringLiteral("SUM(F.SIC+F.RCC) AS TSC");
  // The closing balances: each analytic account's net on its side; a synthetic account adds up the balances
  // of its analytic accounts (a client owing and a client paid in advance stand on both sides).
  cols << QStringLiteral("SUM(CASE WHEN F.SID+F.RCD-F.SIC-F.RCC > 0 THEN F.SID+F.RCD-F.SIC-F.RCC ELSE 0 END) AS SFD")
       << QStringLiteral("SUM(CASE WHEN F.SIC+F.RCC-F.SID-F.RCD > 0 THEN F.SIC+F.RCC-F.SID-F.RCD ELSE 0 END) AS SFC");

  // The movements are added up per account and day first (the date and account texts are then read once a
  // day instead of once a movement), then per analytic account split at the start. Markers are bound in the
  // order they stand in the text.
  QString text = QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM (SELECT F.Cont, F.[titlucont], ");
  text += sumSplit(st, f.from, QStringLiteral("Debit"), true) + QStringLiteral(" AS SID, ");
  text += sumSplit(st, f.from, QStringLiteral("Credit"), true) + QStringLiteral(" AS SIC, ");
  text += sumSplit(st, f.from, QStringLiteral("Debit"), false) + QStringLiteral(" AS RCD, ");
  text += sumSplit(st, f.from, QStringLiteral("Credit"), false) + QStringLiteral(" AS RCC");
  QStringList marks;
  for (const QVariant& v : functionArguments(f)) marks << st.bind(v);
  text += QStringLiteral(" FROM (SELECT F.Cont, F.[titlucont], F.DataDoc, SUM(F.Debit) AS Debit, SUM(F.Credit) AS Credit FROM ") +
          function(f) + QLatin1Char('(') + marks.join(QLatin1Char(',')) +
          QStringLiteral(") F GROUP BY F.Cont, F.[titlucont], F.DataDoc) F GROUP BY F.Cont, F.[titlucont]) F");
  if (analytic) {
    text += QStringLiteral(" GROUP BY F.[titlucont], SUBSTRING(F.Cont,1,1), SUBSTRING(F.Cont,1,2), F.Cont"
                           " ORDER BY SUBSTRING(F.Cont,1,1), SUBSTRING(F.Cont,1,2), F.Cont");
  } else {
    text += QStringLiteral(" LEFT OUTER JOIN dbo.zConta_Plan p with(nolock) ON ") + kSyntheticOf +
            QStringLiteral(" = p.cont GROUP BY p.[titlu cont], SUBSTRING(F.Cont,1,1), ") + kSyntheticOf +
            QStringLiteral("+'*' ORDER BY SUBSTRING(F.Cont,1,1), ") + kSyntheticOf + QStringLiteral("+'*'");
  }
  st.text = text;
  return st;
}

Plan composePlan(const Filters& f, int year, const QString& company) {
  Plan p;
  p.run.statement = composeStatement(f);
  const bool analytic = f.kind != kSynthetic;
  p.run.reportObject = analytic ? QStringLiteral("CRBalantaAnalitica") : QStringLiteral("CRBalantaSintetica");
  const bool startOfYear =
      frame::ledger::isoDate(f.from) == QStringLiteral("%1-01-01").arg(year) || f.opening == kOpeningBalances;
  if (analytic) {
    if (!f.subclassTotals) p.run.suppressed << QStringLiteral("Section5");
    if (!f.classTotals) p.run.suppressed << QStringLiteral("Section2");
    if (!f.classTotals && !f.subclassTotals) p.run.unbound << qMakePair(QStringLiteral("Bool"), QVariant(2));
    else if (f.classTotals && !f.subclassTotals) p.run.unbound << qMakePair(QStringLiteral("Bool"), QVariant(1));
    // From 1 January, or asked for, the opening columns hold each account's net balance (the layout nets
    // them); otherwise the turnovers before the start.
    if (startOfYear) p.run.unbound << qMakePair(QStringLiteral("Solduri"), QVariant(1));
  } else {
    if (!f.classTotals) {
      p.run.suppressed << QStringLiteral("Section2");
      p.run.unbound << qMakePair(QStringLiteral("Bool"), QVariant(1));
    }
  }
  // The opening columns' captions say what they hold, in both layouts.
  const QString opening = startOfYear ? QStringLiteral("Sold Initial") : QStringLiteral("Rulaj Initial");
  p.run.texts << qMakePair(QStringLiteral("Text5"), opening + QStringLiteral("\r\nDebitor"))
              << qMakePair(QStringLiteral("Text10"), opening + QStringLiteral("\r\nCreditor"));
  p.run.prepare = [analytic](report::Report& rpt) { installFormatRules(rpt, analytic); };
  const QString fmt = QStringLiteral("dd/MM/yyyy");
  p.run.texts << qMakePair(QStringLiteral("Text2"),
                           QStringLiteral("= %1 - %2 =").arg(f.from.toString(fmt), f.to.toString(fmt)));
  p.run.unbound << qMakePair(QStringLiteral("Societate"), QVariant(QStringLiteral("%1 %2").arg(company).arg(year)));
  p.run.unbound << qMakePair(analytic ? QStringLiteral("UnboundString7") : QStringLiteral("UnboundString6"),
                             QVariant(f.currency));
  return p;
}

}  // namespace accounttotals
