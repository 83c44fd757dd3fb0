// The lookup grid's decisions by list name and its text readers.
#include "platform/com/error.h"
#include "shared/lookuppanel/picklists.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <ostream>

#include "platform/forms/tests/qtprint.h"  // readable texts in failure messages

using namespace lookuppanel;

namespace {
QVector<int> widths(const PickLayout& l) {
  QVector<int> w;
  for (const Column& c : l.columns) w << c.width;
  return w;
}
}  // namespace

TEST(PickLists, AllocationKindByExactName) {
  const std::pair<const char*, const char*> cases[] = {
      {"Alocare Retur Client", "rc"},         {"Alocare Retur Furnizor", "rf"},     {"Alocare Plata Furnizor", "p"},
      {"Alocare Incasare Client", "i"},       {"Alocare Previziune Incasare", "pi"}, {"Alocare Previziune Plata", "pp"},
      {"Alocare Corectii Furnizori", "cf"},   {"Alocare Corectii Clienti", "cc"},   {"Alocare Retur Valuta Furnizor", "fv"},
      {"Alocare Retur Valuta Client", "cv"},  {"alocare plata furnizor", ""},       {"Terti", ""},
      {"", ""},
  };
  for (const auto& [name, code] : cases) EXPECT_EQ(allocationKind(name), code) << name;
}

TEST(PickLists, LayoutByListName) {
  struct Case {
    const char* name;
    const char* kind;
    const char* third;
    QVector<int> widths;
    int grid;
    int hiddenFrom;
    bool button;
  };
  const Case cases[] = {
      {"Terti", "", "", {4700, 1700}, 6645, 3, true},
      {"Oricare Alta", "", "", {1700, 4700}, 6645, 3, true},
      {"terti", "", "", {1700, 4700}, 6645, 3, true},  // names compare with case
      {"Coduri Produse", "", "Disponibil", {1700, 4500, 1000, 1000, 1000}, 9750, 6, true},
      {"Coduri Produse - Iesiri", "", "Pret", {1700, 4500, 2000}, 8500, 4, true},
      {"Depozite", "", "", {700, 4700}, 5725, 3, false},
      {"Facturi Cheltuieli", "", "", {1400, 1600, 2500, 2000}, 7550, 5, false},
      {"Comenzi", "", "", {1600, 2500, 1600, 3000}, 8950, 5, true},
      {"Produse Custodie", "", "", {1700, 3500, 1700, 0, 2000, 0, 900}, 9950, 8, true},
      {"Plan Conturi", "", "", {3500, 4500}, 8200, 3, true},
      {"Alocare Plata Furnizor", "p", "", {1600, 1700, 500, 1700, 1700, 1700, 1700}, 10875, 8, true},
  };
  for (const Case& c : cases) {
    const PickLayout l = layoutFor(c.name, c.kind, c.third);
    EXPECT_EQ(widths(l), c.widths) << c.name;
    EXPECT_EQ(l.gridWidth, c.grid) << c.name;
    EXPECT_EQ(l.firstHidden, c.hiddenFrom) << c.name;
    EXPECT_EQ(l.buttonShown, c.button) << c.name;
    EXPECT_EQ(l.allocation, QByteArray(c.kind) != "") << c.name;
  }
  const PickLayout f = layoutFor("Facturi Cheltuieli Externe", "", "");
  EXPECT_EQ(f.columns[0].align, Align::Center);
  EXPECT_EQ(f.columns[3].align, Align::Right);
  EXPECT_EQ(frameWidthFor(6645), 7170);
  EXPECT_EQ(windowWidthFor(6645), 7270);
  EXPECT_EQ(windowWidthFor(10875), 11500);
  EXPECT_EQ(windowHeight(), 3535);
}

TEST(PickLists, EmptyListMessageAndButton) {
  struct Case { const char* name; const char* message; const char* button; bool gridEnabled; };
  const Case cases[] = {
      {"Alocare Plata Furnizor", "Toate facturile sunt soldate.", "&Salveaza", false},
      {"Facturi Cheltuieli", "Furnizorul nu are facturi de servicii", "&Accepta", false},
      {"Facturi Cheltuieli Externe", "Furnizorul nu are facturi de servicii", "&Accepta", false},
      {"Inregistrari Predefinite", "Nu s-au gasit inregistrari !!", "&Iesire", true},
      {"Terti", "Nu s-au gasit inregistrari !!", "&Nou", true},
  };
  for (const Case& c : cases) {
    const EmptyList e = emptyListFor(c.name, allocationKind(c.name));
    EXPECT_EQ(e.message, c.message) << c.name;
    EXPECT_EQ(e.button, c.button) << c.name;
    EXPECT_EQ(e.gridEnabled, c.gridEnabled) << c.name;
  }
}

TEST(PickLists, ChoiceText) {
  EXPECT_EQ(choiceText({"", "", ""}), ";;;");
  EXPECT_EQ(choiceText({"101", "Nume", ""}), ";101;Nume;");
  EXPECT_EQ(choiceText({"a;b", "c"}), ";a;b;c");  // carried unchanged
}

TEST(PickLists, TextReadersIgnoreTheLocale) {
  const QLocale saved;
  for (const QLocale& locale : {QLocale(QLocale::C), QLocale(QLocale::Romanian, QLocale::Romania)}) {
    QLocale::setDefault(locale);
    EXPECT_EQ(TextToDouble(""), 0);
    EXPECT_EQ(TextToDouble("1,234.56"), 1234.56);
    EXPECT_EQ(TextToDouble("-7.5"), -7.5);
    EXPECT_EQ(TextToDate("05/03/2024"), QDate(2024, 3, 5));
    for (const char* bad : {"abc", "1.2.3"}) {
      try {
        TextToDouble(bad);
        ADD_FAILURE() << bad;
      } catch (const com::Error& e) {
        EXPECT_EQ(e.Number, 13);
      }
    }
    for (const char* bad : {"5/3/2024", "31/02/2024", ""}) {
      try {
        TextToDate(bad);
        ADD_FAILURE() << bad;
      } catch (const com::Error& e) {
        EXPECT_EQ(e.Number, 13);
      }
    }
  }
  QLocale::setDefault(saved);
  EXPECT_EQ(round2(1.125), 1.12);
  EXPECT_EQ(round2(2.675), 2.68);
  EXPECT_EQ(cents(100.005), 10000);
}
