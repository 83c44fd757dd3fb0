/*
 * Checks the exchange rate before a run and turns the window's choices into the SQL, the texts and
 * the format rules of the report. preCheck comes first: it calls checkLatestRate, then keeps the
 * rate and its date in the controller as Rate and RateDate. The choices read afterwards reach
 * runPlan as a Current, from which alone it derives the statement and the currency note. Database
 * errors during the check end as a message and a false result.
 */
#include "reports/simplepositions/query.h"

#include "platform/ado/ado.h"
#include "platform/forms/dates.h"
#include "platform/report/report.h"
#include "reports/frame/controller.h"
#include "reports/frame/texts.h"

namespace simplepositions {

namespace {

const QString kLeiNote = QStringLiteral(" = in lei = ");
const QString kCurrencyList = QStringLiteral("CmbValuta");

// A currency column of the rate table as the statement names it; only the table's own columns,
// offered by the list, ever get here.
QString column(const QString& currency) {
  // A copy, since replace changes the string in place. A closing bracket is doubled so that it
  // cannot end the name early: A]B becomes [A]]B].
  QString c = currency;
  return u'[' + c.replace(u']', QStringLiteral("]]")) + u']';
}

QString zeroRateText(const QString& currency) {
  return QStringLiteral("Cursul valutar cel mai recent este 0 sau nu aveti introdus nici un curs valutar pentru moneda: ") +
         currency;
}

}  // namespace

frame::Statement currentStatement(const Current& c) {
  frame::Statement st;
  const QString p = c.supplier ? QStringLiteral("Furnizori") : QStringLiteral("Magazine");
  const QString k = c.supplier ? QStringLiteral("[Categorie Furnizor]") : QStringLiteral("[Categorie Client]");
  const QString code = c.supplier ? QStringLiteral("Furnizor") : QStringLiteral("Magazin");
  const QString name = c.supplier ? QStringLiteral("[Denumire Furnizor]") : QStringLiteral("[Denumire Magazin]");
  const QString stats = c.supplier ? QStringLiteral("[Statistica Furnizori]") : QStringLiteral("[Statistica Terti]");
  const QString moves = c.supplier ? QStringLiteral("CapPlati") : QStringLiteral("CapIncasari");
  const QString forecasts = c.supplier ? QStringLiteral("106, 107, 108, 109, 110, 121") : QStringLiteral("116, 117, 118, 119, 120, 122");
  const bool lei = c.currency == Lei;
  // The left join repeats the partner's one month-13 row once per receipt or payment: the average
  // gives it back once.
  const QString forecast = QStringLiteral("SUM(CASE WHEN R.EC IN (%1) THEN R.Valoare ELSE 0 END)").arg(forecasts);
  QString select;
  if (lei) {
    // A client with balance 418 and forecast receipts of 300 and 200 joins to two rows: AVG gives
    // 418, SUM gives 500 and SFA is -82. With no receipts the left join still yields one row, and
    // the forecast is 0.
    select = QStringLiteral("SELECT P.%1 AS Cod, P.%2 AS Denumire, AVG(S.Sold) AS Sold, %3 AS Previziuni, AVG(S.Sold) - %3 AS SFA")
                 .arg(code, name, forecast);
  } else {
    // Parameters are matched by position, so the three rates must be bound before the partner
    // conditions, which stand later in the text. At rate 5 a balance of 418 becomes 83.6.
    select = QStringLiteral("SELECT P.%1 AS Cod, P.%2 AS Denumire, AVG(S.Sold) / %4 AS Sold, %3 / %5 AS Previziuni, "
                            "(AVG(S.Sold) - %3) / %6 AS SFA")
                 .arg(code, name, forecast, st.bind(c.rate), st.bind(c.rate), st.bind(c.rate));
  }
  // The inner joins drop a partner that has no category or no statistics row. Only the statistics
  // and the movements take the company prefix. The arg call applies to this literal alone, not to
  // the finished select.
  QString sql = select + QStringLiteral(" FROM dbo.%1 P with(nolock) INNER JOIN dbo.%2 K with(nolock) ON K.%2 = P.%2 "
                                        "INNER JOIN %3%4 S with(nolock) ON S.%5 = P.%5 "
                                        "LEFT OUTER JOIN %3%6 R with(nolock) ON R.Tert = S.%5")
                             .arg(p, k, c.soc, stats, code, moves);
  QStringList where{QStringLiteral("S.Luna = 13")};
  where << frame::balance::partnerConditions(st, c.filter, c.supplier, QStringLiteral("P"), QStringLiteral("K"),
                                              QStringLiteral("P.Agent"));
  // The test is on the balance in lei, before any division by the rate: 0.40 rounds to 0 and is
  // left out, 0.50 rounds to 1 and stays.
  if (!c.zeroBalances) where << QStringLiteral("ROUND(S.Sold, 0) <> 0");
  sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
  sql += QStringLiteral(" GROUP BY P.%1, P.%2 ORDER BY P.%1").arg(code, name);
  st.text = sql;
  return st;
}

QString currencyNote(const Current& c) {
  if (c.currency == Lei) return kLeiNote;
  // Up to 15 significant digits without trailing zeros: 4.975 gives 4,975 and 5 gives 5.
  QString rate = QString::number(c.rate, 'g', 15);
  rate.replace(u'.', u',');  // as the Romanian locale writes it
  return QStringLiteral(" = in ") + c.currency + QStringLiteral(" la cursul: ") + rate + QStringLiteral(" lei, din data: ") +
         forms::dateText(c.rateDate) + QStringLiteral(" = ");
}

void installFormatRules(report::Report& r) {
  // The note's text is the only sign of a currency report here, so the lei note must come from the
  // same constant in currencyNote. The handlers capture this lambda by value because they run
  // after the function has returned.
  auto currency = [](report::FormatContext& f) {
    return f.fieldValue(QStringLiteral("CurrencyNoteField")).toString() != kLeiNote;
  };
  // Field7 holds the partner code, not an amount.
  r.onFormat(QStringLiteral("Section10"), [currency](report::FormatContext& f) {
    if (currency(f)) frame::balance::setFieldDecimals(f, 2, QStringLiteral("Field7"));
  });
  r.onFormat(QStringLiteral("Section9"), [currency](report::FormatContext& f) {
    if (currency(f)) frame::balance::setFieldDecimals(f, 2);
  });
}

frame::RunPlan runPlan(const Current& c) {
  frame::RunPlan p;
  p.statement = currentStatement(c);
  p.reportObject = QStringLiteral("CRBalantaS");
  p.texts = frame::balance::supplierTexts(c.supplier);
  p.unbound << qMakePair(QStringLiteral("PeriodFormula"), QVariant(QStringLiteral("Curenta")));
  p.unbound << qMakePair(QStringLiteral("CurrencyNoteField"), QVariant(currencyNote(c)));
  p.exportButton = c.exportAllowed;
  p.groupTree = false;
  p.prepare = installFormatRules;
  return p;
}

frame::Statement ratedDaysStatement(const QString& soc, const QString& currency) {
  return {QStringLiteral("SELECT COUNT(*) FROM %1[Curs Valutar] WHERE %2 > 0").arg(soc, column(currency)), {}};
}

// A sales document's day counts as rated when the rate table holds a row of that day, whatever the
// hour the document carries.
frame::Statement daysWithoutRateStatement(const QString& soc) {
  // DISTINCT leaves one row per day, so the row count is the number of days without a rate row and
  // the first row is the earliest such day. checkLatestRate puts both into its question.
  return {QStringLiteral("SELECT D.Zi FROM (SELECT DISTINCT CAST(H.[Data Documentului] AS date) AS Zi FROM %1CAP_IESIRI H "
                         "with(nolock)) D LEFT OUTER JOIN %1[Curs Valutar] C with(nolock) ON CAST(C.Data AS date) = D.Zi "
                         "WHERE C.Data IS NULL ORDER BY D.Zi")
              .arg(soc),
          {}};
}

frame::Statement latestRateStatement(const QString& soc, const QString& currency) {
  // Days with rate 0 are skipped: with 5 on 15 December and 0 on 16 December, the row of 15
  // December is returned. preCheck reads the columns by position, date first and rate second.
  return {QStringLiteral("SELECT TOP 1 Data, %2 FROM %1[Curs Valutar] WHERE %2 > 0 ORDER BY Data DESC").arg(soc, column(currency)),
          {}};
}

bool checkLatestRate(frame::FrameController& fc) {
  frame::Controls& c = fc.controls();
  frame::Services& s = fc.services();
  const QString currency = c.text(kCurrencyList);
  if (currency == Lei) return true;
  try {
    // Only a column the list offers, read from the rate table itself, is ever named.
    bool offered = false;
    // Index 0 is Lei, which has no column in the rate table.
    for (int i = 1; i < c.listCount(kCurrencyList); ++i) offered = offered || c.listItem(kCurrencyList, i) == currency;
    // Caught at the end of this function, so it is shown like a database error and the run stops.
    if (!offered) throw ado::Error(3265, QStringLiteral("Moneda \"%1\" nu este o coloana a cursurilor valutare.").arg(currency));
    const ado::RecordsetPtr rated = s.openRecordset(ratedDaysStatement(fc.soc(), currency));
    if (!rated || rated->rowCount() == 0 || rated->valueAt(0, 0).toLongLong() == 0) {
      s.message(zeroRateText(currency), frame::icon::Information, 0, QStringLiteral("ATENTIE !"));
      return false;
    }
    const ado::RecordsetPtr missing = s.openRecordset(daysWithoutRateStatement(fc.soc()));
    if (!missing || missing->rowCount() == 0) return true;
    const QString question = QStringLiteral("Atentie  nu este introdus cursul valutar pentru ") +
                             QString::number(missing->rowCount()) + QStringLiteral(" zile,\r\nincepand cu data de ") +
                             missing->valueAt(0, 0).toDate().toString(QStringLiteral("dd/MM/yyyy")) +
                             QStringLiteral("\r\nSe va folosi cel mai recent curs!Doriti sa continuati ?");
    constexpr int kQuestion = 32, kYesNo = 4, kYes = 6;
    // Any answer other than Yes stops the run.
    return s.message(question, kQuestion, kYesNo, QStringLiteral("Lipsa Curs Valutar")) == kYes;
  } catch (const ado::Error& e) {
    s.message(QString::number(e.Number) + QStringLiteral(" - ") + e.Description, frame::icon::Critical, 0,
              frame::text::Error);
    return false;
  }
}

bool preCheck(frame::FrameController& fc) {
  frame::Controls& c = fc.controls();
  // The steps sit in a lambda called at once, so that every refusal passes through the one place
  // that sets the focus.
  const bool ok = [&] {
    if (!checkLatestRate(fc)) return false;
    const QString currency = c.text(kCurrencyList);
    // Reset before the lookup, so that a rate kept from an earlier currency run cannot reach a run
    // in lei.
    fc.setValue(QStringLiteral("Rate"), 1.0);
    fc.setValue(QStringLiteral("RateDate"), QDate());
    if (currency == Lei) return true;
    try {
      const ado::RecordsetPtr rs = fc.services().openRecordset(latestRateStatement(fc.soc(), currency));
      // A missing row counts as 0, which is refused below because the statement divides by this
      // value.
      const double rate = rs && rs->rowCount() > 0 ? rs->valueAt(0, 1).toDouble() : 0;
      if (rate == 0) {
        fc.services().message(zeroRateText(currency), frame::icon::Information, 0, QStringLiteral("ATENTIE !"));
        return false;
      }
      fc.setValue(QStringLiteral("Rate"), rate);
      fc.setValue(QStringLiteral("RateDate"), rs->valueAt(0, 0).toDate());
      return true;
    } catch (const ado::Error& e) {
      fc.services().message(QString::number(e.Number) + QStringLiteral(" - ") + e.Description, frame::icon::Critical, 0,
                            frame::text::Error);
      return false;
    }
  }();
  if (!ok) c.setFocus(kCurrencyList);
  return ok;
}

}  // namespace simplepositions
