#pragma once
// One line of the customs declaration: goods code, quantity, value in the declaration's currency
// and in lei as labels, the customs tax (lei) as the one field the user types.
#include "editors/template/linecontrol.h"
#include "platform/forms/textbox.h"

#include <QLabel>
#include <QList>
#include <QWidget>

class Div : public QWidget, public lines::LineControl {
  Q_OBJECT
  Q_PROPERTY(QString FormatareDollar READ FormatareDollar WRITE setFormatareDollar)
  Q_PROPERTY(QString CodVAmal READ CodVAmal WRITE setCodVAmal)
  Q_PROPERTY(double Cantiate READ Cantiate WRITE setCantiate)
  Q_PROPERTY(double ValDollar READ ValDollar WRITE setValDollar)
  Q_PROPERTY(double ValoareLei READ ValoareLei WRITE setValoareLei)
  Q_PROPERTY(double CuantumTaxe READ CuantumTaxe WRITE setCuantumTaxe)

public:
  Div(int index, lines::LineListener* owner, QWidget* parent = nullptr);

  QString FormatareDollar() const { return currency_; }
  void setFormatareDollar(const QString& v) { currency_ = v; }
  QString CodVAmal() const { return lbl[0]->text(); }
  void setCodVAmal(const QString& v);
  double Cantiate() const { return quantity_; }
  void setCantiate(double v);
  double ValDollar() const { return valueCurrency_; }
  void setValDollar(double v);
  double ValoareLei() const { return valueLei_; }
  void setValoareLei(double v);
  double CuantumTaxe() const;
  void setCuantumTaxe(double v);

  Q_INVOKABLE void Focus() { txt->setFocus(); }
  Q_INVOKABLE void Vizual() override { txt->setLocked(true); }
  // Whether the user typed into the tax since the line was drawn.
  bool edited() const { return edited_; }

  // The line window's view of the line: the goods code as the code, the tax as the price.
  void Init() override {}
  void FocusOn(int) override { Focus(); }
  void Blocheaza() override { setEnabled(false); }
  void Deblocheaza() override { setEnabled(true); }
  void PuneLinie(const QString&, const QString&, const QString&, double, double, int) override {}
  int Count() const override { return number_; }
  void setCount(int number) { number_ = number; }
  QString CodProdus() const override { return CodVAmal(); }
  QString DenumireProdus() const override { return {}; }
  QString Text() const override { return {}; }
  double Cantitate() const override { return quantity_; }
  void setCantitate(double) override {}
  double Pret() const override { return CuantumTaxe(); }
  bool isShown() const override { return !isHidden(); }
  void setShown(bool shown) override { setVisible(shown); }

  QList<QLabel*> lbl;
  forms::TextBox* txt;

private:
  void caption(int label, const QString& text);
  void keyDown(int& key, int shift);
  void colours(bool focused);

  int index_;
  lines::LineListener* owner_;
  QString currency_ = QStringLiteral(" Lei");
  double quantity_ = 0, valueCurrency_ = 0, valueLei_ = 0;
  int number_ = 0;
  bool edited_ = false;
};
