/*
 * Creates the test company and fills it with correction types, partners of both sides, their
 * categories, accounts and correction lines. Rows refer to one another by code, so the tables are
 * filled before the lines that point to them. All tests of the binary share the one connection and
 * its data, so a test that changed rows would change what the others read.
 */
#include "fixture.h"

#include "db/tool/dbtool.h"
#include "platform/testing/testdb.h"

#include <QDateTime>

namespace amendments_fixture {

const char* const kLongName = "Țesătoria Bâlșeană, fără cont în plan, S.R.L. Ștei";

namespace {

using testing_db::insertRows;

// Without an hour the result is midnight, the earliest moment of its day.
QDateTime at(int month, int day, int hour = 0, int minute = 0) {
  return QDateTime(QDate(2026, month, day), QTime(hour, minute));
}

void fill(ado::Connection* c) {
  // The correction lines refer to these types as 1, 2 and 3, in the order given here.
  insertRows(c, "TipCorectie", {"Descriere"}, {{"Diferențe de curs"}, {"Discount comercial"}, {"Compensare sold"}});
  insertRows(c, "[Categorie Client]", {"Categorie Client", "Descriere", "Cont"},
             {{"K1", "Interni", "4111"}, {"K2", "Avansuri primite", "419"}});
  // Category LIPSA has no row above, so the join on categories leaves C9 and its correction CR 6
  // out of the reports.
  insertRows(c, "Magazine", {"Magazin", "Denumire Magazin", "Tip Client", "Categorie Client"},
             {{"C1", kLongName, "T1", "K1"}, {"C2", "Client Doi SRL", "T1", "K2"},
              {"C9", "Client fără categorie SRL", "T1", "LIPSA"}});
  insertRows(c, "[Categorie Furnizor]", {"Categorie Furnizor", "Descriere", "Cont"},
             {{"KF", "Furnizori interni", "401"}, {"KX", "Furnizori externi", "404"}});
  insertRows(c, "Furnizori", {"Furnizor", "Denumire Furnizor", "Tip Furnizor", "Categorie Furnizor"},
             {{"F1", "Import Utilaje Brașov SRL", "FT", "KX"}, {"F2", "Furnizor Doi SA", "FT", "KF"}});
  // 411 belongs to no category, so the account list must not offer it although the plan has it.
  insertRows(c, "zConta_Plan", {"Cont", "Titlu Cont"},
             {{"4111", "Clienti"}, {"419", "Clienti - creditori"}, {"401", "Furnizori"}, {"404", "Furnizori de imobilizari"},
              {"411", "Clienti (sintetic)"}});

  // Corrections of March, two on 5 March and two on 20 March at different hours; one of February; one of a client whose
  // category is gone; and a supplier's correction in April whose rate was left at 0.
  const QStringList cols = {"Document", "Data", "Cod Tert", "Valoare", "EC", "Tip Valuta", "Curs Valutar", "TipCorectie"};
  // Valoare is in lei whatever the currency: 497.70 at 4.977 is 100 EUR, 99.54 is 20 EUR, and
  // 448.80 at 4.488 is 100 USD. CR 4, at 22:00 on 31 March, tests that the last day counts in
  // full.
  insertRows(c, "LiniiCorectii", cols,
             {{"CR 10", at(3, 5, 9), "C1", 497.70, 200, "EUR", 4.977, 1},
              {"CR 2", at(3, 5, 17, 30), "C2", 250.00, 201, "ROL", 1, 2},
              {"CR 3", at(3, 20), "C1", 120.00, 200, "ROL", 1, 3},
              {"CR 4", at(3, 31, 22), "C1", 99.54, 201, "EUR", 4.977, 2},
              {"CR 7", at(3, 20, 15, 45), "C2", 30.00, 200, "ROL", 1, 3},
              {"CR 5", at(2, 27), "C2", 1000.00, 200, "ROL", 1, 1},
              {"CR 6", at(3, 12), "C9", 777.00, 200, "ROL", 1, 1},
              {"CF 1", at(3, 10), "F1", 448.80, 202, "USD", 4.488, 1},
              {"CF 2", at(3, 11), "F2", 60.00, 203, "ROL", 1, 3},
              {"CF 3", at(4, 2), "F1", 50.00, 203, "EUR", 0, 2}});
}

}  // namespace

// The static's initializer creates and fills the company at the first call; later calls return the
// same pointer, which callers must not delete.
ado::Connection* connection() {
  static ado::Connection* c = [] {
    dbtool::Tool tool(testing_db::connectionString());
    tool.createCompany("Corectii", 2026);
    ado::Connection* conn = testing_db::connection("corectii_2026");
    fill(conn);
    return conn;
  }();
  return c;
}

}  // namespace amendments_fixture
