#pragma once
// The computing side of the medical-leave window: the benefit base of a certificate (its months, their
// gross sum, the monthly average and the amount per day), the split of its days and amounts between
// the employer, the state and child-care leave by the kind of certificate, and what a change of one of
// the certificate's fields recomputes. Every figure is the one its field shows: amounts with 2
// decimals, days whole.
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace ado { class Connection; }

namespace sickleave {

// The kinds of certificate, by the index of their option.
const QStringList& kindCaptions();
// The days the employer pays before the fund takes over where no dated rule holds (GEO 158/2005, art. 12 (1)).
constexpr int kEmployerDays = 5;

// The rule of an ordinary-illness certificate (kinds 4, 5 and 6) in force on the day its episode starts
// (sal_cmreguli): the first `unpaid` days unpaid, the next `firmDays` paid by the employer, the rest by the
// health insurance fund; the rate by the days of incapacity of the episode (up to 7, 8 to 14, from 15) or,
// for kind 4, `seniority` when the rule has one; kind 6 (cardiovascular diseases) at 75 % whatever the days. The default is the rule before the dated ones: 5 employer
// days from the first, 75 % and 85 %.
struct LeaveRule {
  int unpaid = 0;
  int firmDays = kEmployerDays;
  double upTo7 = 0.75, upTo14 = 0.75, from15 = 0.75;
  std::optional<double> seniority = 0.85;
  double rate(int kind, double days) const;
};
LeaveRule leaveRuleOn(ado::Connection* conn, const QDate& start);

// Whether a certificate kind's indemnity owes CASS: the ordinary illness alone (kinds 4 and 5, the certificate's code
// 01), not the cardiovascular diseases of kind 6 (code 13) nor the other kinds (Fiscal Code art. 155 (1) i) and
// 157 (1) v) as GEO 34/2024 worded them: the codes 01, 07 and 10; docs/rules/payroll.md, "Production orders, piecework and
// medical leave").
bool owesCass(int kind);
// Whether a certificate kind's indemnity is income the Fiscal Code leaves untaxed (art. 62 c): maternity, kind 2, and
// child care, kind 3).
bool untaxed(int kind);

// A value as a field with `decimals` places holds it (amounts 2, days 0).
double shown(double value, int decimals);

// The ten certificate fields, by the index of their NumericField, and the certificate's span.
struct Certificate {
  double workingDays = 0;      // 0 the working days of the certificate in its month (the days paid or unpaid)
  double monthlyBase = 0;      // 1 the monthly base
  double dailyRate = 0;        // 2 the amount a day
  double employerDays = 0;     // 3 days paid by the employer
  double employerAmount = 0;   // 4 amount paid by the employer
  double unpaidDays = 0;       // 5 days left unpaid
  double fundDays = 0;         // 6 days paid by the health insurance fund
  double fundAmount = 0;       // 7 amount paid by the fund
  double childCareDays = 0;    // 8 child-care days
  double childCareAmount = 0;  // 9 child-care amount
  // The days of incapacity from its first to its last day (calendar days); 0 for a certificate without its last
  // day (written before it was kept), whose working days stand for them.
  int calendarDays = 0;
  double field(int i) const;
  void setField(int i, double v);  // held as the field shows it
};

// The certificates before a continuation in its episode of illness (the initial one and the continuations
// between), as stored: their days of incapacity, the unpaid, employer's and fund's days they took, and the
// initial certificate's day, base and amount a day. A default Episode is an initial certificate's: nothing before.
struct Episode {
  bool continues = false;
  QDate initialStart;           // the rule of the episode is the rule of this day
  int calendarDays = 0;         // days of incapacity of the certificates before
  double unpaidDays = 0, employerDays = 0, fundDays = 0;
  double monthlyBase = 0, dailyRate = 0;
  QDate lastDay;                // the last day of the certificate continued (invalid when not kept)
  QString error;                // what makes the continuation impossible, named; empty when read
};
// The episode up to and including the certificate `continued` (its IdSal) of employee `marca`: the chain of
// certificates it continues, read back to the initial one.
Episode episodeThrough(ado::Connection* conn, const QString& marca, int continued);

// The six split fields for kind `kind` from the working days, the amount a day and the base as shown; the unpaid
// days are kept, but for an ordinary illness they are the rule's, less what the episode took before. An ordinary
// illness is paid at the rate of the episode's days of incapacity (those before and this certificate's); when
// they pass into a higher band than the days before were paid at, the days before get the difference, the
// employer's with the employer's amount and the fund's with the fund's (`difference`). Above the child-care
// ceiling `maxCIC` the child-care amount is days x (maxCIC / W) x 0.85 (0 when W is 0) and `ceilingWarning` is set.
struct SplitResult {
  bool ceilingWarning = false;
  double rate = 0;           // the rate the certificate's paid days are paid at (0: none)
  int episodeDays = 0;       // the days of incapacity of the episode through this certificate
  double difference = 0;     // the difference owed for the episode's days before, in the two amounts
};
SplitResult splitLeaveDays(Certificate& c, int kind, double maxCIC, double W, const LeaveRule& rule = {},
                           const Episode& before = {});

// After field `i` changed: the base gives the amount a day = base / W, the amount a day gives the base = W x it
// (each 0 when W is 0); then, for the fields 0 to 2, the split of the chosen kind (-1: none) runs again.
SplitResult recomputeAfterField(Certificate& c, int i, int chosenKind, double maxCIC, double W, const LeaveRule& rule = {},
                                const Episode& before = {});

// The benefit base, as the server computes it for every caller (BazaCalculCM, company/objects/salarii.sql): the N
// months before the certificate's month T (the last months of the previous year's company schema when T - N falls
// before January and that schema exists). Each month found gives its gross with its medical-leave indemnities, at
// most 12 minimum wages of its sheet, and its days of contribution: its sheet's working days less its unpaid
// absences and the unpaid days of its certificates and, in the month of the hire, the working days before it. S is
// the gross sum, A = S / months found, W = the days / months found, Z = S / the days (the amount a day). No month
// found is no error: `found` 0 and every month `missing` (a new hire's first month, a January without last year's
// schema); the base is typed.
struct LeaveBase {
  double grossSum = 0;        // S, the gross sum of the months found
  int monthsAsked = 0;        // N, the months asked for (NrLuniCm)
  int found = 0;              // months that hold a pay row
  double monthlyAverage = 0;  // A = S / found, as shown
  double averageDays = 0;     // W, the average days of contribution, as shown
  double monthlyBase = 0;     // B, the average as its field holds it
  double dailyRate = 0;       // Z = S / the days, as its field holds it
  QString error;     // what is missing, named; empty when the base was computed
  QString missing;   // the months asked for that hold no pay row ("11/2025, 12/2025"); the base is the others'
};
LeaveBase computeLeaveBase(ado::Connection* conn, const QString& marca, const QString& grupa, int T);

// Whether month T is validated for the work group (V of its sal_para row); nullopt when the row is missing.
std::optional<bool> isMonthValidated(ado::Connection* conn, const QString& grupa, int T);

}  // namespace sickleave
