#pragma once
// SplitRows: the allocation collection (ProgID "SplitRows.Repartitii"). Its items hold one
// allocation each: the share of an amount given to one document, or the unallocated rest
// ("NEREPARTIZAT"). Items keep the order in which they were added and are counted from 1.
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

namespace outside {

class Repartitie : public QObject {
  Q_OBJECT
  Q_PROPERTY(int Nr READ Nr WRITE setNr)
  Q_PROPERTY(QString Document READ Document WRITE setDocument)
  Q_PROPERTY(double Suma READ Suma WRITE setSuma)
  Q_PROPERTY(double Curs READ Curs WRITE setCurs)
  Q_PROPERTY(double ValIni READ ValIni WRITE setValIni)
  Q_PROPERTY(QDateTime Data READ Data WRITE setData)
  Q_PROPERTY(short Ec READ Ec WRITE setEc)
  Q_PROPERTY(QString Text READ Text WRITE setText)
public:
  explicit Repartitie(QObject* parent = nullptr) : QObject(parent) {}

  int Nr() const { return nr_; }                      // running key
  void setNr(int v) { nr_ = v; }
  QString Document() const { return document_; }     // document number, or "NEREPARTIZAT"
  void setDocument(const QString& v) { document_ = v; }
  double Suma() const { return suma_; }               // amount allocated
  void setSuma(double v) { suma_ = v; }
  double Curs() const { return curs_; }               // rate of the document
  void setCurs(double v) { curs_ = v; }
  double ValIni() const { return valIni_; }           // initial value of the document
  void setValIni(double v) { valIni_ = v; }
  QDateTime Data() const { return data_; }            // date of the document
  void setData(const QDateTime& v) { data_ = v; }
  short Ec() const { return ec_; }                    // document kind code
  void setEc(short v) { ec_ = v; }
  QString Text() const { return text_; }
  void setText(const QString& v) { text_ = v; }

private:
  int nr_ = 0;
  QString document_;
  double suma_ = 0, curs_ = 0, valIni_ = 0;
  QDateTime data_;
  short ec_ = 0;
  QString text_;
};

class Repartitii : public QObject {
  Q_OBJECT
public:
  explicit Repartitii(QObject* parent = nullptr) : QObject(parent) {}

  // Appends an item with these values and returns it (owned by the collection). The arguments come
  // in this order: Nr, Document, Suma, Curs, ValIni, Data, Ec, Text.
  Q_INVOKABLE outside::Repartitie* Add(int Nr, const QString& Document, double Suma, double Curs,
                                       double ValIni, const QDateTime& Data, short Ec,
                                       const QString& Text);
  // The item at a 1-based position; error 9 (subscript out of range) outside 1..Count.
  Q_INVOKABLE outside::Repartitie* Item(int index) const;
  Q_INVOKABLE int Count() const { return int(items_.size()); }
  // The sum of the items' Suma.
  Q_INVOKABLE double Total() const;

private:
  QList<Repartitie*> items_;
};

}  // namespace outside
