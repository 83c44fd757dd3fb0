#pragma once
// The delivery note's line area: 21 one-line controls over the document's line collection.
#include "editors/template/aviz.h"
#include "editors/template/linewindow.h"
#include "shared/rowmodel/linemodel.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class multilineA : public QWidget, private lines::LineHost, private lines::LineListener {
  Q_OBJECT
  Q_PROPERTY(ColLiniiS* LiniiF READ LiniiF)
  Q_PROPERTY(quint8 Ec READ Ec WRITE setEc)
  Q_PROPERTY(bool vizualizeaza READ vizualizeaza WRITE setVizualizeaza)
  Q_PROPERTY(int NrLiniiDoc READ NrLiniiDoc WRITE setNrLiniiDoc)

public:
  Q_INVOKABLE explicit multilineA(QWidget* parent = nullptr);
  ~multilineA() override;

  Q_INVOKABLE void Initial(bool doardebloc, bool DoarOlinie = false);
  Q_INVOKABLE void Vizul();
  Q_INVOKABLE void PuneLinie(const QString& CodProdus, const QString& DenumireProdus, double Cantitate, double Pret,
                             bool Incarcare);
  Q_INVOKABLE void Foc(short txt);
  Q_INVOKABLE void AmIncarcat();
  // The product lookup the line asked for found nothing: the line gets back what it held.
  Q_INVOKABLE void NuAmGasit() { window_->restoreRequested(); }
  // The line being edited written into the collection as its control shows it (a save reads every cell).
  Q_INVOKABLE void ScrieLinia() { window_->writeBackCurrent(); }

  ColLiniiS* LiniiF() const { return collection_; }
  quint8 Ec() const { return quint8(window_->state.Ec); }
  void setEc(quint8 v) { window_->state.Ec = v; }
  bool vizualizeaza() const { return window_->state.viewOnly; }
  void setVizualizeaza(bool v) { window_->state.viewOnly = v; }
  int NrLiniiDoc() const { return window_->state.NrLiniiDoc; }
  void setNrLiniiDoc(int v) { window_->state.NrLiniiDoc = v; }

  lines::Aviz* LinieDoc(int index) const { return lines_.at(index - 1); }  // 1 to 21
  int current() const { return window_->current(); }

signals:
  // Cancel goes out False; a host sets it True for the user's Yes.
  void MesajDeJos(const QString& b, short tip, bool& Cancel);
  void ScadeStoc(bool Sterge, const QString& CopProdus, double dllCantitate, double& ocxCantitate);
  void TotalDocument(double Net);
  void EscapeDocument();
  void ProdusNou(const QString& b);

private:
  bool ask(const QString& q) override;
  void tell(const QString& m) override;
  void stock(bool release, const QString& code, double held, double& granted) override;
  void total(double net) override { emit TotalDocument(net); }
  void escape() override { emit EscapeDocument(); }
  void productRequest(const QString& filter) override { emit ProdusNou(filter); }
  void lineKeyDown(int i, int& k, int s, int f, bool& sj) override;
  void lineProductRequest(int i, int k, int s, const QString& f) override;
  void lineFocused(int i) override { window_->lineFocused(i); }

  QPointer<ColLiniiS> collection_;
  lines::CollectionStore store_{nullptr};
  QList<lines::Aviz*> lines_;
  std::unique_ptr<lines::LineWindow> window_;
};
