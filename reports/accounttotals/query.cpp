#include "reports/accounttotals/query.h"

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

QStringList kinds() { return {QStringLiteral("Balanta Sintetica"), QStringLiteral("Balanta Analitica")}; }
QStringList openingKinds() { return {QStringLiteral("cu Rulaje Initiale"), QStringLiteral("cu Solduri Initiale")}; }
QStringList fixedCurrencies() { return {QStringLiteral("Echivalent ROL"), QStringLiteral("ROL")}; }

QString function(const Filters& f) {
  return f.currency == QLatin1String("ROL") || f.currency == QLatin1String("Echivalent ROL") ? QStringLiteral("dbo.FisaContLei")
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
    // The net opening balance on its side, 0 on the other.
    const auto net = [&](const QString& plus, const QString& minus, const QString& as) {
      const QString a1 = sumSplit(st, f.from, plus, true), b1 = sumSplit(st, f.from, minus, true);
      const QString a2 = sumSplit(st, f.from, plus, true), b2 = sumSplit(st, f.from, minus, true);
      return QStringLiteral("CASE WHEN %1-%2 >= 0 THEN %3-%4 ELSE 0 END AS %5").arg(a1, b1, a2, b2, as);
    };
    cols << net(QStringLiteral("Debit"), QStringLiteral("Credit"), QStringLiteral("SID"));
    cols << net(QStringLiteral("Credit"), QStringLiteral("Debit"), QStringLiteral("SIC"));
  } else {
    cols << sumSplit(st, f.from, QStringLiteral("Debit"), true) + QStringLiteral(" AS SID");
    cols << sumSplit(st, f.from, QStringLiteral("Credit"), true) + QStringLiteral(" AS SIC");
  }
  cols << sumSplit(st, f.from, QStringLiteral("Debit"), false) + QStringLiteral(" AS RCD");
  cols << sumSplit(st, f.from, QStringLiteral("Credit"), false) + QStringLiteral(" AS RCC");
  cols << QStringLiteral("SUM(F.Debit) AS TSD") << QStringLiteral("SUM(F.Credit) AS TSC");

  QStringList marks;
  for (const QVariant& v : functionArguments(f)) marks << st.bind(v);
  // The movements are added up per account and day first: the date and account texts are then read once
  // a day instead of once a movement.
  QString text = QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) +
                 QStringLiteral(" FROM (SELECT F.Cont, F.[titlucont], F.DataDoc, SUM(F.Debit) AS Debit, SUM(F.Credit) AS Credit"
                                " FROM ") +
                 function(f) + QLatin1Char('(') + marks.join(QLatin1Char(',')) +
                 QStringLiteral(") F GROUP BY F.Cont, F.[titlucont], F.DataDoc) F");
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
    if (!f.subclassTotals) p.suppressedSections << QStringLiteral("Section5");
    if (!f.classTotals) p.suppressedSections << QStringLiteral("Section2");
    if (!f.classTotals && !f.subclassTotals) p.run.unbound << qMakePair(QStringLiteral("Bool"), QVariant(2));
    else if (f.classTotals && !f.subclassTotals) p.run.unbound << qMakePair(QStringLiteral("Bool"), QVariant(1));
    if (startOfYear) {
      p.run.unbound << qMakePair(QStringLiteral("Solduri"), QVariant(1));
    } else {
      p.run.texts << qMakePair(QStringLiteral("Text5"), QStringLiteral("Rulaj Initial\r\nDebitor"))
                  << qMakePair(QStringLiteral("Text10"), QStringLiteral("Rulaj Initial\r\nCreditor"));
    }
  } else {
    if (!f.classTotals) {
      p.suppressedSections << QStringLiteral("Section2");
      p.run.unbound << qMakePair(QStringLiteral("Bool"), QVariant(1));
    }
    if (startOfYear)
      p.run.texts << qMakePair(QStringLiteral("Text5"), QStringLiteral("Sold Initial\r\nDebitor"))
                  << qMakePair(QStringLiteral("Text10"), QStringLiteral("Sold Initial\r\nCreditor"));
  }
  const QString fmt = QStringLiteral("dd/MM/yyyy");
  p.run.texts << qMakePair(QStringLiteral("Text2"),
                           QStringLiteral("= %1 - %2 =").arg(f.from.toString(fmt), f.to.toString(fmt)));
  p.run.unbound << qMakePair(QStringLiteral("Societate"), QVariant(QStringLiteral("%1 %2").arg(company).arg(year)));
  p.run.unbound << qMakePair(analytic ? QStringLiteral("UnboundString7") : QStringLiteral("UnboundString6"),
                             QVariant(f.currency));
  return p;
}

}  // namespace accounttotals
