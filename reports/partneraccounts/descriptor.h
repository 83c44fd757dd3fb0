#pragma once
// The partner account card window as the report frame runs it: its lookups, keyboard chain, dates,
// currency choice and run, and the presets of a card opened for one partner.
#include "reports/frame/controller.h"
#include "reports/frame/descriptor.h"
#include "reports/partneraccounts/card.h"

namespace partneraccounts {

const frame::WindowDescriptor& windowDescriptor();

// What every partner window shares: the four lookups, the refusal of edited filters, the stale codes,
// the supplier captions of `supplierKind`, the first focus, and the button keys (Tab and Right
// forward, Left and Up back, Enter and Space press, every other key swallowed).
void partnerWindow(frame::WindowDescriptor& d, const QString& clientKind, const QString& supplierKind);
QList<frame::KeyRule> buttonKeys(const QString& button, const QStringList& forward, const QStringList& left,
                                 const QStringList& up);

// The report object of a currency choice (0 "Moneda Document", 1 "Echivalent ROL").
QString layoutObject(int currencyIndex);

// After the window has loaded: with a partner code, the panel is hidden, the partner's name read into
// the partner field as a choice, the end date set (LaData within the financial year's range, else 31
// January of the next year) and the card run at once. Without one no partner is chosen. A code that
// names no partner is said and leaves the filters shown. True when the card was run.
bool applyPreset(frame::FrameController& fc, const QString& codTert, const QDate& laData);

}  // namespace partneraccounts
