/*
 * Connects the shared line editor to the outside: calls by name are passed on to the editor or to
 * the current line, and the editor's overridden hooks come back out as signals.
 */
#pragma once
// The order's line area: 20 order lines over the order's line collection, the order's total
// after every write-back.
#include "editors/orderlines/linieco.h"
#include "editors/template/lineeditor.h"

class multilineCo : public lines::LineEditor {
  Q_OBJECT

public:
  Q_INVOKABLE explicit multilineCo(QWidget* parent = nullptr);

  Q_INVOKABLE void PuneLinie(const QString& CodProdus, const QString& DenumireProdus, double Pret, bool Incarcare,
                             double Q, bool C);
  Q_INVOKABLE void Foc(short txt) { currentLine().FocusOn(txt); }
  Q_INVOKABLE void Initial(bool doardebloc, bool DoarOlinie = false) { initial(doardebloc, DoarOlinie); }
  Q_INVOKABLE void Blocheaza() { lockLines(); }
  Q_INVOKABLE void DeBlocheaza() { unlockLines(); }

  // Takes the position of a control, not an order line number; 0 or 21 would fall outside the
  // list, which at() does not tolerate.
  LinieCo* LinieDoc(int index) const { return lines_.at(index - 1); }  // 1 to 20

signals:
  void EscapeDocument();
  void ProdusNou(const QString& b);
  void Total(double Vtot);

private:
  void escape() override { emit EscapeDocument(); }
  void productRequest(const QString& filter) override { emit ProdusNou(filter); }
  void notify(const QString& event, QVariantList& args) override {
    // Events with another name are dropped here; a Total without arguments goes out as 0.
    if (event == QLatin1String("Total")) emit Total(args.value(0).toDouble());
  }

  QList<LinieCo*> lines_;
};
