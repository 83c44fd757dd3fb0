#include "fixture.h"

#include "db/tool/dbtool.h"
#include "platform/testing/testdb.h"

#include <QDateTime>

namespace prepayments_fixture {

const char* const kLongName = "Țesătoria Bâlșeană, fără cont în plan, S.R.L. Ștei";

namespace {

using testing_db::insertRows;

QDateTime at(int month, int day, int hour = 0, int minute = 0) {
  return QDateTime(QDate(2026, month, day), QTime(hour, minute));
}

void fill(ado::Connection* c) {
  insertRows(c, "Depozite", {"Depozit", "Denumire Depozit"}, {{1, "Central"}, {9, "Magazin Nord"}, {10, "Depozit Vest"}});
  insertRows(c, "Agenti", {"Agent", "Denumire Agent", "Inactiv"}, {{4, "Ion Popescu", 0}, {7, "Maria Ștefănescu", 1}});
  insertRows(c, "[Tip Client]", {"Tip Client", "Descriere"}, {{"T1", "Persoane juridice"}, {"T2", "Persoane fizice"}});
  insertRows(c, "[Categorie Client]", {"Categorie Client", "Descriere", "Cont"},
             {{"K1", "Interni", "4111"}, {"K2", "Avansuri primite", "419"}});
  insertRows(c, "Magazine", {"Magazin", "Denumire Magazin", "Tip Client", "Categorie Client"},
             {{"C1", kLongName, "T1", "K1"}, {"C2", "Client Doi SRL", "T2", "K2"}});
  insertRows(c, "[Tip Furnizor]", {"Tip Furnizor", "Descriere"}, {{"FT", "Servicii"}});
  insertRows(c, "[Categorie Furnizor]", {"Categorie Furnizor", "Descriere", "Cont"}, {{"KF", "Furnizori", "401"}});
  insertRows(c, "Furnizori", {"Furnizor", "Denumire Furnizor", "Tip Furnizor", "Categorie Furnizor"},
             {{"F1", "Chirii și Întreținere SA", "FT", "KF"}, {"F2", "Asigurări Generale SA", "FT", "KF"}});
  insertRows(c, "zConta_Plan", {"Cont", "Titlu Cont"},
             {{"4111", "Clienti"}, {"419", "Clienti - creditori"}, {"401", "Furnizori"}});

  // Sales advance invoices (75): charged over NrEx months from their day, at their hour.
  //   AV 10: three parts, 10 February, 10 March, 10 April (09:15): only March is in the month.
  //   AV 2:  whole on 10 March at 16:40 (the day of AV 10's part), with excise.
  //   AV 3:  two parts, 31 March 23:30 and 30 April: the late hour of the last day counts.
  //   AV 4:  a credit advance (storno) on 15 March.
  //   F 1:   an ordinary invoice of the month: never an advance.
  const QStringList head = {"Document", "EC", "Data Documentului", "Client", "Denumire Client", "Depozit", "Agent",
                            "Denumire Agent", "Valoare Neta", "Valoare TVA", "Accize", "NrEx"};
  insertRows(c, "Cap_IESIRI", head,
             {{"AV 10", 75, at(2, 10, 9, 15), "C1", kLongName, 1, 4, "Ion Popescu", 3000, 570, 0, 3},
              {"AV 2", 75, at(3, 10, 16, 40), "C2", "Client Doi SRL", 9, 7, "Maria Ștefănescu", 520, 98.8, 20, 1},
              {"AV 3", 75, at(3, 31, 23, 30), "C1", kLongName, 1, 4, "Ion Popescu", 100.01, 19, 0, 2},
              {"AV 4", 75, at(3, 15, 12), "C2", "Client Doi SRL", 10, 7, "Maria Ștefănescu", -200, -38, 0, 0},
              {"F 1", 9, at(3, 12), "C1", kLongName, 1, 4, "Ion Popescu", 999, 189.81, 0, 0}});

  // Purchase advance invoices (85): a year's rent paid ahead, charged monthly from 20 January, and an
  // insurance charged whole on 5 March; an ordinary purchase invoice beside them.
  const QStringList phead = {"Document", "EC", "Data Documentului", "Furnizor", "Denumire Furnizor", "Depozit", "Agent",
                             "Denumire Agent", "Valoare Neta", "Valoare TVA", "Accize", "NrEx", "Transferat"};
  insertRows(c, "CapDocInt", phead,
             {{"CH 1", 85, at(1, 20, 10), "F1", "Chirii și Întreținere SA", 1, 4, "Ion Popescu", 1200, 228, 0, 12, "D"},
              {"AS 7", 85, at(3, 5, 8), "F2", "Asigurări Generale SA", 9, 4, "Ion Popescu", 333.33, 0, 0, 1, "D"},
              {"FZ 1", 59, at(3, 6), "F1", "Chirii și Întreținere SA", 1, 4, "Ion Popescu", 50, 9.5, 0, 0, "D"}});
}

}  // namespace

ado::Connection* connection() {
  static ado::Connection* c = [] {
    dbtool::Tool tool(testing_db::connectionString());
    tool.createCompany("Avans", 2026);
    ado::Connection* conn = testing_db::connection("avans_2026");
    fill(conn);
    return conn;
  }();
  return c;
}

}  // namespace prepayments_fixture
