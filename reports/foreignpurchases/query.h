#pragma once
// The import and export invoices: the invoice and product conditions read from the window, the
// statement of each layout (per partner, per day, plain list) and what a run changes in its report
// object.
#include "reports/frame/productfilters.h"
#include "reports/frame/statement.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace frame { class FrameController; struct RunPlan; }

namespace foreignpurchases {

inline const QString kImport = QStringLiteral("Import");
inline const QString kExport = QStringLiteral("Export");

// The categories of cmbCategorie after its empty first entry, by report kind.
QStringList categoryEntries(const QString& reportKind);

enum class Layout { PerPartner, PerDay, Plain };

struct InvoiceFilters {
  QString reportKind;
  QString grouping;             // cmbTipRaport: "Furnizor" or "Client" (per partner), "Zi"
  bool totals = false;          // chkTotale: the plain list
  QString sort;                 // cmbSortare: "Data", "Numar Document", "Furnizor" or "Client"
  bool temporary = false;       // chkLohn: the temporary imports or exports too
  int category = -1;            // cmbCategorie: the Fel of the chosen category; -1: none chosen
  QList<int> depots;            // ticked; empty: every depot
  QString agentCode;            // ChosenAgentCode
  frame::ProductPartnerFilters products;  // product and partner filters (the kind read apart)
  QDate from, to;

  bool imports() const { return reportKind == kImport; }
  Layout layout() const;
  // Whose invoices and partners the run reads: per partner by the grouping's word, else by the kind.
  bool supplierSide() const;
};

InvoiceFilters readFilters(frame::FrameController& fc);

// The document kinds EC read: imports 63 (and 89, the temporary ones), any other kind the exports 13, 77 and
// their returns 78 (and 79).
QList<int> documentKinds(const InvoiceFilters& f);
// The product kinds a line must be of while no category is chosen.
QList<int> defaultProductKinds(const InvoiceFilters& f);
// What the print says it covers: "Categorii de produse: " and the labels of the chosen kind, or of the
// default kinds while none is chosen.
QString coveredKinds(const InvoiceFilters& f);

frame::Statement invoiceStatement(const InvoiceFilters& f);

frame::RunPlan runPlan(const InvoiceFilters& f);

}  // namespace foreignpurchases
