#pragma once
// The invoice's line area: 16 invoice lines over the document's line collection, with discount,
// VAT rate, excise, customs code and tax per line, stock asked of the host for the document
// kinds and product kinds that move stock, and the host's excise, VAT, cost-centre and purchase
// price entries on Alt keys.
#include "editors/invoicelines/factura.h"
#include "editors/template/linewindow.h"
#include "shared/rowmodel/linemodel.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class multiline : public QWidget, private lines::LineHost, private lines::LineListener {
  Q_OBJECT
  Q_PROPERTY(ColLiniiS* LiniiF READ LiniiF)
  Q_PROPERTY(quint8 Ec READ Ec WRITE setEc)
  Q_PROPERTY(bool vizualizeaza READ vizualizeaza WRITE setVizualizeaza)
  Q_PROPERTY(int NrLiniiDoc READ NrLiniiDoc WRITE setNrLiniiDoc)
  Q_PROPERTY(double Accize WRITE setAccize)
  Q_PROPERTY(double Tva WRITE setTva)
  Q_PROPERTY(QString CodVamal WRITE setCodVamal)

public:
  Q_INVOKABLE explicit multiline(QWidget* parent = nullptr);
  ~multiline() override;

  Q_INVOKABLE void Initial(bool doardebloc, bool DoarOlinie = false);
  Q_INVOKABLE void Vizul();
  Q_INVOKABLE void PuneLinie(const QString& CodProdus, const QString& DenumireProdus, double Cantitate, double Pret,
                             double Discount, double Accize, double Tva, quint8 Tip, bool Incarcare,
                             const QString& CodVamal = QString(), double TaxeVamale = 0);
  Q_INVOKABLE void Foc(short txt);
  Q_INVOKABLE void Deconsing();
  Q_INVOKABLE void PuneTaxe(double TaxeVal, short Criteri);
  Q_INVOKABLE void AmIncarcat() { collection_->NeSChimbat(); }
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
  // The total excise of the current line (stored per unit), its VAT rate, its customs code.
  void setAccize(double total);
  void setTva(double rate);
  void setCodVamal(const QString& code);

  Factura* LinieDoc(int index) const { return lines_.at(index - 1); }  // 1 to 16
  int current() const { return window_->current(); }
  // Whether a line of product kind `kind` moves stock in a document of kind `Ec`.
  static bool MovesStock(int Ec, int kind);

signals:
  // Tip 4 asks: Cancel True is the user's No, False the Yes.
  void MesajDeJos(const QString& b, short Tip, bool& Cancel);
  void ScadeStoc(bool Sterge, const QString& CopProdus, double dllCantitate, double& ocxCantitate, short Crt);
  void Accize(double ValooreNeta, double Acc, const QString& OmDebine, bool Tip);
  void TotalDocument(double Net, double Acc, double Tva);
  void EscapeDocument(bool& Cancel);
  void ProdusNou(const QString& b);
  void Centre(double SiCedaca, short Cst);
  void PretAchizitie(double dblPretAchizitie, short intPozitie);

private:
  bool ask(const QString& q) override;
  void tell(const QString& m) override;
  void stock(bool release, const QString& code, double held, double& granted) override;
  void stockLine(bool release, const QString& code, double held, double& granted, int line) override;
  void total(double) override;
  void escape() override {}
  bool escapeGoesOn() override;
  void productRequest(const QString& filter) override { emit ProdusNou(filter); }
  void centre(double value, int line) override { emit Centre(value, short(line)); }
  void lineKeyDown(int i, int& k, int s, int f, bool& sj) override;
  void lineProductRequest(int i, int k, int s, const QString& f) override {
    lineFocused(i);
    window_->lineProductRequest(i, k, s, f);
  }
  void lineFocused(int i) override;
  lines::LineWindowSpec windowConfig();
  // The entry of the current line; null before any line had the focus.
  clsLiniiS* currentEntry() const;

  QPointer<ColLiniiS> collection_;
  lines::CollectionStore store_{nullptr};
  QList<Factura*> lines_;
  std::unique_ptr<lines::LineWindow> window_;
  bool focused_ = false;  // a line has had the focus
};
