#pragma once
// The price list's line area: 23 lines of product, price and currency over the list's line
// collection, and the search strip (Alt+F) that finds a line by a piece of its code or name.
#include "editors/pricelines/linielp.h"
#include "editors/template/lineeditor.h"
#include "editors/template/searchstrip.h"

class multilineLP : public lines::LineEditor {
  Q_OBJECT

public:
  Q_INVOKABLE explicit multilineLP(QWidget* parent = nullptr);

  Q_INVOKABLE void PuneLinie(const QString& CodProdus, const QString& DenumireProdus, double Pret, bool Incarcare,
                             const QString& Valuta);
  Q_INVOKABLE void Foc(short txt) { currentLine().FocusOn(txt); }
  Q_INVOKABLE void Initial(bool doardebloc, bool DoarOlinie = false) { initial(doardebloc, DoarOlinie); }
  // The currencies a line may take, appended to every line's list.
  Q_INVOKABLE void PuneValuta(const QStringList& b);

  LinieLP* LinieDoc(int index) const { return lines_.at(index - 1); }  // 1 to 23
  lines::SearchStrip* strip() const { return strip_; }

signals:
  // false: the user left the lines with Esc; true: a search found no further line.
  void EscapeDocument(bool Mesajulul);
  void ProdusNou(const QString& b);

private:
  void escape() override { emit EscapeDocument(false); }
  void productRequest(const QString& filter) override { emit ProdusNou(filter); }
  void lineKeyDown(int i, int& k, int s, int f, bool& sj) override;

  QList<LinieLP*> lines_;
  lines::SearchStrip* strip_;
};
