#pragma once
// The balance sheet window described for the report frame.
#include "reports/frame/descriptor.h"

namespace frame { class FrameController; }

namespace balancesheet {

inline const QString Currency = QStringLiteral("CmbValuta");
inline const QString Rate = QStringLiteral("txtCurs");
inline const QString Lei = QStringLiteral("ROL");
inline const QString BadRate = QStringLiteral("Cursul valutar trebuie sa fie un numar mai mare decat 0.");
inline const QString RateNotGiven =
    QStringLiteral("Introduceti cursul valutar al monedei %1: la cursul 1 bilantul ar arata sumele in lei.");

const frame::WindowDescriptor& windowDescriptor();

// The call of dbo.bilant for the period and the rate: every value a parameter.
frame::Statement composeStatement(const QDate& from, const QDate& to, double rate);

// A rate the balance sheet can divide by: above 0.
bool validRate(double rate);

// The printout's period and currency lines ("Perioada: 01/01/2026 - 31/12/2026", "Moneda: EUR, la cursul
// de 4,9750 lei" or "Moneda: lei").
QList<QPair<QString, QString>> headingTexts(const QDate& from, const QDate& to, const QString& currency, double rate);

}  // namespace balancesheet
