#pragma once
// The product and partner filters that the sales, purchase and order windows share: the same fields
// read the same way, the same conditions in the statement.
#include "reports/frame/descriptor.h"
#include "reports/frame/statement.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace frame {

class FrameController;

struct ProductPartnerFilters {
  QString producerCode;     // ChosenProducerCode
  int productKind = 0;      // cmbCategorie ListIndex: 0 none, n + 1 the kind Fel = n
  QString productType;      // txtTipProdus
  QString productGroup;     // txtGrupaProdus
  QString productSubgroup;  // txtSubGrupaProdus
  QString productText;      // txtCodProdus
  QString productCode;      // ChosenProductCode
  QString partnerType;      // txtTipClient
  QString partnerCategory;  // txtCatClient
  QString partnerCode;      // ChosenPartnerCode

  // Reads the fields; leftover partner text without a chosen partner filters on no partner, so the
  // field is emptied.
  void readProductPartner(FrameController& fc);

  // The columns of the partner side a statement reads (clients or suppliers).
  struct PartnerColumns {
    QString type, category, key;
  };
  // Appends the conditions of the filters that are set, each value a parameter.
  void addProductPartnerConditions(QStringList& where, Statement& st, const PartnerColumns& partner) const;
  // What a print says of the filters that are set: "Tip: ...", "Grupa: ...", "Subgrupa: ...", "Produs: ...",
  // then the partner's ("Tip client: ...", "Categorie client: ...", "Client: ..." with `partnerWord`
  // "client"; "furnizor" for the suppliers).
  QStringList selectionParts(const QString& partnerWord) const;
};

// What a print says of a period, the selection of documents and the depots: "Perioada: 01/03/2026 -
// 31/03/2026", the selection when it is not empty, "Toate depozitele" or "Depozite: 1, 2".
QStringList periodAndDepots(const QDate& from, const QDate& to, const QString& selection, const QList<int>& depots);

// The keys the windows of the sales frame share: cmbTipRaport, chkTotale, cmbSortare (passed over while
// disabled) and Deladata; and the buttons Raport (Left and Up to `beforeRun`), cmbVizual, cmdExit and cmdViz.
namespace saleskeys {
QList<KeyRule> head();
QList<KeyRule> buttons(const FocusTarget& beforeRun);
}  // namespace saleskeys

}  // namespace frame
