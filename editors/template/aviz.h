#pragma once
// The one-line control: one document line as a line number and five fields (code, name, quantity,
// price, value), or one free text across the width. It edits its own fields, keeps numbers in the
// fields' fixed form and hands every key that leaves the line, and every product lookup, to its
// owner's LineListener.
#include "editors/template/linecontrol.h"

#include "platform/forms/textbox.h"

#include <QLabel>
#include <QList>
#include <QMap>
#include <QVariant>
#include <QWidget>

namespace lines {

// Where a one-line control's fields stand (twips) and which of them is what. The delivery note's
// line is the default; a wider line (more columns) gives its own.
struct AvizLayout {
  QList<int> left{600, 2040, 5400, 6720, 8520};
  QList<int> width{1215, 3135, 1125, 1590, 2430};
  int labelWidth = 375;
  int lineWidth = 11055;
  int height = 330;
  int textWidth = 11000;   // field 0 of a text line
  int valueField = 4;      // the line value: typing it gives the price
  bool signedNumbers = false;  // number fields take a leading "-"
  // Return in this field or a later one leaves the line as Down (-1: in the last field only); the
  // fields after it are reached by Right or Tab.
  int returnLeavesFrom = -1;
};

// The control's saved properties (its property bag): the stored code and name and whether it is
// enabled.
using PropertyBag = QMap<QString, QVariant>;

class Aviz : public QWidget, public LineControl {
  Q_OBJECT
  Q_PROPERTY(QString CodProdus READ CodProdus WRITE setCodProdus)
  Q_PROPERTY(QString DenumireProdus READ DenumireProdus WRITE setDenumireProdus)
  Q_PROPERTY(QString Text READ Text WRITE setText)
  Q_PROPERTY(double Cantitate READ Cantitate WRITE setCantitate)
  Q_PROPERTY(double Pret READ Pret WRITE setPret)
  Q_PROPERTY(int Count READ Count WRITE setCount)

public:
  Aviz(int index, LineListener* owner, QWidget* parent = nullptr);
  Aviz(int index, LineListener* owner, const AvizLayout& layout, QWidget* parent = nullptr);

  Q_INVOKABLE void Init() override;
  Q_INVOKABLE void Vizual() override;
  Q_INVOKABLE void Blocheaza() override;
  Q_INVOKABLE void Deblocheaza() override;
  Q_INVOKABLE void FocusOn(int field) override;
  Q_INVOKABLE void PuneLinie(const QString& Text, const QString& Cod, const QString& Den, double Q, double Pret,
                             int NumarLinie) override;

  int Count() const override;
  void setCount(int number);
  QString CodProdus() const override { return isTextLine() ? QString() : code_; }
  void setCodProdus(const QString& code);
  QString DenumireProdus() const override { return name_; }
  void setDenumireProdus(const QString& name);
  QString Text() const override;
  void setText(const QString& text);
  double Cantitate() const override;
  void setCantitate(double quantity) override;
  double Pret() const override;
  void setPret(double price) override;
  bool isShown() const override { return isVisibleTo(parentWidget()) && !isHidden(); }
  void setShown(bool shown) override { setVisible(shown); }

  bool isTextLine() const;
  // Value after leaving numeric field `field`: the value typed gives the price, else
  // quantity x price gives the value; what cannot be computed shows "0.00".
  void RecalcLineValue(int field);

  // The saved properties: "CodProdus", "DenumireProdus" (default empty), "Enabled" (default true).
  void WriteProperties(PropertyBag& bag) const;
  void ReadProperties(const PropertyBag& bag);

  QLabel* lbl;
  QList<forms::TextBox*> txt;

protected:
  // The value recomputed on leaving number field `field`; false: the fields were refused and the
  // line reports code 65 instead of the key.
  virtual bool recalc(int field) {
    RecalcLineValue(field);
    return true;
  }
  // Keys a wider line hands over besides the template's (on a product line, outside the quantity).
  virtual bool handsOver(int /*field*/, int /*key*/, int /*shift*/) const { return false; }
  int lastField() const { return int(txt.size()) - 1; }
  int returnLeavesFrom() const { return layout_.returnLeavesFrom < 0 ? lastField() : layout_.returnLeavesFrom; }
  const QString& storedCode() const { return code_; }
  const AvizLayout& layout() const { return layout_; }

private:
  void keyDown(int field, int& key, int shift);
  void keyPress(int field, int& ascii);
  void gotFocus(int field);
  void lostFocus(int field);
  void toText();
  void toGoods();
  void colours(bool focused);
  void reportKey(int field, int key, int shift, bool unformat);
  void goTo(int field);
  bool recalcOrRefuse(int field);

  AvizLayout layout_;
  int index_;
  LineListener* owner_;
  QString code_;
  QString name_;
};

}  // namespace lines
