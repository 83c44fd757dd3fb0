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
// The days the employer pays before the state takes over (kind 1).
constexpr int kFirmDays = 7;

// The rule of an ordinary-illness certificate (kinds 4 and 5) in force on the day it starts (sal_cmreguli):
// the first `unpaid` days unpaid, the next `firmDays` paid by the employer, the rest by the health insurance
// fund; the rate by the certificate's days (up to 7, 8 to 14, from 15) or, for kind 4, `seniority` when the
// rule has one. The default is the rule before the dated ones: 7 employer days from the first, 75 % and 85 %.
struct LeaveRule {
  int unpaid = 0;
  int firmDays = kFirmDays;
  double upTo7 = 0.75, upTo14 = 0.75, from15 = 0.75;
  std::optional<double> seniority = 0.85;
  double rate(int kind, double days) const;
};
LeaveRule leaveRuleOn(ado::Connection* conn, const QDate& start);

// Whether a certificate kind's indemnity owes CASS (ordinary illness, kinds 4 and 5; GEO 34/2024).
bool owesCass(int kind);

// A value as a field with `decimals` places holds it (amounts 2, days 0).
double shown(double value, int decimals);

// The ten certificate fields, by the index of their NumericField.
struct Certificate {
  double D = 0;   // 0 days of the certificate
  double B = 0;   // 1 monthly base
  double Z = 0;   // 2 amount per day
  double FD = 0;  // 3 days paid by the employer
  double FA = 0;  // 4 amount paid by the employer
  double U = 0;   // 5 unpaid days
  double SD = 0;  // 6 days paid by the state
  double SA = 0;  // 7 amount paid by the state
  double CD = 0;  // 8 child-care days
  double CA = 0;  // 9 child-care amount
  double field(int i) const;
  void setField(int i, double v);  // held as the field shows it
};

// The six split fields for kind `kind` from D, Z and B as shown; U is kept, but for an ordinary illness it
// is the rule's unpaid days. Above the child-care ceiling `maxCIC` the child-care amount is
// D x (maxCIC / W) x 0.85 (0 when W is 0) and `ceilingWarning` is set.
struct SplitResult {
  bool ceilingWarning = false;
};
SplitResult splitLeaveDays(Certificate& c, int kind, double maxCIC, double W, const LeaveRule& rule = {});

// After field `i` changed: B gives Z = B / W, Z gives B = W x Z (each 0 when W is 0); then, for the
// fields 0 to 2, the split of the chosen kind (-1: none) runs again. Returns the split's result.
SplitResult recomputeAfterField(Certificate& c, int i, int chosenKind, double maxCIC, double W, const LeaveRule& rule = {});

// The benefit base: the N months before the certificate's month T (the last months of the previous
// year's company schema when T - N falls before January and that schema exists). Each month found gives
// its gross, at most 12 minimum wages of its sheet, and its days of contribution: its sheet's working
// days less the leave days and unpaid absences of its row. S is the gross sum, A = S / months found,
// W = the days / months found, Z = S / the days (the amount a day).
struct LeaveBase {
  double S = 0;      // gross sum of the months found
  int N = 0;         // months asked for (NrLuniCm)
  int found = 0;     // months that hold a pay row
  double A = 0;      // monthly average, as shown
  double W = 0;      // average days of contribution, as shown
  double B = 0;      // the average as its field holds it
  double Z = 0;      // S / the days as its field holds it
  QString error;     // what is missing, named; empty when the base was computed
  QString missing;   // the months asked for that hold no pay row ("11/2025, 12/2025"); the base is the others'
};
LeaveBase computeLeaveBase(ado::Connection* conn, const QString& marca, const QString& grupa, int T);

// Whether month T is validated for the work group (V of its sal_para row); nullopt when the row is missing.
std::optional<bool> isMonthValidated(ado::Connection* conn, const QString& grupa, int T);

}  // namespace sickleave
