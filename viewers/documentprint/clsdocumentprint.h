#pragma once
// clsDocumentPrint: the print viewer of the documents whose template reads one record by its column
// names: the accounting note (NotaContabila.rpt: Unitatea, NrDoc, DataDoc, Explicatie on every row,
// a posting a row: Cont, DenCont, Expl, Debit, Credit) and the price list (ListaPreturi.rpt: Unitatea,
// Lp, DenLista on every row, a product a row: Cod, Denumire, UM, Pret, Valuta). The viewer opens the
// template named, binds the record and prints at once (one copy) or shows the document in its window
// RptDocument, whose buttons print and export it. Failures reach the caller as the error of the call:
// 5 for a template that is not one of the two, 53 for a missing file, 3021 for an empty record.
#include "platform/ado/ado.h"
#include "viewers/common/printwindow.h"

#include <QObject>
#include <QString>

namespace documentprint {

class RptDocument : public viewers::PrintWindow {
  Q_OBJECT
public:
  explicit RptDocument(QWidget* parent = nullptr);

  void AvizView(bool DePrintat, ado::Recordset* myrs, const QString& AppPath, const QString& Sablon);

  // The template the last call opened.
  const QString& templateName() const { return template_; }

private:
  QString template_;
};

class clsDocumentPrint : public QObject {
  Q_OBJECT
public:
  Q_INVOKABLE explicit clsDocumentPrint(QObject* parent = nullptr);

  Q_INVOKABLE void AvizView(bool DePrintat, ado::Recordset* myrs, const QString& AppPath, const QString& Sablon);

  // The viewer's window while it is loaded (one per process), nullptr otherwise.
  static RptDocument* window();
};

}  // namespace documentprint
