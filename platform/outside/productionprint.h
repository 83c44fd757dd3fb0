#pragma once
// The production print viewers, components outside the system: the production order
// (ProgID "WorkOrderPrint.dllWorkOrderSQL") and the production handover note ("HandoverPrint.dllNotaPSQL").
// Both take AvizView(DePrintat, record, AppPath): the record (docs/records.md, `WorkOrder` and
// `HandoverNote`, bound by name) is copied; DePrintat False shows the document in a window of its own
// with print and PDF export, True prints it on the default printer.
#include <QDialog>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QVector>

namespace ado { class Recordset; }

namespace outside {

enum class ProductionDocument { WorkOrder, HandoverNote };

// The document as the viewers lay it out (HTML), from the record's rows by field name in lower case.
QString productionDocumentHtml(ProductionDocument kind, const QVector<QVariantMap>& rows);
// The window title of a document ("Comanda de productie CP 1", "Nota de predare 1").
QString productionDocumentTitle(ProductionDocument kind, const QVector<QVariantMap>& rows);

// The viewer's window: the document, "Tipareste" and "Export PDF".
class ProductionPrintWindow : public QDialog {
  Q_OBJECT
public:
  ProductionPrintWindow(ProductionDocument kind, const QVector<QVariantMap>& rows, QWidget* parent = nullptr);
  QString html() const { return html_; }
  void print();  // on the default printer; without one, says so
  // The document as a PDF file, written whole or not at all; false (and why in `error`) when the
  // file cannot be written.
  bool exportPdf(const QString& path, QString* error = nullptr) const;
private:
  QString html_;
};

class ProductionPrint : public QObject {
  Q_OBJECT
public:
  ProductionPrint(ProductionDocument kind, QObject* parent) : QObject(parent), kind_(kind) {}
  Q_INVOKABLE void AvizView(bool DePrintat, ado::Recordset* record, const QString& AppPath = {});
private:
  ProductionDocument kind_;
};

class dllWorkOrderSQL : public ProductionPrint {
  Q_OBJECT
public:
  explicit dllWorkOrderSQL(QObject* parent = nullptr) : ProductionPrint(ProductionDocument::WorkOrder, parent) {}
};

class dllNotaPSQL : public ProductionPrint {
  Q_OBJECT
public:
  explicit dllNotaPSQL(QObject* parent = nullptr) : ProductionPrint(ProductionDocument::HandoverNote, parent) {}
};

}  // namespace outside
