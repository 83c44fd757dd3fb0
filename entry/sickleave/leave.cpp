#include "entry/sickleave/leave.h"

#include "platform/ado/ado.h"
#include "shared/numericfield/numbertext.h"

#include <QRegularExpression>
#include <cmath>

namespace sickleave {

const QStringList& kindCaptions() {
  static const QStringList k{QStringLiteral("100% Boli Profesionale"), QStringLiteral("100% Boli Speciale"),
                             QStringLiteral("85% Maternitate"),        QStringLiteral("85% CIC"),
                             QStringLiteral("85% Boala Obisnuita vech >5ani"), QStringLiteral("75% Boala Obisnuita")};
  return k;
}

double shown(double value, int decimals) {
  if (!std::isfinite(value)) return 0;
  QString t = numericfield::FormatValue(value, decimals);
  t.remove(QLatin1Char(','));
  return t.toDouble();
}

double Certificate::field(int i) const {
  const double* f[] = {&D, &B, &Z, &FD, &FA, &U, &SD, &SA, &CD, &CA};
  return i >= 0 && i < 10 ? *f[i] : 0;
}

void Certificate::setField(int i, double v) {
  double* f[] = {&D, &B, &Z, &FD, &FA, &U, &SD, &SA, &CD, &CA};
  const int decimals[] = {0, 2, 2, 0, 2, 0, 0, 2, 0, 2};
  if (i >= 0 && i < 10) *f[i] = shown(v, decimals[i]);
}

SplitResult splitLeaveDays(Certificate& c, int kind, double maxCIC, double W) {
  SplitResult r;
  for (int i : {3, 4, 6, 7, 8, 9}) c.setField(i, 0);
  const double D = c.D, Z = c.Z;
  auto firmThenState = [&](double rate) {
    if (D <= kFirmDays) {
      c.setField(3, D);
      c.setField(4, D * Z * rate);
    } else {
      c.setField(3, kFirmDays);
      c.setField(4, kFirmDays * Z * rate);
      c.setField(6, D - kFirmDays);
      c.setField(7, (D - kFirmDays) * Z * rate);
    }
  };
  switch (kind) {
    case 0:
      c.setField(3, D);
      c.setField(4, D * Z);
      break;
    case 1: firmThenState(1); break;
    case 4: firmThenState(0.85); break;
    case 5: firmThenState(0.75); break;
    case 2:
      c.setField(6, D);
      c.setField(7, D * Z * 0.85);
      break;
    case 3:
      c.setField(8, D);
      if (c.B > maxCIC) {
        r.ceilingWarning = true;
        c.setField(9, W == 0 ? 0 : D * (maxCIC / W) * 0.85);
      } else {
        c.setField(9, D * Z * 0.85);
      }
      break;
    default: break;
  }
  return r;
}

SplitResult recomputeAfterField(Certificate& c, int i, int chosenKind, double maxCIC, double W) {
  if (i == 1) c.setField(2, W == 0 ? 0 : c.B / W);
  if (i == 2) c.setField(1, W * c.Z);
  if (i < 0 || i > 2 || chosenKind < 0) return {};
  return splitLeaveDays(c, chosenKind, maxCIC, W);
}

namespace {

const char* kGross = "SALARIUREALIZAT + SN + SOS + SV + AlteSporuri + Stimulente + INDCO";

// The gross of each month between `from` and `to` of one company-year schema (empty: the connection's).
void addMonths(ado::Connection* conn, const QString& schema, const QString& marca, int from, int to, LeaveBase& b) {
  const QString table = schema.isEmpty() ? QStringLiteral("sal_sal") : QStringLiteral("[%1].[sal_sal]").arg(schema);
  ado::RecordsetPtr rs = conn->Execute(
      QStringLiteral("SELECT T, %1 AS Brut FROM %2 WHERE Cod = ? AND T BETWEEN ? AND ?").arg(QLatin1String(kGross), table),
      {marca, from, to});
  for (; !rs->EOF_(); rs->MoveNext()) {
    b.S += rs->fields()[1].toDouble();
    ++b.found;
  }
}

// The schema of the year before the connection's ("demo_2025" for "demo_2026") when it holds sal_sal.
QString previousYear(ado::Connection* conn) {
  static const QRegularExpression re(QStringLiteral("^([a-z0-9_]+)_([0-9]{4})$"));
  const QRegularExpressionMatch m = re.match(conn->Company().toLower());
  if (!m.hasMatch()) return {};
  const QString prev = QStringLiteral("%1_%2").arg(m.captured(1)).arg(m.captured(2).toInt() - 1);
  ado::RecordsetPtr rs = conn->Execute(
      QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_schema = ? AND table_name = 'sal_sal'"), {prev});
  return rs->EOF_() ? QString() : prev;
}

}  // namespace

LeaveBase computeLeaveBase(ado::Connection* conn, const QString& marca, const QString& grupa, int T) {
  LeaveBase b;
  ado::RecordsetPtr p = conn->Execute(
      QStringLiteral("SELECT NrLuniCm, TLL FROM sal_para WHERE T = ? AND Grupa = ?"), {T, grupa});
  if (p->EOF_()) {
    b.error = QStringLiteral("Lipsesc parametrii de salarizare ai lunii %1 pentru grupa \"%2\" (sal_para).").arg(T).arg(grupa);
    return b;
  }
  if (p->fields()[0].isNull() || p->fields()[1].isNull()) {
    b.error = QStringLiteral("Parametrii de salarizare ai lunii %1 pentru grupa \"%2\" nu au %3.")
                  .arg(T)
                  .arg(grupa, p->fields()[0].isNull() ? QStringLiteral("numarul de luni (NrLuniCm)")
                                                       : QStringLiteral("zilele lucratoare (TLL)"));
    return b;
  }
  b.N = p->fields()[0].toInt();
  b.W = shown(p->fields()[1].toDouble(), 2);
  if (b.N > 0) {
    const int first = T - b.N;
    if (T - 1 >= 1) addMonths(conn, {}, marca, std::max(first, 1), T - 1, b);
    if (first < 1) {
      const QString prev = previousYear(conn);
      if (!prev.isEmpty()) addMonths(conn, prev, marca, std::max(12 + first, 1), 12, b);
    }
    if (b.found == 0) {
      b.error = QStringLiteral("Salariatul cu marca %1 nu are salarii in cele %2 luni dinaintea lunii %3 (sal_sal).")
                    .arg(marca)
                    .arg(b.N)
                    .arg(T);
      return b;
    }
  }
  b.S = shown(b.S, 2);
  b.A = b.found == 0 ? 0 : shown(b.S / b.found, 2);
  b.B = b.A;
  b.Z = b.W == 0 ? 0 : shown(b.B / b.W, 2);
  return b;
}

std::optional<bool> isMonthValidated(ado::Connection* conn, const QString& grupa, int T) {
  ado::RecordsetPtr rs = conn->Execute(QStringLiteral("SELECT V FROM sal_para WHERE Grupa = ? AND T = ?"), {grupa, T});
  if (rs->EOF_()) return std::nullopt;
  return rs->fields()[0].toInt() != 0;
}

}  // namespace sickleave
