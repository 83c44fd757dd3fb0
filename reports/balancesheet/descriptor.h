#pragma once
// The balance sheet window described for the report frame.
#include "reports/frame/descriptor.h"

namespace frame { class FrameController; }

namespace balancesheet {

inline const QString Currency = QStringLiteral("CmbValuta");
inline const QString Rate = QStringLiteral("txtCurs");
inline const QString Lei = QStringLiteral("ROL");
inline const QString BadRate = QStringLiteral("Cursul valutar trebuie sa fie un numar mai mare decat 0.");

const frame::WindowDescriptor& windowDescriptor();

// The call of dbo.bilant for the period and the rate: every value a parameter.
frame::Statement composeStatement(const QDate& from, const QDate& to, double rate);

// A rate the balance sheet can divide by: above 0.
bool validRate(double rate);

}  // namespace balancesheet
