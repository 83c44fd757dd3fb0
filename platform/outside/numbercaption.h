#pragma once
// The numeric label of NumberCaption (class LabelNumar, ProgID "NumberCaption.LabelNumar"): shows a
// double with a set number of decimals and a unit (currency) text beside it, and gives back exactly
// the double last written, so windows may keep running totals in it.
#include <QLabel>
#include <QString>

namespace outside {

class LabelNumar : public QLabel {
  Q_OBJECT
  Q_PROPERTY(double Valoare READ Valoare WRITE setValoare)
  Q_PROPERTY(int zecimale READ Zecimale WRITE setZecimale)
  Q_PROPERTY(QString Moneda READ Moneda WRITE setMoneda)
  Q_PROPERTY(bool Activ READ Activ WRITE setActiv)
public:
  explicit LabelNumar(QWidget* parent = nullptr);

  double Valoare() const { return value_; }
  void setValoare(double v);
  int Zecimale() const { return decimals_; }  // 2 unless set
  void setZecimale(int n);
  QString Moneda() const { return unit_; }     // the unit text, shown after the number
  void setMoneda(const QString& t);
  bool Activ() const { return active_; }       // the display the user types into: shown bold
  void setActiv(bool a);

  // The number as shown: rounded to the decimals, "." between thousands, "," before the decimals
  // (as the reports print amounts), a leading "-" for negatives; then a blank and the unit text
  // when there is one.
  static QString format(double value, int decimals, const QString& unit = {});

protected:
  void changeEvent(QEvent* e) override;
  void showEvent(QShowEvent* e) override;

private:
  void refresh();
  void matchCaptions();
  double value_ = 0;
  int decimals_ = 2;
  QString unit_;
  bool active_ = false;
};

}  // namespace outside
