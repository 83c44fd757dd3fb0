#pragma once
// The receipt note's line area: 16 lines over the goods the host loads; the user prices each line
// for sale by sale price, markup or value and moves through the list; no line is added, inserted
// or deleted.
#include "editors/receiptlines/linienir.h"
#include "editors/template/linewindow.h"
#include "shared/rowmodel/linemodel.h"

#include <QWidget>
#include <memory>

class multilineNir : public QWidget, private lines::LineHost, private lines::LineListener {
  Q_OBJECT
  Q_PROPERTY(ColLiniiS* LiniiF READ LiniiF)
  Q_PROPERTY(bool vizualizeaza READ vizualizeaza WRITE setVizualizeaza)

public:
  Q_INVOKABLE explicit multilineNir(QWidget* parent = nullptr);
  ~multilineNir() override;

  // One received line: quantity, purchase price `PretA`, sale price `Pret`.
  Q_INVOKABLE void PuneLinie(const QString& CodProdus, const QString& DenumireProdus, double Cantitate, double PretA,
                             double Pret);
  Q_INVOKABLE void Foc();
  Q_INVOKABLE void Bloc(bool debloc);
  Q_INVOKABLE void Vizul();
  // The line being edited written into the collection as its control shows it (a save reads every cell).
  Q_INVOKABLE void ScrieLinia() { window_->writeBackCurrent(); }

  ColLiniiS* LiniiF() const { return collection_; }
  bool vizualizeaza() const { return window_->state.viewOnly; }
  void setVizualizeaza(bool v) { window_->state.viewOnly = v; }
  LinieNIR* LinieDoc(int index) const { return lines_.at(index - 1); }
  int current() const { return window_->current(); }

signals:
  void TotalDocument(double Net, double Adaos);
  void EscapeDocument();

private:
  bool ask(const QString&) override { return false; }
  void tell(const QString&) override {}
  void stock(bool, const QString&, double, double&) override {}
  void total(double) override {}
  void escape() override { emit EscapeDocument(); }
  void productRequest(const QString&) override {}
  void lineKeyDown(int i, int& k, int s, int f, bool& sj) override { window_->lineKeyDown(i, k, s, f, sj); }
  void lineProductRequest(int, int, int, const QString&) override {}
  void lineFocused(int i) override { window_->lineFocused(i); }
  void totals();

  ColLiniiS* collection_;
  lines::CollectionStore store_{nullptr};
  QList<LinieNIR*> lines_;
  std::unique_ptr<lines::LineWindow> window_;
};
