#pragma once
// The lines of one document while it is edited: an ordered collection `ColLiniiS` of `clsLiniiS`
// lines with the totals, VAT, excise, customs and landed purchase prices computed over them.
//
// Both classes are QObjects so that the same object serves a line editor that links this library
// and a late-bound caller that reached it through the component registry. The collection keeps
// every line it ever held as its child, so a line a caller still holds after `Remove` or `Delete`
// stays valid for as long as the collection lives.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class clsLiniiS : public QObject {
  Q_OBJECT
  Q_PROPERTY(qint16 Key READ Key WRITE setKey)
  Q_PROPERTY(double TaxeVamale READ TaxeVamale WRITE setTaxeVamale)
  Q_PROPERTY(QString tText READ tText WRITE settText)
  Q_PROPERTY(QString CodVamal READ CodVamal WRITE setCodVamal)
  Q_PROPERTY(double Tva READ Tva WRITE setTva)
  Q_PROPERTY(double Discount READ Discount WRITE setDiscount)
  Q_PROPERTY(double Pret READ Pret WRITE setPret)
  Q_PROPERTY(double Cantitate READ Cantitate WRITE setCantitate)
  Q_PROPERTY(double ValoareNeta READ ValoareNeta WRITE setValoareNeta)
  Q_PROPERTY(QString DenumireProdus READ DenumireProdus WRITE setDenumireProdus)
  Q_PROPERTY(QString CodProdus READ CodProdus WRITE setCodProdus)
  Q_PROPERTY(double Accize READ Accize WRITE setAccize)
  Q_PROPERTY(quint8 Tip READ Tip WRITE setTip)
  Q_PROPERTY(bool Schimbat READ Schimbat WRITE setSchimbat)

public:
  Q_INVOKABLE explicit clsLiniiS(QObject* parent = nullptr);

  // Writing a field from tText to Tip marks the line changed when the value differs from the one
  // it holds (doubles exactly, texts with case); Key and Schimbat are plain.
  qint16 Key() const { return key_; }
  void setKey(qint16 v) { key_ = v; }
  QString tText() const { return text_; }
  void settText(const QString& v) { store(text_, v); }
  QString CodProdus() const { return code_; }
  void setCodProdus(const QString& v) { store(code_, v); }
  QString DenumireProdus() const { return name_; }
  void setDenumireProdus(const QString& v) { store(name_, v); }
  double Cantitate() const { return quantity_; }
  void setCantitate(double v) { store(quantity_, v); }
  double Pret() const { return price_; }
  void setPret(double v) { store(price_, v); }
  double Discount() const { return discount_; }
  void setDiscount(double v) { store(discount_, v); }
  double ValoareNeta() const { return net_; }
  void setValoareNeta(double v) { store(net_, v); }
  double Tva() const { return vat_; }
  void setTva(double v) { store(vat_, v); }
  double Accize() const { return excise_; }
  void setAccize(double v) { store(excise_, v); }
  double TaxeVamale() const { return customs_; }
  void setTaxeVamale(double v) { store(customs_, v); }
  QString CodVamal() const { return customsCode_; }
  void setCodVamal(const QString& v) { store(customsCode_, v); }
  quint8 Tip() const { return kind_; }
  void setTip(quint8 v) { store(kind_, v); }
  bool Schimbat() const { return changed_; }
  void setSchimbat(bool v) { changed_ = v; }

  // Goods lines (kinds 0, 2, 3, 4, 7, 8) and expense lines (5, 6); every other kind is neither.
  static bool isGoodsKind(quint8 tip);
  static bool isExpenseKind(quint8 tip);

private:
  template <typename T>
  void store(T& field, const T& v) {
    if (!(field == v)) changed_ = true;
    field = v;
  }

  qint16 key_ = 0;
  QString text_;
  QString code_;
  QString name_;
  double quantity_ = 0;
  double price_ = 0;
  double discount_ = 0;
  double net_ = 0;
  double vat_ = 0;
  double excise_ = 0;
  double customs_ = 0;
  QString customsCode_;
  quint8 kind_ = 0;
  bool changed_ = false;
};

class ColLiniiS : public QObject {
  Q_OBJECT
  Q_PROPERTY(int Count READ Count)
  Q_PROPERTY(bool SChange READ SChange)

public:
  Q_INVOKABLE explicit ColLiniiS(QObject* parent = nullptr);

  // Appends a line under the collection key sKey (none when empty); a key already in use (keys
  // compare without regard to case, as the collection's keys always have) fails with error 457.
  Q_INVOKABLE clsLiniiS* Add(qint16 Key, const QString& Textul, const QString& CodProdus,
                             const QString& DenumireProdus, double Cantitate, double Pret,
                             double Discount, double Tva, quint8 Tip, double Accize,
                             const QString& sKey);
  // A number is a position (1-based, error 9 outside 1..Count); a text is a collection key (error 5
  // when no line carries it).
  Q_INVOKABLE clsLiniiS* Item(const QVariant& vntIndexKey) const;
  clsLiniiS* at(int position) const { return lines_.at(position - 1).line; }  // 1-based, unchecked
  Q_INVOKABLE int Count() const { return int(lines_.size()); }

  // Takes a line out; the lines after it move up one place, their Key follows their position and,
  // as with Delete, they are marked changed (their line number changed).
  Q_INVOKABLE void Remove(const QVariant& vntIndexKey);

  // Landed purchase price: spreads the expense pool (expense lines plus Cheltuieli) over the goods
  // lines in proportion to their value and writes each goods line's new unit price. Every price is
  // computed before any is written, so a failure (a goods line with quantity 0) changes nothing.
  // Without goods value to spread over, no price changes. Returns the pool.
  Q_INVOKABLE double FaPretAch(double Cheltuieli);
  Q_INVOKABLE double FaTva() const;
  Q_INVOKABLE double FaAccize() const;
  Q_INVOKABLE QVariant TransformaLei(double Rata);
  Q_INVOKABLE double FaTotal() const;
  Q_INVOKABLE double FaTaxe() const;

  Q_INVOKABLE void Insereaza(qint16 IndexLinie);
  Q_INVOKABLE void Update(clsLiniiS* toate, qint16 LinieIndex);
  Q_INVOKABLE QVariant Delete(qint16 IndexLinie);
  Q_INVOKABLE bool SChange() const;
  Q_INVOKABLE void NeSChimbat();

  // The net value of a line: (1 - Discount / 100) x (Cantitate x Pret).
  static double netValue(double cantitate, double pret, double discount);

private:
  struct Entry {
    QPointer<clsLiniiS> line;
    QString key;
  };
  int positionOf(const QVariant& vntIndexKey) const;  // 0-based index, or throws
  void checkPosition(int position) const;              // 1-based
  // Renumbering is checked before anything changes, so a Key that would leave its range fails
  // with the run time's overflow and leaves every line as it was.
  void checkRenumberDown(int fromIndex) const;
  void renumberDown(int fromIndex, bool markChanged);  // Key - 1 for lines fromIndex.. (0-based)

  QList<Entry> lines_;
};

Q_DECLARE_METATYPE(clsLiniiS*)
Q_DECLARE_METATYPE(ColLiniiS*)
