#pragma once
// CustomsRows: the customs declaration's line collection (ProgID "CustomsRows.ColDvi"). The host
// builds it with Add, hands it to the customs line editor, and reads the taxes typed into it.
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

namespace outside {

class LinieDvi : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString CodVamal READ CodVamal WRITE setCodVamal)
  Q_PROPERTY(double CuantumTaxe READ CuantumTaxe WRITE setCuantumTaxe)
  Q_PROPERTY(double ValoareValuta READ ValoareValuta WRITE setValoareValuta)
  Q_PROPERTY(double Cantitate READ Cantitate WRITE setCantitate)
public:
  explicit LinieDvi(QObject* parent = nullptr) : QObject(parent) {}

  QString CodVamal() const { return cod_; }               // goods code
  void setCodVamal(const QString& v) { cod_ = v; }
  double CuantumTaxe() const { return taxe_; }            // customs tax amount
  void setCuantumTaxe(double v) { taxe_ = v; }
  double ValoareValuta() const { return valoare_; }       // value in the declaration's currency
  void setValoareValuta(double v) { valoare_ = v; }
  double Cantitate() const { return cantitate_; }         // quantity
  void setCantitate(double v) { cantitate_ = v; }

private:
  QString cod_;
  double taxe_ = 0, valoare_ = 0, cantitate_ = 0;
};

class ColDvi : public QObject {
  Q_OBJECT
public:
  explicit ColDvi(QObject* parent = nullptr) : QObject(parent) {}

  // The line at a 1-based position (a whole number, or a text holding one); error 9 outside
  // 1..Count, error 13 for a position that is not a whole number.
  Q_INVOKABLE outside::LinieDvi* Item(const QVariant& index) const;
  Q_INVOKABLE int Count() const { return int(lines_.size()); }
  // Appends a line (for the callers that build a declaration).
  Q_INVOKABLE outside::LinieDvi* Add(const QString& CodVamal, double Cantitate, double ValoareValuta,
                                     double CuantumTaxe = 0);

private:
  QList<LinieDvi*> lines_;
};

}  // namespace outside
