#pragma once
// The VAT journals window as data for the report frame.
#include "reports/frame/descriptor.h"
#include "reports/taxbooks/journal.h"

namespace report {
class Report;
}

namespace taxbooks {

inline const QString Source = QStringLiteral("CmbSursa");
inline const QString Vat = QStringLiteral("cmbTVA");
inline const QString PartnerAccount = QStringLiteral("txtContTert");
inline const QString ValidatedOnly = QStringLiteral("ckkExport");
inline const QString CompanyIdSlot = QStringLiteral("IdSoc");
// The captions the filter summary repeats.
inline const QString SourceLabel = QStringLiteral("Label1(2)");
inline const QString VatLabel = QStringLiteral("Label1(3)");
inline const QString AccountLabel = QStringLiteral("Label1(4)");

const frame::WindowDescriptor& windowDescriptor();

// The journal's filters as the window holds them.
Filters readFilters(frame::FrameController& fc);

// The rules of a journal's report object while it is laid out: the TOTAL's VAT split into the VAT due
// (exigible) and the VAT not yet due (the lines marked 1), and the purchase lines whose lines disagree
// with their header VAT in red.
void prepareJournal(report::Report& r, Journal journal);

}  // namespace taxbooks
