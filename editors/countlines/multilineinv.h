#pragma once
// The inventory list's line area: 21 lines over the list the host loads; the user types counted
// quantities and prices and moves through the list; no line is added, inserted or deleted.
#include "editors/countlines/linieinv.h"
#include "editors/template/linewindow.h"
#include "editors/template/searchstrip.h"
#include "platform/forms/lists.h"
#include "platform/forms/textbox.h"
#include "shared/rowmodel/linemodel.h"

#include <QFrame>
#include <QLabel>

#include <QWidget>
#include <memory>

class multilineINV : public QWidget, private lines::LineHost, private lines::LineListener {
  Q_OBJECT
  Q_PROPERTY(ColLiniiS* LiniiF READ LiniiF)
  Q_PROPERTY(bool vizualizeaza READ vizualizeaza WRITE setVizualizeaza)

public:
  Q_INVOKABLE explicit multilineINV(QWidget* parent = nullptr);
  ~multilineINV() override;

  // Loading one line: book quantity, price, the counted quantity entered so far (given back as it
  // came) and whether its shortage is justified (a new line's is not).
  Q_INVOKABLE void PuneLinie(const QString& CodProdus, const QString& DenumireProdus, double CantitateINI,
                             double PretA, double& CAntitateFinal, bool Justificat = false);
  Q_INVOKABLE void Foc();
  Q_INVOKABLE void Bloc(bool debloc);
  Q_INVOKABLE void Vizul();
  Q_INVOKABLE void AmIncarcat() { collection_->NeSChimbat(); }
  // The line being edited written into the collection as its control shows it (a save reads every cell).
  Q_INVOKABLE void ScrieLinia() { window_->writeBackCurrent(); }

  ColLiniiS* LiniiF() const { return collection_; }
  bool vizualizeaza() const { return window_->state.viewOnly; }
  void setVizualizeaza(bool v) { window_->state.viewOnly = v; }
  LinieINV* LinieDoc(int index) const { return lines_.at(index - 1); }
  int current() const { return window_->current(); }

  // The search strip: a column, a text, Enter finds the next line that holds it.
  lines::SearchStrip* strip;
  QFrame* frmCauta;
  QLabel* z;
  forms::ComboBox* cmb;
  forms::TextBox* txtCod;

signals:
  void TotalDocument(double Net, double Plus, double Minus);
  void EscapeDocument(bool Mesajulul);

private:
  bool ask(const QString&) override { return false; }
  void tell(const QString&) override {}
  void stock(bool, const QString&, double, double&) override {}
  void total(double) override {}
  void escape() override { emit EscapeDocument(false); }
  void productRequest(const QString&) override {}
  void lineKeyDown(int i, int& k, int s, int f, bool& sj) override;
  void lineProductRequest(int, int, int, const QString&) override {}
  void lineFocused(int i) override { window_->lineFocused(i); }
  void totals();

  ColLiniiS* collection_;
  lines::CollectionStore store_{nullptr};
  QList<LinieINV*> lines_;
  std::unique_ptr<lines::LineWindow> window_;
};
