/*
 * Supplies the fixed rules of the lookup window and the text conversions behind its amounts. A
 * list name is first turned into an allocation code, empty for an ordinary list. Name and code
 * then select either the columns, for a list with rows, or the notice and button, for an empty
 * one. A chosen row goes back as one joined text. The parsers throw a type mismatch on text they
 * cannot read, and rounding goes through formatted text. Nothing here changes after its tables are
 * first built.
 */
#include "shared/lookuppanel/picklists.h"

#include "platform/com/error.h"
#include "shared/numericfield/numbertext.h"

#include <QLocale>
#include <cmath>

namespace lookuppanel {
namespace {

// The names share one layout. The first also serves as the row's key in layoutFor, so their order
// matters.
struct NamedLayout {
  QStringList names;
  PickLayout layout;
};

Column c(int width, Align align = Align::Default) { return Column{width, align}; }

// Each layout gives the columns, the grid width, the first grid column to hide (counted from 1)
// and whether the button shows. A width of 0 hides a column inside the visible range, as columns 4
// and 6 of "Produse Custodie"; its text still reaches the caller in choiceText.
const QVector<NamedLayout>& namedLayouts() {
  static const QVector<NamedLayout> table = {
      {{"Selectare Comanda Produs"}, {{c(1500), c(2000), c(1500), c(3500)}, 8750, 5, true}},
      {{"Salariati"}, {{c(1500), c(3000), c(3000)}, 7750, 4, true}},
      {{"Grupe De Munca"}, {{c(3500)}, 3750, 2, true}},
      {{"Rate TVA"}, {{c(1500), c(3500), c(1000)}, 6250, 4, true}},
      {{"Tipuri de produse"}, {{c(3500), c(1800), c(1000), c(1000), c(1000)}, 8550, 6, true}},
      {{"Plan Conturi", "Subgrupe de produse", "Coduri vamale", "Unitati de vinzare"}, {{c(3500), c(4500)}, 8200, 3, true}},
      {{"Grupe de produse"}, {{c(3500), c(4500), c(1000)}, 9200, 4, true}},
      {{"Documente Corectie Terti"}, {{c(4500)}, 5000, 2, true}},
      {{"Depozit Plecare", "Depozit Destinatie", "Depozite"}, {{c(700), c(4700)}, 5725, 3, false}},
      {{"Tert Document", "Tert Comanda"}, {{c(1700), c(1500), c(4700)}, 8150, 4, true}},
      {{"Facturi Cheltuieli Externe"},
       {{c(1400, Align::Center), c(1600, Align::Left), c(2100, Align::Left), c(1800, Align::Right), c(600, Align::Left)},
        7550, 6, false}},
      {{"Facturi Cheltuieli"},
       {{c(1400, Align::Center), c(1600, Align::Left), c(2500, Align::Left), c(2000, Align::Right)}, 7550, 5, false}},
      {{"Coduri Produse", "Coduri Produse - Iesiri"}, {}},  // by the header of column 3
      {{"Produse Custodie", "Produse Consignatie"},
       {{c(1700), c(3500), c(1700, Align::Right), c(0), c(2000, Align::Right), c(0, Align::Right), c(900, Align::Right)},
        9950, 8, true}},
      {{"Documente de iesire", "Serii Avize"}, {{c(2700), c(900), c(2200), c(2200)}, 8250, 5, true}},
      {{"Alte Documente Intrare", "Alte Documente Iesire", "Documente de Transfer"}, {{c(4700), c(1700), c(1200)}, 7845, 4, true}},
      {{"Clienti Incasari", "Furnizori Plati", "Clienti Corectii", "Furnizori Corectii"},
       {{c(1700), c(4700), c(1700)}, 8345, 4, true}},
      {{"Inregistrari Predefinite"}, {{c(5100)}, 5200, 2, true}},
      {{"Plan Conturi Inregistrari Predefinite"}, {{c(3500), c(4700)}, 8200, 3, true}},
      {{"Alte Incasari", "Alte Plati"}, {{c(3500), c(1700), c(1700)}, 7325, 4, true}},
      {{"Repartizari Venituri/Cheltuieli Cat I", "Repartizari Venituri/Cheltuieli Cat II"},
       {{c(1700), c(2500), c(1700)}, 6150, 4, true}},
      {{"Comenzi"}, {{c(1600), c(2500), c(1600), c(3000)}, 8950, 5, true}},
      {{"Terti"}, {{c(4700), c(1700)}, 6645, 3, true}},
  };
  return table;
}

}  // namespace

// The match is exact, case included. An empty result makes the window treat the list as a plain
// pick list, with no amounts to split.
QString allocationKind(const QString& listName) {
  static const QVector<QPair<QString, QString>> kinds = {
      {"Alocare Retur Client", "rc"},        {"Alocare Retur Furnizor", "rf"},
      {"Alocare Plata Furnizor", "p"},        {"Alocare Incasare Client", "i"},
      {"Alocare Previziune Incasare", "pi"},  {"Alocare Previziune Plata", "pp"},
      {"Alocare Corectii Furnizori", "cf"},   {"Alocare Corectii Clienti", "cc"},
      {"Alocare Retur Valuta Furnizor", "fv"}, {"Alocare Retur Valuta Client", "cv"},
  };
  for (const auto& [name, code] : kinds) {
    if (listName == name) return code;
  }
  return {};
}

PickLayout layoutFor(const QString& listName, const QString& allocationKindCode, const QString& thirdHeader) {
  for (const NamedLayout& n : namedLayouts()) {
    if (!n.names.contains(listName)) continue;
    // This row's table layout is empty, because the width depends on the query: a third header of
    // "Disponibil" gives five columns, another gives three.
    if (n.names.first() == QLatin1String("Coduri Produse")) {
      if (thirdHeader == QLatin1String("Disponibil")) return {{c(1700), c(4500), c(1000), c(1000), c(1000)}, 9750, 6, true};
      return {{c(1700), c(4500), c(2000)}, 8500, 4, true};
    }
    return n.layout;
  }
  if (allocationKindCode.isEmpty()) return {{c(1700), c(4700)}, 6645, 3, true};
  // The window reads these cells by position: column 3 is the kind code and column 7 the allocated
  // amount under the editor, so hiding starts at 8.
  PickLayout a{{c(1600, Align::Center), c(1700, Align::Left), c(500, Align::Center), c(1700, Align::Right),
                c(1700, Align::Right), c(1700, Align::Right), c(1700, Align::Right)},
               10875, 8, true};
  a.allocation = true;
  return a;
}

// The caption also steers the window's ButtonClick: "Accepta" and "Iesire" raise the escape event,
// other captions the new-item event.
EmptyList emptyListFor(const QString& listName, const QString& allocationKindCode) {
  const QString none = QStringLiteral("Nu s-au gasit inregistrari !!");
  if (!allocationKindCode.isEmpty()) return {QStringLiteral("Toate facturile sunt soldate."), QStringLiteral("&Salveaza"), false};
  if (listName == QLatin1String("Facturi Cheltuieli Externe") || listName == QLatin1String("Facturi Cheltuieli"))
    return {QStringLiteral("Furnizorul nu are facturi de servicii"), QStringLiteral("&Accepta"), false};
  if (listName == QLatin1String("Inregistrari Predefinite")) return {none, QStringLiteral("&Iesire"), true};
  return {none, QStringLiteral("&Nou"), true};
}

// Every cell gets a leading separator, the first included: "A" and "B" give ";A;B".
QString choiceText(const QStringList& cells) {
  QString text;
  for (const QString& cell : cells) text += QLatin1Char(';') + cell;
  return text;
}

// Commas are dropped as grouping marks, so "1,234.50" gives 1234.5 but "1234,5" gives 12345. Empty
// text counts as 0; blanks alone throw.
double TextToDouble(const QString& text) {
  QString t = text.isEmpty() ? QStringLiteral("0") : text;
  t.remove(QLatin1Char(','));
  bool ok = false;
  const double v = QLocale::c().toDouble(t.trimmed(), &ok);
  if (!ok || !std::isfinite(v)) throw com::Error::typeMismatch(text);
  return v;
}

// Reads fixed positions, dd/MM/yyyy, as rowCells writes dates. "05/03/2024" is 5 March; "5/3/2024"
// throws, since its first two characters are "5/", and so does "31/02/2024".
QDate TextToDate(const QString& text) {
  bool okDay = false, okMonth = false, okYear = false;
  const int day = text.mid(0, 2).toInt(&okDay);
  const int month = text.mid(3, 2).toInt(&okMonth);
  const int year = text.mid(6, 4).toInt(&okYear);
  const QDate d(year, month, day);
  if (!okDay || !okMonth || !okYear || !d.isValid()) throw com::Error::typeMismatch(text);
  return d;
}

double round2(double value) {
  return QLocale::c().toDouble(numericfield::FormatValue(value, 2).remove(QLatin1Char(',')));
}

// llround absorbs the binary error of the product: 0.29 * 100 falls just under 29, and a plain
// cast would give 28.
qint64 cents(double value) { return std::llround(round2(value) * 100); }

}  // namespace lookuppanel
