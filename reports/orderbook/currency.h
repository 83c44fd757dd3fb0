#pragma once
// The value currency (CmbValuta), the rate source (cmbCurs) and the check of the exchange rates that
// a choice of them needs before a report runs.
#include <QString>
#include <QStringList>

namespace frame { class FrameController; }

namespace orderbook::currency {

inline const QString Combo = QStringLiteral("CmbValuta");
inline const QString RateCombo = QStringLiteral("cmbCurs");
inline const QString Lei = QStringLiteral("Echivalent ROL");
inline const QString Document = QStringLiteral("Moneda Document");
inline const QString Reference = QStringLiteral("Curs referinta liste preturi");
inline const QString Daily = QStringLiteral("Ultimul curs B.N.R.");
inline const QString MissingTitle = QStringLiteral("Curs valutar incomplet introdus");

// Fills CmbValuta with its two fixed entries and the currency columns of [Curs Valutar]
// (frame::readCurrencies), and cmbCurs
// with its two entries; both on entry 0. Throws ado::Error when the table cannot be read.
void fill(frame::FrameController& fc);

// The change of CmbValuta: the rate source starts again from its first entry, or stays empty and
// locked while the values are in each order's own currency.
void valueCurrencyChanged(frame::FrameController& fc);

// True when the rates the chosen value currency and rate source need are all there. Otherwise (or
// when the check itself fails) the user has been told what is missing and the result is false.
bool checkExchangeRates(frame::FrameController& fc);

}  // namespace orderbook::currency
