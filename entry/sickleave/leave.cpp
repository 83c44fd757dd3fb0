#include "entry/sickleave/leave.h"

#include "platform/ado/ado.h"
#include "shared/numericfield/numbertext.h"

#include <cmath>

namespace sickleave {

const QStringList& kindCaptions() {
  static const QStringList k{QStringLiteral("100% Boli Profesionale"), QStringLiteral("100% Boli Speciale"),
                             QStringLiteral("85% Maternitate"),        QStringLiteral("85% CIC"),
                             QStringLiteral("55-75% Boala Obisn. vech >5ani"), QStringLiteral("55-75% Boala Obisnuita"),
                             QStringLiteral("75% Boli Cardiovasculare")};
  return k;
}

double LeaveRule::rate(int kind, double days) const {
  if (kind == 4 && seniority) return *seniority;
  return days <= 7 ? upTo7 : days <= 14 ? upTo14 : from15;
}

LeaveRule leaveRuleOn(ado::Connection* conn, const QDate& start) {
  LeaveRule r;
  ado::RecordsetPtr rs = conn->Execute(
      QStringLiteral("SELECT TOP 1 ZileNeplatite, ZileFirma, Procent7, Procent14, Procent15, ProcentVechime FROM sal_cmreguli "
                     "WHERE DeLa <= ? ORDER BY DeLa DESC"),
      {QDateTime(start, QTime(0, 0))});
  if (rs->EOF_()) return r;
  r.unpaid = rs->fields()[0].toInt();
  r.firmDays = rs->fields()[1].toInt();
  r.upTo7 = rs->fields()[2].toDouble() / 100;
  r.upTo14 = rs->fields()[3].toDouble() / 100;
  r.from15 = rs->fields()[4].toDouble() / 100;
  r.seniority = rs->fields()[5].isNull() ? std::nullopt : std::optional<double>(rs->fields()[5].toDouble() / 100);
  return r;
}

bool owesCass(int kind) { return kind == 4 || kind == 5; }
bool untaxed(int kind) { return kind == 2 || kind == 3; }

double shown(double value, int decimals) {
  if (!std::isfinite(value)) return 0;
  QString t = numericfield::FormatValue(value, decimals);
  t.remove(QLatin1Char(','));
  return t.toDouble();
}

double Certificate::field(int i) const {
  const double* f[] = {&workingDays, &monthlyBase, &dailyRate, &employerDays, &employerAmount,
                       &unpaidDays,  &fundDays,    &fundAmount, &childCareDays, &childCareAmount};
  return i >= 0 && i < 10 ? *f[i] : 0;
}

void Certificate::setField(int i, double v) {
  double* f[] = {&workingDays, &monthlyBase, &dailyRate, &employerDays, &employerAmount,
                 &unpaidDays,  &fundDays,    &fundAmount, &childCareDays, &childCareAmount};
  const int decimals[] = {0, 2, 2, 0, 2, 0, 0, 2, 0, 2};
  if (i >= 0 && i < 10) *f[i] = shown(v, decimals[i]);
}

Episode episodeThrough(ado::Connection* conn, const QString& marca, int continued) {
  Episode e;
  e.continues = true;
  QList<int> seen;
  for (int id = continued; id > 0;) {
    if (seen.contains(id)) {
      e.error = QStringLiteral("Certificatele episodului se continua unul pe altul in cerc (IdSal %1).").arg(id);
      return e;
    }
    seen << id;
    ado::RecordsetPtr rs = conn->Execute(
        QStringLiteral("SELECT Data, DataSfarsit, ZileCM, Neplatite, PlatiteFirma, PlatiteStat, MediaBaza, SumaZi, "
                       "ISNULL(Continua, 0) FROM sal_CMsal WHERE IdSal = ? AND Cod = ?"),
        {id, marca});
    if (rs->EOF_()) {
      e.error = QStringLiteral("Certificatul continuat nu mai exista pentru marca %1.").arg(marca);
      return e;
    }
    const QDate first = rs->fields()[0].Value().toDate();
    const QDate last = rs->fields()[1].isNull() ? QDate() : rs->fields()[1].Value().toDate();
    if (id == continued) e.lastDay = last;
    e.calendarDays += last.isValid() ? int(first.daysTo(last)) + 1 : rs->fields()[2].toInt();
    e.unpaidDays += rs->fields()[3].toDouble();
    e.employerDays += rs->fields()[4].toDouble();
    e.fundDays += rs->fields()[5].toDouble();
    e.initialStart = first;
    e.monthlyBase = rs->fields()[6].toDouble();
    e.dailyRate = rs->fields()[7].toDouble();
    id = rs->fields()[8].toInt();
  }
  return e;
}

SplitResult splitLeaveDays(Certificate& c, int kind, double maxCIC, double W, const LeaveRule& rule, const Episode& before) {
  SplitResult r;
  for (int i : {3, 4, 6, 7, 8, 9}) c.setField(i, 0);
  const double days = c.workingDays, daily = c.dailyRate;
  r.episodeDays = before.calendarDays + std::max(c.calendarDays, int(days));
  // The days after the unpaid ones: the employer's (what the episode left of them) first, then the fund's.
  auto employerThenFund = [&](double rate, double unpaid, double employerDays) {
    const double paid = std::max(0.0, days - unpaid);
    const double employer = std::min(paid, std::max(0.0, employerDays - before.employerDays));
    r.rate = paid > 0 ? rate : 0;
    c.setField(3, employer);
    c.setField(4, employer * daily * rate);
    if (paid > employer) {
      c.setField(6, paid - employer);
      c.setField(7, (paid - employer) * daily * rate);
    }
  };
  auto ordinaryIllness = [&] {
    if (rule.unpaid > 0) c.setField(5, std::min<double>(days, std::max(0.0, rule.unpaid - before.unpaidDays)));
    // The cardiovascular diseases keep 75 % whatever the episode's length.
    const double rate = kind == 6 ? 0.75 : rule.rate(kind, r.episodeDays);
    employerThenFund(rate, rule.unpaid > 0 ? c.unpaidDays : 0, rule.firmDays);
    // The episode passed into a higher band: the days before are paid the difference with this certificate.
    const double earlier = before.continues && kind != 6 ? rule.rate(kind, before.calendarDays) : rate;
    if (rate > earlier) {
      const double employerDifference = shown(before.employerDays * daily * (rate - earlier), 2);
      const double fundDifference = shown(before.fundDays * daily * (rate - earlier), 2);
      c.setField(4, c.employerAmount + employerDifference);
      c.setField(7, c.fundAmount + fundDifference);
      r.difference = employerDifference + fundDifference;
    }
  };
  switch (kind) {
    case 0:
      c.setField(3, days);
      c.setField(4, days * daily);
      r.rate = days > 0 ? 1 : 0;
      break;
    case 1: employerThenFund(1, 0, rule.firmDays); break;
    case 4:
    case 5:
    case 6: ordinaryIllness(); break;
    case 2:
      c.setField(6, days);
      c.setField(7, days * daily * 0.85);
      r.rate = days > 0 ? 0.85 : 0;
      break;
    case 3:
      c.setField(8, days);
      r.rate = days > 0 ? 0.85 : 0;
      if (c.monthlyBase > maxCIC) {
        r.ceilingWarning = true;
        c.setField(9, W == 0 ? 0 : days * (maxCIC / W) * 0.85);
      } else {
        c.setField(9, days * daily * 0.85);
      }
      break;
    default: break;
  }
  return r;
}

SplitResult recomputeAfterField(Certificate& c, int i, int chosenKind, double maxCIC, double W, const LeaveRule& rule,
                                const Episode& before) {
  if (i == 1) c.setField(2, W == 0 ? 0 : c.monthlyBase / W);
  if (i == 2) c.setField(1, W * c.dailyRate);
  if (i < 0 || i > 2 || chosenKind < 0) return {};
  return splitLeaveDays(c, chosenKind, maxCIC, W, rule, before);
}

LeaveBase computeLeaveBase(ado::Connection* conn, const QString& marca, const QString& grupa, int T) {
  // One rule for the window and the demo: the server's BazaCalculCM (company/objects/salarii.sql).
  LeaveBase b;
  ado::RecordsetPtr rs = conn->Execute(
      QStringLiteral("SELECT eroare, luni, gasite, suma, medie, zilemedii, pezi, lipsa FROM BazaCalculCM(?, ?, ?)"),
      {marca, grupa, T});
  auto f = rs->fields();
  b.error = f[0].isNull() ? QString() : f[0].toString();
  if (!b.error.isEmpty()) return b;
  b.monthsAsked = f[1].toInt();
  b.found = f[2].toInt();
  b.grossSum = f[3].toDouble();
  b.monthlyAverage = f[4].toDouble();
  b.averageDays = f[5].toDouble();
  b.monthlyBase = b.monthlyAverage;
  b.dailyRate = f[6].toDouble();
  b.missing = f[7].toString();
  return b;
}

std::optional<bool> isMonthValidated(ado::Connection* conn, const QString& grupa, int T) {
  ado::RecordsetPtr rs = conn->Execute(QStringLiteral("SELECT V FROM sal_para WHERE Grupa = ? AND T = ?"), {grupa, T});
  if (rs->EOF_()) return std::nullopt;
  return rs->fields()[0].toInt() != 0;
}

}  // namespace sickleave
