#pragma once
// The technical sheet's line area: 20 lines of products, results and operations over the sheet's
// line collection; the sheet's totals by type, product and operation lookups, cost centres of an
// operation line.
#include "editors/recipelines/recipeline.h"
#include "editors/template/lineeditor.h"

#include <QLabel>

class multilinieFt : public lines::LineEditor {
  Q_OBJECT

public:
  Q_INVOKABLE explicit multilinieFt(QWidget* parent = nullptr);

  Q_INVOKABLE void Initial(bool doardebloc, bool DoarOlinie = false);
  Q_INVOKABLE void Vizul() { viewLines(); }
  // `Faza`, the line's phase, is kept with the line (the host writes it back with the sheet).
  Q_INVOKABLE void PuneLinie(const QString& Tip, const QString& CodProdus, const QString& DenumireProdus,
                             double Cantitate, double Pret, double Faza, bool Incarcare);
  Q_INVOKABLE void Foc(short txt) { currentLine().FocusOn(txt); }
  Q_INVOKABLE void AmIncarcat() { collection_->NeSChimbat(); }
  Q_INVOKABLE void Blocheaza() { lockLines(); }
  Q_INVOKABLE void Deblocheaza() { unlockLines(); }

  recipe::Aviz* LinieDoc(int index) const { return lines_.at(index - 1); }  // 1 to 20
  // The phase a line of the collection keeps ("" for none).
  static QString phaseText(double Faza);

signals:
  void TotalDocument(double Produse, double Operatii, double Rez);
  void EscapeDocument();
  void ProdusNou(const QString& b, const QString& Tip);
  void Centre(short Crt);

private:
  void escape() override { emit EscapeDocument(); }
  void productRequest(const QString& filter) override { emit ProdusNou(filter, LinieDoc(current())->Tip()); }
  void notify(const QString& event, QVariantList& args) override;

  QList<recipe::Aviz*> lines_;
};
