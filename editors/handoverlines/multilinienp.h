#pragma once
// The production note's line area: 20 lines over the note's lines as the host loads them; the user
// corrects the actual quantities and prices; stock is asked for the products used; the totals by
// type follow every write-back.
#include "editors/handoverlines/handoverline.h"
#include "editors/template/lineeditor.h"

class multilinieNP : public lines::LineEditor {
  Q_OBJECT
  Q_PROPERTY(bool Vizualizaeaza READ Vizualizaeaza WRITE setVizualizaeaza)

public:
  Q_INVOKABLE explicit multilinieNP(QWidget* parent = nullptr);

  Q_INVOKABLE void Vizul() { viewLines(); }
  Q_INVOKABLE void PuneLinie(const QString& Tip, const QString& CodProdus, const QString& DenumireProdus,
                             double Cantitate, double Pret, double PretS, double Qs);
  Q_INVOKABLE void Foc(short txt) { currentLine().FocusOn(txt); }
  Q_INVOKABLE void AmIncarcat() { collection_->NeSChimbat(); }
  Q_INVOKABLE void Blocheaza() { lockLines(); }
  Q_INVOKABLE void Deblocheaza() { unlockLines(); }

  // View only: no stock is asked (the window reads it as document kind 2); the totals still follow.
  bool Vizualizaeaza() const { return window_->state.Ec == 2; }
  void setVizualizaeaza(bool v) { window_->state.Ec = v ? 2 : 1; }
  handover::Aviz* LinieDoc(int index) const { return lines_.at(index - 1); }  // 1 to 20

signals:
  void TotalDocument(double Produse, double Operatii, double Rez);
  void ScadeStoc(bool Sterge, const QString& CopProdus, double dllCantitate, double& ocxCantitate, short Crt);
  void EscapeDocument();

private:
  void escape() override { emit EscapeDocument(); }
  void notify(const QString& event, QVariantList& args) override;

  QList<handover::Aviz*> lines_;
};
