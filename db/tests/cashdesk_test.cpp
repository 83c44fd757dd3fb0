// Cash as the law allows it, held by the server for every writer of the program's role: the day's cash with one
// partner within its limit, the company's cash payments within theirs, and a cash desk that never closes a day
// below zero. Plain SQL as the program's role on the demo company, in December (open), on a small fixture of its
// own: two cash desks, a company, a natural person and three suppliers.
#include "db/tests/rulecases.h"
#include "platform/testing/testdb.h"

#include <QDate>
#include <QString>
#include <gtest/gtest.h>

#include <string>

namespace {

QString day(int d) { return testing_db::demoYear() + QStringLiteral("-12-%1").arg(d, 2, 10, QLatin1Char('0')); }
std::string shown(int d) { return QStringLiteral("%1/12/%2").arg(d, 2, 10, QLatin1Char('0')).arg(testing_db::demoYear()).toStdString(); }

QString receipt(const QString& doc, int d, const QString& client, const QString& desk, const QString& amount, int ec = 111) {
  return QStringLiteral("INSERT INTO capincasari (document, documenttert, datadoc, ec, tert, banca, valoare, valini, tipvaluta, "
                        "cursvalutar, valutaini) VALUES ('%1', '%1', '%2', %6, '%3', '%4', %5, %5, 'ROL', 1, 'ROL');")
      .arg(doc, day(d), client, desk, amount)
      .arg(ec);
}
QString payment(const QString& doc, int d, const QString& supplier, const QString& desk, const QString& amount, int ec = 101) {
  return QStringLiteral("INSERT INTO capplati (document, documenttert, datadoc, ec, tert, banca, valoare, valini, tipvaluta, "
                        "cursvalutar, valutaini) VALUES ('%1', '%1', '%2', %6, '%3', '%4', %5, %5, 'ROL', 1, 'ROL');")
      .arg(doc, day(d), supplier, desk, amount)
      .arg(ec);
}
// A receipt or payment of `amount` in `currency` typed at `rate` (its lei at that rate), with the company's rate of the
// day `dayRate` (none: the day's row removed, the rate of the day before `dayRate`).
QString inCurrency(const QString& table, const QString& doc, int d, const QString& partner, const QString& currency,
                   const QString& amount, const QString& rate, const QString& dayRate, bool rateOfTheDay = true) {
  const QString column = currency.toLower();
  const QString rates = rateOfTheDay ? QStringLiteral("UPDATE \"curs valutar\" SET %1 = %2 WHERE data::date = '%3';").arg(column, dayRate, day(d))
                                     : QStringLiteral("UPDATE \"curs valutar\" SET %1 = NULL WHERE data::date = '%2'; "
                                                      "UPDATE \"curs valutar\" SET %1 = %3 WHERE data::date = '%4';")
                                           .arg(column, day(d), dayRate, day(d - 1));
  return rates + QStringLiteral("INSERT INTO %1 (document, documenttert, datadoc, ec, tert, banca, valoare, valini, tipvaluta, "
                                "cursvalutar, valutaini) VALUES ('%2', '%2', '%3', %4, '%5', 'T7', round(%6 * %7, 2), %6, '%8', %7, '%8');")
                     .arg(table, doc, day(d))
                     .arg(table == "capincasari" ? 111 : 101)
                     .arg(partner, amount, rate, currency);
}
// An other receipt (111) or payment (101) on the account given, to the partner named by its name and fiscal code.
QString other(const QString& doc, int d, int ec, const QString& desk, const QString& account, const QString& amount,
              const QString& name, const QString& cf) {
  return QStringLiteral("INSERT INTO capapi (document, datadoc, ec, banca, idop, contop, tipvaluta, cursvalutar, valoare, tert, cf) "
                        "VALUES ('%1', '%2', %3, '%4', (SELECT min(idop) FROM tipuriapi), '%5', 'ROL', 1, %6, '%7', '%8');")
      .arg(doc, day(d))
      .arg(ec)
      .arg(desk, account, amount, name, cf);
}
// A sale (9) or its return (10) on the series of the cash desk T9 (T8 for the return).
QString cashSale(const QString& doc, int d, int ec, const QString& client, const QString& series, const QString& net,
                 const QString& vat) {
  return QStringLiteral("INSERT INTO cap_iesiri (document, ec, \"data documentului\", client, depozit, idserie, \"valoare neta\", "
                        "\"valoare tva\") VALUES ('%1', %2, '%3', '%4', 1, (SELECT idserie FROM seriidocumente WHERE serie = '%5'), "
                        "%6, %7);")
      .arg(doc)
      .arg(ec)
      .arg(day(d), client, series, net, vat);
}

// A note typed by hand: `debit` = `credit` of `amount` lei on day `d`.
QString note(const QString& number, int d, const QString& debit, const QString& credit, const QString& amount) {
  return QStringLiteral("INSERT INTO zconta_capinregistrari (numardocument, datadocument, jurnal, explicatiedoc) "
                        "VALUES ('%1', '%2', 'OD', 'Capital varsat in casa'); "
                        "INSERT INTO zcontalinii_i (document, crt, cont, debit, credit) VALUES "
                        "(currval(pg_get_serial_sequence('zconta_capinregistrari', 'iddocument')), 1, '%3', %5, 0), "
                        "(currval(pg_get_serial_sequence('zconta_capinregistrari', 'iddocument')), 2, '%4', 0, %5);")
      .arg(number, day(d), debit, credit, amount);
}

// Receipt `doc` set against the client's invoice `invoice` for `amount` (in the invoice's currency), or payment `doc`
// against the supplier's.
QString allocated(const QString& doc, const QString& client, const QString& invoice, const QString& amount) {
  return QStringLiteral("INSERT INTO incasaridefalcate (nrdocumentincasare, magazin, nrdocumentincasat, suma) VALUES ('%1', '%2', '%3', %4);")
      .arg(doc, client, invoice, amount);
}
QString paidOff(const QString& doc, const QString& supplier, const QString& invoice, const QString& amount) {
  return QStringLiteral("INSERT INTO platidefalcate (nrdocumentplata, furnizor, nrdocumentplatit, suma) VALUES ('%1', '%2', '%3', %4);")
      .arg(doc, supplier, invoice, amount);
}
// The note of T6's capital: 5311.6 = 1012 500,00 on the 28th, and its removal.
const QString kCapitalNoteRemoved = QStringLiteral(
    "DELETE FROM zcontalinii_i WHERE document IN (SELECT iddocument FROM zconta_capinregistrari WHERE numardocument = 'TN-CAP6'); "
    "DELETE FROM zconta_capinregistrari WHERE numardocument = 'TN-CAP6';");
const QString kCapitalLines = QStringLiteral("document = (SELECT iddocument FROM zconta_capinregistrari WHERE numardocument = 'TN-CAP6')");
QString capitalNote() { return kCapitalNoteRemoved + note("TN-CAP6", 28, "5311.6", "1012", "500"); }

// the deferred checks of what is written before it, run as if it were committed first
const QString kSaved = QStringLiteral("SET CONSTRAINTS ALL IMMEDIATE; SET CONSTRAINTS ALL DEFERRED;");

class CashDesk : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    testing_db::PqSession admin(testing_db::connectionString(), testing_db::demoSchema());
    const auto copy = [&](const char* table, const char* key, const QString& code, const QString& extra) {
      admin.must(QStringLiteral("DELETE FROM %1 WHERE %2 = '%3'").arg(table, key, code));
      admin.must(QStringLiteral("INSERT INTO %1 SELECT (jsonb_populate_record(NULL::%1, to_jsonb(r) || jsonb_build_object('%2', '%3', %4))).* "
                                "FROM %1 r ORDER BY r.%2 LIMIT 1")
                     .arg(table, key, code, extra));
    };
    copy("magazine", "magazin", "TNC01", "'denumire magazin', 'SC Numerar Țăndărei SRL', 'tip client', 'EN GROS', 'cod fiscal', 'RO90000017'");
    // a private person: of that type, with a personal numeric code of 13 digits
    copy("magazine", "magazin", "TNC02", "'denumire magazin', 'Ștefănescu Ioana', 'tip client', 'PERSOANA FIZICA', 'cod fiscal', '2850101400017'");
    // a company without a fiscal code
    copy("magazine", "magazin", "TNC03", "'denumire magazin', 'SC Fără Cod Șoimuș SRL', 'tip client', 'EN GROS', 'cod fiscal', ''");
    // the company TNC01 under a second code, its fiscal code written otherwise
    copy("magazine", "magazin", "TNC04", "'denumire magazin', 'Numerar Tandarei (punct de lucru)', 'tip client', 'EN GROS', 'cod fiscal', 'RO 90.000.017'");
    // walk-in buyers invoiced under one partner of the natural persons' kind, without a personal code; and a partner of that
    // kind that holds a company's code
    copy("magazine", "magazin", "TNC05", "'denumire magazin', 'Client persoana fizica', 'tip client', 'PERSOANA FIZICA', 'cod fiscal', ''");
    copy("magazine", "magazin", "TNC06", "'denumire magazin', 'Popescu Dan PFA', 'tip client', 'PERSOANA FIZICA', 'cod fiscal', '90000068'");
    copy("furnizori", "furnizor", "TNF04", "'denumire furnizor', 'Vasilescu Maria', 'tip furnizor', 'PERSOANA FIZICA', 'cod fiscal', ''");
    // natural persons as a company made from empty may hold them: the kind written in Romanian, and a personal code under
    // a kind of the company's own (a buyer in a shop, a farmer selling his crop)
    admin.must("INSERT INTO \"tip client\" (\"tip client\", descriere) VALUES ('Persoană fizică', 'Clienti persoane fizice') ON CONFLICT DO NOTHING");
    copy("magazine", "magazin", "TNC07", "'denumire magazin', 'Popa Elena', 'tip client', 'Persoană fizică', 'cod fiscal', ''");
    copy("magazine", "magazin", "TNC08", "'denumire magazin', 'Marin Ion', 'tip client', 'EN DETAIL', 'cod fiscal', '1850101400017'");
    copy("furnizori", "furnizor", "TNF05", "'denumire furnizor', 'Dobre Gheorghe', 'tip furnizor', 'EN GROS', 'cod fiscal', '1710203400025'");
    copy("furnizori", "furnizor", "TNF01", "'denumire furnizor', 'SC Furnizor Întâi SRL', 'tip furnizor', 'EN GROS', 'cod fiscal', 'RO90000025'");
    copy("furnizori", "furnizor", "TNF02", "'denumire furnizor', 'SC Furnizor Doi SRL', 'tip furnizor', 'EN GROS', 'cod fiscal', 'RO90000033'");
    copy("furnizori", "furnizor", "TNF03", "'denumire furnizor', 'SC Furnizor Trei SRL', 'tip furnizor', 'EN GROS', 'cod fiscal', 'RO90000041'");
    admin.must("DELETE FROM capincasari WHERE document = 'TN-30'");
    admin.must("DELETE FROM casierii WHERE \"cod casierie\" IN ('T6', 'T7', 'T8', 'T9')");
    admin.must("INSERT INTO casierii (\"cod casierie\", \"denumire casierie\", analitic) VALUES "
               "('T8', 'Casa mică de probă', '5311.8'), ('T9', 'Casa mare de probă', '5311.9'), ('T7', 'Casa în valută de probă', '5314.9'), "
               "('T6', 'Casa capitalului de probă', '5311.6')");
    // T6 holds the 500,00 of the capital the partners paid in on the 28th, a note typed by hand
    admin.must(capitalNote());
    admin.must("DELETE FROM seriidocumente WHERE serie IN ('TNA', 'TNB')");
    admin.must("INSERT INTO seriidocumente (descriere, tip, serie, firstdoc, lastdoc, casierie) VALUES "
               "('Bonuri casa mare', 'Factura', 'TNA', 1, 999, 'T9'), ('Bonuri casa mica', 'Factura', 'TNB', 1, 999, 'T8')");
    // T8 holds 100,00 from the 28th; T9 holds 50.000,00 from the 1st (money brought from the bank, outside the limits).
    admin.must(other("TN-DESCH8", 28, 111, "T8", "581", "100", "SC DEMO COMERT SRL", ""));
    admin.must(other("TN-DESCH9", 1, 111, "T9", "581", "50000", "SC DEMO COMERT SRL", ""));
    admin.must(receipt("TN-30", 30, "TNC01", "T9", "3000"));
    // The invoices paid in parts, of 25/12: TNV 1302 of 8.950,05 + 21 % 1.879,51 = 10.829,56 lei and TNV 1303 of
    // 6.000,00 lei to the company TNC01, TNV 1304 of 15.000,00 lei to the natural person TNC02, the export TNE 1 of
    // 2.000,00 EUR at 4,9750 (9.950,00 lei) to TNC01, the purchase TNP 77 of 10.829,56 lei from TNF01; TNV 1305 of 15.000,00
    // lei to TNC05, a natural person without a personal code.
    admin.must("DELETE FROM incasaridefalcate WHERE nrdocumentincasare IN ('TN-1', 'TN-2')");
    admin.must("DELETE FROM capincasari WHERE document IN ('TN-1', 'TN-2')");
    admin.must("DELETE FROM cap_iesiri WHERE document IN ('TNV 1302', 'TNV 1303', 'TNV 1304', 'TNV 1305')");
    admin.must("DELETE FROM capdocinte WHERE document = 'TNE 1'");
    admin.must("DELETE FROM capdocint WHERE document = 'TNP 77'");
    admin.must("INSERT INTO cap_iesiri (document, ec, \"data documentului\", client, depozit, \"valoare neta\", \"valoare tva\") VALUES "
               "('TNV 1302', 9, '" + day(25) + "', 'TNC01', 1, 8950.05, 1879.51), ('TNV 1303', 9, '" + day(25) + "', 'TNC01', 1, 4958.68, 1041.32), "
               "('TNV 1304', 9, '" + day(25) + "', 'TNC02', 1, 12396.69, 2603.31), ('TNV 1305', 9, '" + day(25) + "', 'TNC05', 1, 12396.69, 2603.31)");
    admin.must("INSERT INTO capdocinte (document, ec, \"data documentului\", furnizor, depozit, \"tip valuta\", \"curs valutar\", \"valoare neta\") "
               "VALUES ('TNE 1', 77, '" + day(25) + "', 'TNC01', 1, 'EUR', 4.975, 9950)");
    admin.must("INSERT INTO capdocint (document, ec, \"data documentului\", furnizor, depozit, \"valoare neta\", \"valoare tva\") VALUES "
               "('TNP 77', 59, '" + day(25) + "', 'TNF01', 1, 8950.05, 1879.51)");
  }
};


// The day's cash with one partner (Law 70/2015, art. 3 (1) a) and c), art. 4 (1) and (4)): 5.000,00 lei a day from
// or to a company, 10.000,00 lei from or to a private person, whatever writes it; the company's cash payments to
// companies 10.000,00 lei a day in all (art. 3 (1) c)); wages and money carried to the bank are outside the limits
// (the law's exceptions). All from the desk T9, which holds enough.
TEST_F(CashDesk, TheDaysCashWithOnePartnerStaysWithinTheLawsLimit) {
  testing_db::PqSession app(testing_db::applicationConnectionString(), testing_db::demoSchema());
  const std::string on28 = shown(28);
  testing_db::expectRuleCases(app, {
      {"4.999,99 from a company", receipt("TN-1", 28, "TNC01", "T9", "4999.99"), ""},
      {"5.000,00 from a company: the limit itself", receipt("TN-1", 28, "TNC01", "T9", "5000.00"), ""},
      {"5.000,01 from a company", receipt("TN-1", 28, "TNC01", "T9", "5000.01"),
       "Încasare în numerar peste plafonul legal: de la „SC Numerar Țăndărei SRL” în ziua " + on28 +
           " s-au încasat deja 0,00 lei în numerar; cu încă 5.000,01 lei (încasarea nouă) s-ar ajunge la 5.000,01 lei, peste plafonul de "
           "5.000,00 lei pe zi"},
      // 3.000,00 + 2.000,01 = 5.000,01 > 5.000,00
      {"two receipts of one day: 3.000,00 then 2.000,01",
       receipt("TN-1", 28, "TNC01", "T9", "3000") + receipt("TN-2", 28, "TNC01", "T9", "2000.01"),
       "s-ar ajunge la 5.000,01 lei, peste plafonul de 5.000,00 lei pe zi"},
      // the 30th holds a receipt of 3.000,00 already
      {"2.000,00 more on a day that holds 3.000,00", receipt("TN-1", 30, "TNC01", "T9", "2000"), ""},
      {"2.000,01 more on a day that holds 3.000,00", receipt("TN-1", 30, "TNC01", "T9", "2000.01"),
       "de la „SC Numerar Țăndărei SRL” în ziua " + shown(30) + " s-au încasat deja 3.000,00 lei în numerar; cu încă 2.000,01 lei "
       "(încasarea nouă) s-ar ajunge la 5.000,01 lei"},
      {"3.000,00 on one day, 2.500,00 on the next",
       receipt("TN-1", 28, "TNC01", "T9", "3000") + receipt("TN-2", 29, "TNC01", "T9", "2500"), ""},
      {"6.000,00 from a company by the bank", receipt("TN-1", 28, "TNC01", "11", "6000", 112), ""},
      {"10.000,00 from a private person", receipt("TN-1", 28, "TNC02", "T9", "10000"), ""},
      {"10.000,01 from a private person", receipt("TN-1", 28, "TNC02", "T9", "10000.01"),
       "de la „Ștefănescu Ioana” în ziua " + on28 + " s-au încasat deja 0,00 lei în numerar; cu încă 10.000,01 lei (încasarea nouă) s-ar "
       "ajunge la 10.000,01 lei, peste plafonul de 10.000,00 lei pe zi"},
      // a cash sale of its desk's series: 4.200,00 + 21 % 882,00 = 5.082,00 > 5.000,00
      {"a cash-desk sale of 5.082,00 to a company", cashSale("TNA 1", 28, 9, "TNC01", "TNA", "4200", "882"),
       "cu încă 5.082,00 lei (TNA 1) s-ar ajunge la 5.082,00 lei"},
      // a receipt of 2.000,00 beside the sale of 3.630,00 (3.000,00 + 630,00): 5.630,00
      {"a receipt beside a cash-desk sale of one day",
       cashSale("TNA 1", 28, 9, "TNC01", "TNA", "3000", "630") + receipt("TN-1", 28, "TNC01", "T9", "2000"),
       "s-ar ajunge la 5.630,00 lei, peste plafonul de 5.000,00 lei pe zi"},
      {"5.000,01 to a supplier", payment("TN-P1", 28, "TNF01", "T9", "5000.01"),
       "Plată în numerar peste plafonul legal: către „SC Furnizor Întâi SRL” în ziua " + on28 + " s-au plătit deja 0,00 lei"},
      // the other payment names the supplier in its own words: its fiscal code finds it; 3.000,00 + 2.000,01
      {"an other payment and a payment to one supplier",
       other("TN-A1", 28, 101, "T9", "628", "3000", "Furnizor Intai (bon fiscal)", "RO90000025") + payment("TN-P1", 28, "TNF01", "T9", "2000.01"),
       "s-ar ajunge la 5.000,01 lei, peste plafonul de 5.000,00 lei pe zi"},
      // an other receipt from the client TNC01 (RO90000017) by its code as typed: 3.000,00 + 2.000,01
      {"an other receipt naming the client by its code without RO, beside a receipt",
       receipt("TN-1", 28, "TNC01", "T9", "3000") + other("TN-A1", 28, 111, "T9", "758", "2000.01", "Numerar Tandarei", "90000017"),
       "s-ar ajunge la 5.000,01 lei, peste plafonul de 5.000,00 lei pe zi"},
      {"an other receipt naming the client by its code in small letters with a blank",
       receipt("TN-1", 28, "TNC01", "T9", "3000") + other("TN-A1", 28, 111, "T9", "758", "2000.01", "Numerar Tandarei", "ro 90000017"),
       "s-ar ajunge la 5.000,01 lei, peste plafonul de 5.000,00 lei pe zi"},
      // a company without a fiscal code is one partner by its name: 3.000,00 + 2.000,01
      {"an other receipt naming by its name a client without a fiscal code, beside a receipt",
       receipt("TN-1", 28, "TNC03", "T9", "3000") + other("TN-A1", 28, 111, "T9", "758", "2000.01", " SC Fără Cod  Șoimuș SRL", ""),
       "s-ar ajunge la 5.000,01 lei, peste plafonul de 5.000,00 lei pe zi"},
      // the receipt as its user knows it: the number typed, else a new receipt (the program's own number, which a save
      // copies as its number when none is typed, is given back; the fixtures' rows carry their own so)
      {"a receipt above the limit by its typed number",
       receipt("TN-1", 28, "TNC01", "T9", "5000.01").replace("('TN-1', 'TN-1'", "('TN-1', 'TNX 7'"),
       "cu încă 5.000,01 lei (TNX 7) s-ar ajunge la 5.000,01 lei"},
      {"a receipt above the limit without a typed number",
       receipt("TN-1", 28, "TNC01", "T9", "5000.01").replace("('TN-1', 'TN-1'", "('TN-1', ''"),
       "cu încă 5.000,01 lei (încasarea nouă) s-ar ajunge la 5.000,01 lei"},
      {"an other receipt above the limit without a typed number",
       other("TN-A1", 28, 111, "T9", "758", "5000.01", "Numerar Tandarei", "RO90000017"),
       "cu încă 5.000,01 lei (încasarea nouă) s-ar ajunge la 5.000,01 lei"},
      {"an other receipt from another company beside a receipt",
       receipt("TN-1", 28, "TNC01", "T9", "3000") + other("TN-A1", 28, 111, "T9", "758", "2000.01", "Alta firma", "RO90000018"), ""},
      // 5.000,00 + 5.000,00 + 0,01 = 10.000,01 > 10.000,00 in all
      {"three suppliers, 10.000,01 in all",
       payment("TN-P1", 28, "TNF01", "T9", "5000") + payment("TN-P2", 28, "TNF02", "T9", "5000") +
           payment("TN-P3", 28, "TNF03", "T9", "0.01"),
       "s-ar ajunge la 10.000,01 lei, peste plafonul de 10.000,00 lei pe zi"},
      {"three suppliers, 10.000,00 in all",
       payment("TN-P1", 28, "TNF01", "T9", "5000") + payment("TN-P2", 28, "TNF02", "T9", "4000") +
           payment("TN-P3", 28, "TNF03", "T9", "1000"), ""},
      {"wages of 12.000,00 in cash", other("TN-A1", 28, 101, "T9", "421", "12000", "Personalul societatii", ""), ""},
      // Cash in a currency counts at the National Bank's rate of its day (art. 1 (3)), not at the rate it was typed at:
      // 1.000,00 EUR typed at 4,9000 (4.900,00 lei) on a day of 5,0100 is 5.010,00 lei
      {"1.000,00 EUR typed below the day's rate",
       inCurrency("capincasari", "TN-V1", 28, "TNC01", "EUR", "1000", "4.9", "5.01"),
       "s-au încasat deja 0,00 lei în numerar; cu încă 5.010,00 lei (încasarea nouă) s-ar ajunge la 5.010,00 lei, peste plafonul de 5.000,00 lei pe zi"},
      // 998,00 EUR x 5,0100 = 4.999,98 lei, though typed at 5,1000 (5.089,80 lei)
      {"998,00 EUR typed above the day's rate", inCurrency("capincasari", "TN-V1", 28, "TNC01", "EUR", "998", "5.1", "5.01"), ""},
      // a day without a rate takes the last one before it: 1.000,00 USD x 5,0100 of the 27th = 5.010,00 lei (paid from
      // the 2.000,00 USD brought to T7 from the bank on the 1st, 10.000,00 lei at 5,0000)
      {"1.000,00 USD paid on a day without a rate",
       "INSERT INTO capapi (document, datadoc, ec, banca, idop, contop, tipvaluta, cursvalutar, valoare, tert, cf) VALUES "
       "('TN-USD', '" + day(1) + "', 111, 'T7', (SELECT min(idop) FROM tipuriapi), '581', 'USD', 5, 10000, 'SC DEMO COMERT SRL', '');" +
           inCurrency("capplati", "TN-V2", 28, "TNF01", "USD", "1000", "4.9", "5.01", false),
       "către „SC Furnizor Întâi SRL” în ziua " + on28 + " s-au plătit deja 0,00 lei în numerar; cu încă 5.010,00 lei (plata nouă)"},
  });
}

// A cash desk never closes a day below zero, whatever takes the money: T8 holds 100,00 from the 28th.
// The cash set against one invoice over all its days (Law 70/2015, art. 3 (2) and (3): no cash receipts or payments
// in parts for an invoice above 5.000,00 lei, of which 5.000,00 may be cash and the rest goes by the bank; art. 4 (4):
// 10.000,00 lei paid to a natural person in parts), each part within the day's limit; whatever writes it, the receipt
// or the allocation last. Invoices of 25/12 (the fixture): TNV 1302 of 10.829,56 lei, TNV 1303, the export TNE 1 in EUR.
TEST_F(CashDesk, TheCashOfOneInvoiceInPartsStaysWithinTheLawsLimit) {
  testing_db::PqSession app(testing_db::applicationConnectionString(), testing_db::demoSchema());
  // a receipt of TNC01 numbered TNX and its day, wholly set against `invoice`
  const auto part = [](const QString& doc, int d, const QString& amount, const QString& invoice, int ec = 111) {
    return receipt(doc, d, "TNC01", ec == 111 ? "T9" : "11", amount, ec).replace("('" + doc + "', '" + doc + "'",
                                                                                 QStringLiteral("('%1', 'TNX %2'").arg(doc).arg(d)) +
           allocated(doc, "TNC01", invoice, amount);
  };
  // 500,00 EUR of the export TNE 1 each day, collected in lei: at 5,0000 on the 28th 2.500,00 lei, at 5,0100 on the 29th
  // 2.505,00 lei
  const QString rates = QStringLiteral("UPDATE \"curs valutar\" SET eur = 5.0 WHERE data::date = '%1'; "
                                       "UPDATE \"curs valutar\" SET eur = 5.01 WHERE data::date = '%2';").arg(day(28), day(29));
  testing_db::expectRuleCases(app, {
      // 4.500,00 + 4.500,00 = 9.000,00 > 5.000,00, each day within its 5.000,00
      {"two parts of 4.500,00 on two days", part("TN-1", 26, "4500", "TNV 1302") + kSaved + part("TN-2", 27, "4500", "TNV 1302"),
       "Încasare în numerar peste plafonul legal pe factură: pe factura TNV 1302 („SC Numerar Țăndărei SRL”) s-au încasat deja "
       "4.500,00 lei în numerar; cu încă 4.500,00 lei (încasarea TNX 27 din " + shown(27) + ") s-ar ajunge la 9.000,00 lei, peste "
       "plafonul de 5.000,00 lei pe factură. Încasările în numerar pe bucăți ale unei facturi sunt interzise peste plafon "
       "(Legea 70/2015, art. 3 (2)): restul facturii se încasează prin bancă."},
      // 4.500,00 + 500,00 = 5.000,00: the limit itself
      {"4.500,00 then 500,00", part("TN-1", 26, "4500", "TNV 1302") + kSaved + part("TN-2", 27, "500", "TNV 1302"), ""},
      {"4.500,00 then 500,01", part("TN-1", 26, "4500", "TNV 1302") + kSaved + part("TN-2", 27, "500.01", "TNV 1302"),
       "cu încă 500,01 lei (încasarea TNX 27 din " + shown(27) + ") s-ar ajunge la 5.000,01 lei, peste plafonul de 5.000,00 lei pe factură"},
      // the rest, 10.829,56 - 4.500,00 = 6.329,56, by the bank
      {"4.500,00 in cash, the rest by the bank", part("TN-1", 26, "4500", "TNV 1302") + part("TN-2", 27, "6329.56", "TNV 1302", 112), ""},
      {"the part by the bank moved to the cash desk",
       part("TN-1", 26, "4500", "TNV 1302") + part("TN-2", 27, "3000", "TNV 1302", 112) + kSaved +
           "UPDATE capincasari SET ec = 111, banca = 'T9' WHERE document = 'TN-2';",
       "cu încă 3.000,00 lei (încasarea TNX 27 din " + shown(27) + ") s-ar ajunge la 7.500,00 lei"},
      // one receipt of 4.800,00 split on two invoices, 4.000,00 and 800,00; then 1.000,00 more on each: 5.000,00 on TNV
      // 1302, 1.800,00 on TNV 1303
      {"cash of two invoices, each within", receipt("TN-1", 26, "TNC01", "T9", "4800") + allocated("TN-1", "TNC01", "TNV 1302", "4000") +
           allocated("TN-1", "TNC01", "TNV 1303", "800") + kSaved + receipt("TN-2", 27, "TNC01", "T9", "2000") +
           allocated("TN-2", "TNC01", "TNV 1302", "1000") + allocated("TN-2", "TNC01", "TNV 1303", "1000"), ""},
      {"an allocation added to a receipt saved before", part("TN-1", 26, "4500", "TNV 1302") + receipt("TN-2", 27, "TNC01", "T9", "3000") +
           kSaved + allocated("TN-2", "TNC01", "TNV 1302", "3000"),
       "cu încă 3.000,00 lei (încasarea nouă din " + shown(27) + ") s-ar ajunge la 7.500,00 lei"},
      // 2.500,00 + 2.505,00 = 5.005,00 > 5.000,00, though 500,00 EUR at the invoice's 4,9750 is 2.487,50
      {"an export in EUR collected in lei on two days", rates + receipt("TN-1", 28, "TNC01", "T9", "2500") +
           allocated("TN-1", "TNC01", "TNE 1", "500") + kSaved + receipt("TN-2", 29, "TNC01", "T9", "2505") + allocated("TN-2", "TNC01", "TNE 1", "500"),
       "pe factura TNE 1 („SC Numerar Țăndărei SRL”) s-au încasat deja 2.500,00 lei în numerar; cu încă 2.505,00 lei (încasarea nouă "
       "din " + shown(29) + ") s-ar ajunge la 5.005,00 lei"},
      // 500,00 + 499,00 EUR: 2.500,00 + 2.499,99 = 4.999,99
      {"an export in EUR collected in lei within the limit", rates + receipt("TN-1", 28, "TNC01", "T9", "2500") +
           allocated("TN-1", "TNC01", "TNE 1", "500") + kSaved + receipt("TN-2", 29, "TNC01", "T9", "2499.99") + allocated("TN-2", "TNC01", "TNE 1", "499"), ""},
      // a natural person's receipts in parts of one invoice above 10.000,00 lei are forbidden (art. 4 (1) as amended by GEO
      // 98/2023): 6.000,00 + 6.000,00 = 12.000,00 of TNV 1304, 15.000,00 lei; 6.000,00 + 4.000,00 = 10.000,00 is the limit
      {"a natural person's receipts in parts above 10.000,00",
       receipt("TN-1", 26, "TNC02", "T9", "6000") + allocated("TN-1", "TNC02", "TNV 1304", "6000") + kSaved +
           receipt("TN-2", 27, "TNC02", "T9", "6000") + allocated("TN-2", "TNC02", "TNV 1304", "6000"),
       "pe factura TNV 1304 („Ștefănescu Ioana”) s-au încasat deja 6.000,00 lei în numerar; cu încă 6.000,00 lei (încasarea nouă din " +
           shown(27) + ") s-ar ajunge la 12.000,00 lei, peste plafonul de 10.000,00 lei pe factură. Încasările în numerar pe bucăți ale "
           "unei facturi sunt interzise peste plafon (Legea 70/2015, art. 4 (1))"},
      {"a natural person's receipts in parts up to 10.000,00",
       receipt("TN-1", 26, "TNC02", "T9", "6000") + allocated("TN-1", "TNC02", "TNV 1304", "6000") + kSaved +
           receipt("TN-2", 27, "TNC02", "T9", "4000") + allocated("TN-2", "TNC02", "TNV 1304", "4000"), ""},
      // the same for buyers invoiced under one natural persons' partner without a personal code (TNV 1305 of 15.000,00)
      {"receipts in parts under a natural persons' partner without a code",
       receipt("TN-1", 26, "TNC05", "T9", "6000") + allocated("TN-1", "TNC05", "TNV 1305", "6000") + kSaved +
           receipt("TN-2", 27, "TNC05", "T9", "4000.01") + allocated("TN-2", "TNC05", "TNV 1305", "4000.01"),
       "s-ar ajunge la 10.000,01 lei, peste plafonul de 10.000,00 lei pe factură"},
      // the payments to a supplier in parts: 4.500,00 + 4.500,00 of TNP 77 (10.829,56 lei)
      {"two cash payments of 4.500,00 of one purchase",
       payment("TN-P1", 26, "TNF01", "T9", "4500") + paidOff("TN-P1", "TNF01", "TNP 77", "4500") + kSaved +
           payment("TN-P2", 27, "TNF01", "T9", "4500") + paidOff("TN-P2", "TNF01", "TNP 77", "4500"),
       "Plată în numerar peste plafonul legal pe factură: pe factura TNP 77 („SC Furnizor Întâi SRL”) s-au plătit deja 4.500,00 lei "
       "în numerar; cu încă 4.500,00 lei (plata nouă din " + shown(27) + ") s-ar ajunge la 9.000,00 lei, peste plafonul de 5.000,00 lei "
       "pe factură. Plățile în numerar pe bucăți ale unei facturi sunt interzise peste plafon (Legea 70/2015, art. 3 (3)): restul "
       "facturii se plătește prin bancă."},
      {"a cash payment and the rest by the bank", payment("TN-P1", 26, "TNF01", "T9", "5000") + paidOff("TN-P1", "TNF01", "TNP 77", "5000") +
           payment("TN-P2", 27, "TNF01", "11", "5829.56", 102) + paidOff("TN-P2", "TNF01", "TNP 77", "5829.56"), ""},
  });
  // Two cashiers at once, each a part of 4.500,00 of TNV 1302 (each alone within): the second waits and is refused.
  testing_db::PqSession a(testing_db::applicationConnectionString(), testing_db::demoSchema()), b(testing_db::applicationConnectionString(), testing_db::demoSchema());
  a.must("BEGIN; " + part("TN-1", 26, "4500", "TNV 1302") + "SET CONSTRAINTS ALL IMMEDIATE;");
  EXPECT_TRUE(b.startAndWait("BEGIN; " + part("TN-2", 27, "4500", "TNV 1302") + "COMMIT"));
  a.must("COMMIT");
  EXPECT_NE(b.finish().find("pe factura TNV 1302 („SC Numerar Țăndărei SRL”) s-au încasat deja 4.500,00 lei în numerar"), std::string::npos);
  b.run("ROLLBACK");
  testing_db::PqSession admin(testing_db::connectionString(), testing_db::demoSchema());
  EXPECT_EQ(admin.value("SELECT string_agg(nrdocumentincasare, ' / ') FROM incasaridefalcate WHERE nrdocumentincasat = 'TNV 1302'"), "TN-1");
  admin.must("DELETE FROM incasaridefalcate WHERE nrdocumentincasare = 'TN-1'");  // the desk as the other cases found it
  admin.must("DELETE FROM capincasari WHERE document = 'TN-1'");
}

TEST_F(CashDesk, ACashDeskNeverClosesADayBelowZero) {
  testing_db::PqSession app(testing_db::applicationConnectionString(), testing_db::demoSchema());
  const std::string on28 = shown(28);
  testing_db::expectRuleCases(app, {
      {"a payment of all it holds", payment("TN-P1", 28, "TNF01", "T8", "100"), ""},
      // 100,00 - 100,01 = -0,01
      {"a payment of 100,01", payment("TN-P1", 28, "TNF01", "T8", "100.01"),
       "Casieria „Casa mică de probă” (T8) nu are destui bani pentru plata nouă din " + on28 + ": soldul ei din " + on28 +
           " ar fi -0,01 lei (fără document, 100,00 lei). Casa nu poate avea sold negativ"},
      // the payment as its user knows it: its typed number and day, else a new one (the program's number is given back)
      {"a payment of 100,01 typed OP 17 on the 29th", payment("TN-P1", 29, "TNF01", "T8", "100.01").replace("('TN-P1', 'TN-P1'", "('TN-P1', 'OP 17'"),
       "nu are destui bani pentru plata OP 17 din " + shown(29) + ": soldul ei din " + shown(29) + " ar fi -0,01 lei"},
      {"a payment of 100,01 without a typed number", payment("TN-P1", 28, "TNF01", "T8", "100.01").replace("('TN-P1', 'TN-P1'", "('TN-P1', ''"),
       "nu are destui bani pentru plata nouă din " + on28 + ": soldul ei din " + on28},
      {"an other payment of 150,00 without a typed number", other("TN-A1", 28, 101, "T8", "421", "150", "Personalul societatii", ""),
       "nu are destui bani pentru plata nouă din " + on28 + ": soldul ei din " + on28 + " ar fi -50,00 lei"},
      // on the 27th the desk holds nothing yet: 0,00 - 60,00
      {"a payment the day before the money came", payment("TN-P1", 27, "TNF01", "T8", "60"), "soldul ei din " + shown(27) + " ar fi -60,00 lei"},
      {"wages paid in cash above what it holds", other("TN-A1", 28, 101, "T8", "421", "150", "Personalul societatii", ""),
       "soldul ei din " + on28 + " ar fi -50,00 lei"},
      // an other payment without an operation, or naming one that is not there: the treasury note still credits the
      // desk's 5311.8 with it, so the desk and its register count it
      {"an other payment without an operation above what it holds",
       other("TN-A1", 28, 101, "T8", "628", "150", "Furnizor (bon)", "").replace("(SELECT min(idop) FROM tipuriapi)", "NULL"),
       "soldul ei din " + on28 + " ar fi -50,00 lei"},
      {"an other payment of an operation that is not there above what it holds",
       other("TN-A1", 28, 101, "T8", "628", "150", "Furnizor (bon)", "").replace("(SELECT min(idop) FROM tipuriapi)", "-1"),
       "soldul ei din " + on28 + " ar fi -50,00 lei"},
      // 100,00 - 60,00 without an operation - 60,00 = -20,00
      {"a payment after an other payment without an operation",
       other("TN-A1", 28, 101, "T8", "628", "60", "Furnizor (bon)", "").replace("(SELECT min(idop) FROM tipuriapi)", "NULL") +
           payment("TN-P1", 28, "TNF01", "T8", "60"),
       "soldul ei din " + on28 + " ar fi -20,00 lei"},
      // a cash sale's return of 150,00 (123,97 + 26,03) on the desk's series
      {"a cash-desk return above what it holds", cashSale("TNB 1", 28, 10, "TNC02", "TNB", "123.97", "26.03"),
       "soldul ei din " + on28 + " ar fi -50,00 lei"},
      // 60,00 paid on the 29th, then the 100,00 that came on the 28th lowered to 50,00: 50,00 - 60,00 = -10,00
      {"the money it held taken back after a payment",
       payment("TN-P1", 29, "TNF01", "T8", "60") + "UPDATE capapi SET valoare = 50 WHERE document = 'TN-DESCH8';",
       "soldul ei din " + shown(29) + " ar fi -10,00 lei"},
      // the capital the partners paid into the desk, a note 5311.8 = 1012 of 500,00 on the 28th: 100,00 + 500,00 - 600,00
      // = 0, and 0,01 more is refused; on the 27th the desk held neither
      {"a payment of the capital paid in by a note", note("TN-N1", 28, "5311.8", "1012", "500") + payment("TN-P1", 28, "TNF01", "T8", "600"), ""},
      {"a payment above the capital paid in", note("TN-N1", 28, "5311.8", "1012", "500") + payment("TN-P1", 28, "TNF01", "T8", "600.01"),
       "soldul ei din " + on28 + " ar fi -0,01 lei"},
      {"a payment the day before the capital came", note("TN-N1", 28, "5311.8", "1012", "500") + payment("TN-P1", 27, "TNF01", "T8", "60"),
       "soldul ei din " + shown(27) + " ar fi -60,00 lei"},
      // T6's 500,00 of capital, a note typed by hand, taken back beside a payment of 300,00 (the note's check the first
      // of the transaction): removed, lowered to 200,00, moved to the 29th or to another desk's account; lowered with
      // nothing paid after it, it is saved
      {"the capital's note removed beside a payment", kCapitalNoteRemoved + payment("TN-P1", 28, "TNF01", "T6", "300"),
       "Casieria „Casa capitalului de probă” (T6) nu are destui bani pentru ștergerea notei contabile TN-CAP6 din " + on28 +
           ": soldul ei din " + on28 + " ar fi -300,00 lei"},
      {"the capital's note lowered beside a payment",
       "UPDATE zcontalinii_i SET debit = 200 WHERE cont = '5311.6' AND " + kCapitalLines + "; UPDATE zcontalinii_i SET credit = 200 "
       "WHERE cont = '1012' AND " + kCapitalLines + ";" + payment("TN-P1", 28, "TNF01", "T6", "300"),
       "nu are destui bani pentru nota contabilă TN-CAP6 din " + on28 + ": soldul ei din " + on28 + " ar fi -100,00 lei"},
      {"the capital's note moved to a later day beside a payment",
       "UPDATE zconta_capinregistrari SET datadocument = '" + day(29) + "' WHERE numardocument = 'TN-CAP6';" +
           payment("TN-P1", 28, "TNF01", "T6", "300"),
       "nu are destui bani pentru nota contabilă TN-CAP6 din " + shown(29) + ": soldul ei din " + on28 + " ar fi -300,00 lei"},
      {"the capital's note moved to another desk beside a payment",
       "UPDATE zcontalinii_i SET cont = '5311.9' WHERE cont = '5311.6' AND " + kCapitalLines + ";" +
           payment("TN-P1", 28, "TNF01", "T6", "300"),
       "(T6) nu are destui bani pentru nota contabilă TN-CAP6 din " + on28 + ": soldul ei din " + on28 + " ar fi -300,00 lei"},
      {"the capital's note lowered with nothing paid after it",
       "UPDATE zcontalinii_i SET debit = 200 WHERE cont = '5311.6' AND " + kCapitalLines + "; UPDATE zcontalinii_i SET credit = 200 "
       "WHERE cont = '1012' AND " + kCapitalLines + ";", ""},
      {"the money it held removed after a payment",
       payment("TN-P1", 29, "TNF01", "T8", "60") + "DELETE FROM capapi WHERE document = 'TN-DESCH8';",
       "nu are destui bani pentru plata nouă din " + shown(29) + ": soldul ei din " + shown(29) + " ar fi -60,00 lei"},
  });
}

// An other receipt or payment moves the money of its kind: a cash desk's (101, 111) or a bank's (102-105, 112-115),
// whatever writes it; a code of the other kind is refused naming it. Every receipt's and payment's note books it on
// the account of that desk or bank, once: with a desk coded "11" as the demo's bank 11 (5121.1), on the account
// 5311.1, the rows of the cash kinds at "11" move 5311.1 and never 5121.1, those of the bank's kinds 5121.1 and
// never 5311.1 (the lines on the money's accounts of each note, written as the program's role):
//   other payment in cash 40,00 (wages)      5311.1 credit 40,00     other bank charge 25,00     5121.1 credit 25,00
//   supplier paid in cash 30,00              5311.1 credit 30,00     supplier by the bank 35,00  5121.1 credit 35,00
//   client's cash receipt 60,00              5311.1 debit  60,00     client by the bank 65,00    5121.1 debit  65,00
TEST_F(CashDesk, AnOtherReceiptOrPaymentMovesTheMoneyOfItsKind) {
  testing_db::PqSession app(testing_db::applicationConnectionString(), testing_db::demoSchema());
  const std::string on28 = shown(28);
  testing_db::expectRuleCases(app, {
      {"wages paid in cash from a cash desk", other("TN-A1", 28, 101, "T9", "421", "40", "Personalul societatii", ""), ""},
      {"a bank's charge paid by the bank", other("TN-A1", 28, 102, "11", "628", "25", "Banca", ""), ""},
      {"wages paid in cash from a bank's code", other("TN-A1", 28, 101, "11", "421", "40", "Personalul societatii", ""),
       "Operațiunea (plata din " + on28 + ") este în numerar, dar „11” nu este o casierie a societății"},
      {"a receipt by the bank at a cash desk's code, by its typed number",
       other("TN-A1", 28, 112, "T9", "758", "40", "Client", "").replace("(document, datadoc,", "(documenttert, document, datadoc,")
           .replace("VALUES ('TN-A1',", "VALUES ('OP 5', 'TN-A1',"),
       "Operațiunea (încasarea OP 5 din " + on28 + ") este prin bancă, dar „T9” nu este o bancă a societății"},
      {"a desk changed to a bank's code after the save",
       other("TN-A1", 28, 111, "T9", "758", "40", "Client", "") + "UPDATE capapi SET banca = '11' WHERE document = 'TN-A1';",
       "este în numerar, dar „11” nu este o casierie"},
  });
  const struct {
    const char* what;
    QString sql;
    std::string money;  // the note's lines on 5311.1 and 5121.1
  } booked[] = {
      {"wages paid in cash", other("TN-A1", 28, 101, "11", "421", "40", "Personalul societatii", ""), "5311.1 0.00 40.00"},
      {"a bank's charge", other("TN-A2", 28, 102, "11", "628", "25", "Banca", ""), "5121.1 0.00 25.00"},
      {"a supplier paid in cash", payment("TN-P8", 28, "TNF01", "11", "30"), "5311.1 0.00 30.00"},
      {"a supplier paid by the bank", payment("TN-P9", 28, "TNF01", "11", "35", 102), "5121.1 0.00 35.00"},
      {"a client's cash receipt", receipt("TN-I8", 28, "TNC01", "11", "60"), "5311.1 60.00 0.00"},
      {"a client's receipt by the bank", receipt("TN-I9", 28, "TNC01", "11", "65", 112), "5121.1 65.00 0.00"},
  };
  app.must("BEGIN");
  app.must("INSERT INTO casierii (\"cod casierie\", \"denumire casierie\", analitic) VALUES ('11', 'Casa cu codul băncii', '5311.1')");
  for (const auto& k : booked) app.must(k.sql);
  // the fixture's desks' accounts, which their other receipts of the 28th are booked on
  app.must("INSERT INTO zconta_plan (cont, \"titlu cont\", inactiv) SELECT c, 'Casa de probă', 0 FROM (VALUES ('5311.8'), ('5311.9')) v (c) "
           "WHERE NOT EXISTS (SELECT 1 FROM zconta_plan p WHERE p.cont = v.c)");
  app.must(QStringLiteral("SELECT PlatiNc('%1', '%1', 1, '%1'); SELECT IncasariNc('%1', '%1', 1, '%1');").arg(day(28)));
  for (const auto& k : booked) {
    const QString doc = k.sql.section('\'', 1, 1);  // the row's document, the first value it writes
    EXPECT_EQ(app.value("SELECT string_agg(l.cont || ' ' || l.debit::numeric(12, 2) || ' ' || l.credit::numeric(12, 2), ' | ' "
                        "ORDER BY l.crt) FROM zconta_capinregistrari h JOIN zcontalinii_i l ON l.document = h.iddocument "
                        "WHERE h.procedura IN ('PlatiNc', 'IncasariNc') AND h.sursa = '" + doc + "' AND l.cont IN ('5311.1', '5121.1')"),
              k.money)
        << k.what;
  }
  app.run("ROLLBACK");
}

// Two cashiers at once: each save alone keeps to the rule, both together would not. The second waits for the first
// and is refused with what the first took; either way round, one is saved and one refused. So with a note typed by
// hand on the desk: removed while a payment takes what it brought.
TEST_F(CashDesk, TwoSavesAtOnceKeepTheDeskAndTheLimit) {
  struct Race {
    const char* what;
    QString first, second;
    std::string refused, kept;
  };
  // (the documents TN-R... saved, and T6's capital note kept or not: "TN-R1|1", the first saved and the note kept)
  const std::string firstKept = "TN-R1|1";
  for (const Race& r : {Race{"two payments of 60,00 from 100,00", payment("TN-R1", 28, "TNF01", "T8", "60"),
                             payment("TN-R2", 28, "TNF02", "T8", "60"), "soldul ei din " + shown(28) + " ar fi -20,00 lei", firstKept},
                        Race{"two receipts of 3.000,00 from one company", receipt("TN-R1", 28, "TNC01", "T9", "3000"),
                             receipt("TN-R2", 28, "TNC01", "T9", "3000"), "s-au încasat deja 3.000,00 lei în numerar", firstKept},
                        // wages of 60,00 paid in cash by an other payment, then a supplier's payment of 60,00
                        Race{"an other payment and a payment from 100,00",
                             other("TN-R1", 28, 101, "T8", "421", "60", "Personalul societatii", ""),
                             payment("TN-R2", 28, "TNF01", "T8", "60"), "soldul ei din " + shown(28) + " ar fi -20,00 lei", firstKept},
                        // T6's capital note removed and a payment of 300,00 from what it brought, either way round
                        Race{"the capital's note removed, then a payment", kCapitalNoteRemoved, payment("TN-R1", 28, "TNF01", "T6", "300"),
                             "nu are destui bani pentru plata nouă din " + shown(28) + ": soldul ei din " + shown(28) + " ar fi -300,00 lei",
                             "-|0"},
                        Race{"a payment, then the capital's note removed", payment("TN-R1", 28, "TNF01", "T6", "300"), kCapitalNoteRemoved,
                             "nu are destui bani pentru ștergerea notei contabile TN-CAP6 din " + shown(28) + ": soldul ei din " +
                                 shown(28) + " ar fi -300,00 lei",
                             firstKept}}) {
    SCOPED_TRACE(r.what);
    testing_db::PqSession a(testing_db::applicationConnectionString(), testing_db::demoSchema()), b(testing_db::applicationConnectionString(), testing_db::demoSchema());
    a.must("BEGIN; " + r.first + "SET CONSTRAINTS ALL IMMEDIATE;");
    EXPECT_TRUE(b.startAndWait("BEGIN; " + r.second + "COMMIT")) << "the second waits for the first";
    a.must("COMMIT");
    const std::string said = b.finish();
    b.run("ROLLBACK");
    EXPECT_NE(said.find(r.refused), std::string::npos) << said;
    testing_db::PqSession admin(testing_db::connectionString(), testing_db::demoSchema());
    // the first is saved, the second not
    EXPECT_EQ(admin.value("SELECT coalesce((SELECT string_agg(document, ' ') FROM (SELECT document FROM capincasari UNION ALL SELECT document "
                          "FROM capplati UNION ALL SELECT document FROM capapi) d WHERE document LIKE 'TN-R%'), '-') || '|' || "
                          "(SELECT count(*) FROM zconta_capinregistrari WHERE numardocument = 'TN-CAP6')"),
              r.kept);
    for (const char* t : {"capincasari", "capplati", "capapi"}) admin.must(QStringLiteral("DELETE FROM %1 WHERE document LIKE 'TN-R%'").arg(t));
    admin.must(capitalNote());
  }
}

// Two cash receipts saved without a number typed at once (UrmatorulNumarChitanta, as their window asks it): the
// second waits for the first and takes the number after it, never the same; dated before the first, it is refused,
// the series following its dates. The series' highest number read first: n, then n + 1 and n + 2.
TEST_F(CashDesk, TwoReceiptsSavedWithoutANumberAtOnceTakeTwoNumbersInTheirSeriesOrder) {
  const auto numbered = [](const char* doc, int d) {
    return receipt(doc, d, "TNC01", "T9", "10").replace(QStringLiteral("VALUES ('%1', '%1',").arg(doc),
                                                        QStringLiteral("VALUES ('%1', UrmatorulNumarChitanta(),").arg(doc));
  };
  struct Race {
    const char* what;
    int firstDay, secondDay;
    bool secondSaved;
  };
  for (const Race& r : {Race{"both of one day", 31, 31, true}, Race{"the second dated a day before the first", 31, 30, false}}) {
    SCOPED_TRACE(r.what);
    testing_db::PqSession admin(testing_db::connectionString(), testing_db::demoSchema());
    const std::string series = admin.value("SELECT SerieChitante()");
    const int top = std::stoi(admin.value("SELECT coalesce(max(d.nr), 0)::int FROM DocumenteSerie('C', SerieChitante()) d"));
    const std::string first = series + " " + std::to_string(top + 1), second = series + " " + std::to_string(top + 2);
    testing_db::PqSession a(testing_db::applicationConnectionString(), testing_db::demoSchema()),
        b(testing_db::applicationConnectionString(), testing_db::demoSchema());
    a.must("BEGIN; " + numbered("TN-N1", r.firstDay));
    EXPECT_TRUE(b.startAndWait("BEGIN; " + numbered("TN-N2", r.secondDay) + "COMMIT")) << "the second waits for the first";
    a.must("COMMIT");
    const std::string said = b.finish();
    b.run("ROLLBACK");
    EXPECT_EQ(admin.value("SELECT string_agg(document || ' ' || btrim(documenttert), ' | ' ORDER BY document) FROM capincasari "
                          "WHERE document LIKE 'TN-N%'"),
              "TN-N1 " + first + (r.secondSaved ? " | TN-N2 " + second : ""));
    if (r.secondSaved)
      EXPECT_EQ(said, "");
    else
      EXPECT_NE(said.find("Documentul " + second + " nu poate fi datat " + shown(r.secondDay) + ": " + first +
                          " din seria lui, cu un număr mai mic, este din " + shown(r.firstDay)),
                std::string::npos)
          << said;
    admin.must("DELETE FROM capincasari WHERE document LIKE 'TN-N%'");
  }
}

// Two connections change one other payment at once, each change alone of its kind: one moves a cash payment from the
// desk T9 to the bank 11 as the bank's (102), the other moves it to the desk T8. The second waits for the first's
// row and its change lands on the bank's payment: a bank's kind at a desk's code, refused at its commit, naming it.
TEST_F(CashDesk, TwoChangesOfAnOtherPaymentAtOnceKeepItsKindAndItsMoney) {
  testing_db::PqSession admin(testing_db::connectionString(), testing_db::demoSchema());
  admin.must("DELETE FROM capapi WHERE document = 'TN-K1'");
  admin.must(other("TN-K1", 28, 101, "T9", "421", "40", "Personalul societatii", ""));
  testing_db::PqSession a(testing_db::applicationConnectionString(), testing_db::demoSchema()),
      b(testing_db::applicationConnectionString(), testing_db::demoSchema());
  a.must("BEGIN; UPDATE capapi SET ec = 102, banca = '11' WHERE document = 'TN-K1'");
  EXPECT_TRUE(b.startAndWait("BEGIN; UPDATE capapi SET banca = 'T8' WHERE document = 'TN-K1'; COMMIT")) << "the second waits for the first";
  a.must("COMMIT");
  const std::string said = b.finish();
  b.run("ROLLBACK");
  EXPECT_NE(said.find("Operațiunea (plata din " + shown(28) + ") este prin bancă, dar „T8” nu este o bancă a societății"), std::string::npos)
      << said;
  EXPECT_EQ(admin.value("SELECT ec || ' ' || btrim(banca) FROM capapi WHERE document = 'TN-K1'"), "102 11");
  admin.must("DELETE FROM capapi WHERE document = 'TN-K1'");
}

// One fiscal code, one partner, however it is written (blanks, dots, dashes, case, the VAT prefix RO): the day's cash
// limit counts an other receipt naming the company TNC01 (RO90000017) so, and its second code TNC04 whose catalogue
// holds the code so; the code reads as a Romanian one (not of another member state, ClasaLivrare) and as a company's
// (not a natural person's). 3.000,00 + 2.000,01 = 5.000,01 > 5.000,00 in each.
TEST_F(CashDesk, EverySpellingOfAFiscalCodeIsOnePartner) {
  testing_db::PqSession app(testing_db::applicationConnectionString(), testing_db::demoSchema());
  const std::string over = "s-ar ajunge la 5.000,01 lei, peste plafonul de 5.000,00 lei pe zi";
  for (const char* spelled : {"RO90000017", "RO-90000017", "RO 90.000.017", "ro90000017", "90000017", " ro-90.000.017 ", "90 000 017",
                              "RO090000017", "090000017", "RO 0090.000.017", "RO/90000017", "RO_90.000.017", "RO,90000017"}) {
    SCOPED_TRACE(spelled);
    const QString code = QString::fromUtf8(spelled);
    testing_db::expectRuleCases(app, {
        {"an other receipt naming the company by the code",
         receipt("TN-1", 28, "TNC01", "T9", "3000") + other("TN-A1", 28, 111, "T9", "758", "2000.01", "Numerar Tandarei", code), over},
        {"a receipt of its second code, whose catalogue holds the code",
         "UPDATE magazine SET \"cod fiscal\" = '" + code + "' WHERE magazin = 'TNC04';" + receipt("TN-1", 28, "TNC01", "T9", "3000") +
             receipt("TN-2", 28, "TNC04", "T9", "2000.01"),
         over},
    });
    app.must("BEGIN; UPDATE magazine SET \"cod fiscal\" = '" + code + "', \"tip client\" = 'PERSOANA FIZICA' WHERE magazin = 'TNC04'");
    EXPECT_EQ(app.value("SELECT ClasaLivrare('TNC04')"), "interna");
    EXPECT_EQ(app.value("SELECT PersoanaFizica(\"tip client\", \"cod fiscal\")::text FROM magazine WHERE magazin = 'TNC04'"), "false")
        << "a company's code, whatever the partner's kind";
    app.must("ROLLBACK");
  }
  // a code of another member state, however written, is that state's
  for (const char* code : {"de 123-456.789", "DE123456789", "De 123 456 789", "DE/123456789"}) {
    SCOPED_TRACE(code);
    app.must(QStringLiteral("BEGIN; UPDATE magazine SET \"cod fiscal\" = '%1' WHERE magazin = 'TNC04'").arg(QString::fromUtf8(code)));
    EXPECT_EQ(app.value("SELECT ClasaLivrare('TNC04')"), "intracomunitara");
    app.must("ROLLBACK");
  }
  // another company's code, however written, is another partner
  EXPECT_EQ(app.tryRolledBack(receipt("TN-1", 28, "TNC01", "T9", "3000") +
                              other("TN-A1", 28, 111, "T9", "758", "2000.01", "Alta firma", "RO-90.000.025") + "SET CONSTRAINTS ALL IMMEDIATE;"),
            "");
}

// A partner of the natural persons' kind holds their limit of 10.000,00 lei a day (Law 70/2015, art. 4 (1) and (4)), with
// or without a personal code; one that holds a company's code is a company (5.000,00 lei, art. 3 (1)). The people
// invoiced under one such partner without a code are one person for the limit, and the refusal says so.
TEST_F(CashDesk, ANaturalPersonHoldsItsLimitByItsKind) {
  testing_db::PqSession app(testing_db::applicationConnectionString(), testing_db::demoSchema());
  const std::string together = "Partenerul nu are cod numeric personal: numerarul zilei al tuturor persoanelor înregistrate sub el se "
                               "socotește ca al unei singure persoane.";
  testing_db::expectRuleCases(app, {
      {"6.000,00 from a natural person without a code", receipt("TN-1", 28, "TNC05", "T9", "6000"), ""},
      {"10.000,00 from a natural person without a code", receipt("TN-1", 28, "TNC05", "T9", "10000"), ""},
      {"10.000,01 from a natural person without a code", receipt("TN-1", 28, "TNC05", "T9", "10000.01"),
       "peste plafonul de 10.000,00 lei pe zi (Legea 70/2015). Restul se încasează prin bancă. " + together},
      // two buyers under the one partner: 6.000,00 + 4.000,01
      {"two buyers under one partner without a code",
       receipt("TN-1", 28, "TNC05", "T9", "6000") + receipt("TN-2", 28, "TNC05", "T9", "4000.01"),
       "s-ar ajunge la 10.000,01 lei, peste plafonul de 10.000,00 lei pe zi (Legea 70/2015). Restul se încasează prin bancă. " + together},
      {"10.000,01 from a natural person with a personal code", receipt("TN-1", 28, "TNC02", "T9", "10000.01"),
       "peste plafonul de 10.000,00 lei pe zi (Legea 70/2015). Restul se încasează prin bancă."},
      {"5.000,01 from a partner of the natural persons' kind with a company's code", receipt("TN-1", 28, "TNC06", "T9", "5000.01"),
       "peste plafonul de 5.000,00 lei pe zi"},
      // paid to a natural person without a code: its own 10.000,00, outside the 10.000,00 paid to companies in all
      {"6.000,00 paid to a natural person without a code beside 10.000,00 to companies",
       payment("TN-P1", 28, "TNF01", "T9", "5000") + payment("TN-P2", 28, "TNF02", "T9", "5000") + payment("TN-P3", 28, "TNF04", "T9", "6000"), ""},
      {"10.000,01 paid to a natural person without a code", payment("TN-P1", 28, "TNF04", "T9", "10000.01"),
       "către „Vasilescu Maria” în ziua " + shown(28) + " s-au plătit deja 0,00 lei în numerar; cu încă 10.000,01 lei (plata nouă) s-ar "
       "ajunge la 10.000,01 lei, peste plafonul de 10.000,00 lei pe zi"},
      // the kind as Romanian writes it, and a personal code under any kind: a company's code has at most 10 digits
      {"10.000,00 from a natural person of the kind „Persoană fizică”", receipt("TN-1", 28, "TNC07", "T9", "10000"), ""},
      {"10.000,01 from a natural person of the kind „Persoană fizică”", receipt("TN-1", 28, "TNC07", "T9", "10000.01"),
       "peste plafonul de 10.000,00 lei pe zi (Legea 70/2015). Restul se încasează prin bancă. " + together},
      {"10.000,00 from a personal code under a shop's kind", receipt("TN-1", 28, "TNC08", "T9", "10000"), ""},
      {"10.000,01 from a personal code under a shop's kind", receipt("TN-1", 28, "TNC08", "T9", "10000.01"),
       "peste plafonul de 10.000,00 lei pe zi (Legea 70/2015). Restul se încasează prin bancă."},
      {"5.000,01 from a partner of the kind „Persoană fizică” with a company's code",
       "UPDATE magazine SET \"tip client\" = 'Persoană fizică' WHERE magazin = 'TNC06';" + receipt("TN-1", 28, "TNC06", "T9", "5000.01"),
       "peste plafonul de 5.000,00 lei pe zi"},
      {"6.000,00 paid to a supplier of a personal code beside 10.000,00 to companies",
       payment("TN-P1", 28, "TNF01", "T9", "5000") + payment("TN-P2", 28, "TNF02", "T9", "5000") + payment("TN-P3", 28, "TNF05", "T9", "6000"), ""},
      {"10.000,01 paid to a supplier of a personal code", payment("TN-P1", 28, "TNF05", "T9", "10000.01"),
       "peste plafonul de 10.000,00 lei pe zi"},
  });
}

// Money in a currency goes through a bank or cash desk of a currency account (5124, 5314), money in lei through a lei
// one (5121, 5311): a receipt, a payment and an other receipt or payment, bank or cash, written or moved there by plain
// SQL. The demo's bank 11 is in lei (5121.1), 13 in a currency (5124.1); the desk T9 in lei, T7 in a currency.
TEST_F(CashDesk, MoneyInACurrencyGoesThroughABankOrDeskOfItsCurrency) {
  testing_db::PqSession app(testing_db::applicationConnectionString(), testing_db::demoSchema());
  const auto money = [](const QString& table, const QString& doc, int ec, const QString& place, const QString& currency) {
    const QString partner = table == "capincasari" ? "TNC01" : "TNF01";
    return QStringLiteral("INSERT INTO %1 (document, documenttert, datadoc, ec, tert, banca, valoare, valini, tipvaluta, cursvalutar, "
                          "valutaini) VALUES ('%2', '%2', '%3', %4, '%5', '%6', %7, 100, '%8', %9, '%8');")
        .arg(table, doc, day(28))
        .arg(ec)
        .arg(partner, place, currency == "ROL" ? "100" : "500", currency, currency == "ROL" ? "1" : "5");
  };
  const auto sundry = [](const QString& doc, int ec, const QString& place, const QString& currency) {
    return QStringLiteral("INSERT INTO capapi (document, datadoc, ec, banca, idop, contop, tipvaluta, cursvalutar, valoare, tert, cf) "
                          "VALUES ('%1', '%2', %3, '%4', (SELECT min(idop) FROM tipuriapi), '627', '%5', %6, 500, 'Banca', '');")
        .arg(doc, day(28))
        .arg(ec)
        .arg(place, currency, currency == "ROL" ? "1" : "5");
  };
  const std::string y = testing_db::demoYear().toStdString();
  testing_db::expectRuleCases(app, {
      {"a receipt in EUR into the lei bank", money("capincasari", "TN-V1", 112, "11", "EUR"),
       "Încasarea din 28/12/" + y + " este în EUR, dar banca „Banca Comerciala - cont curent lei” (11) are contul 5121.1, un cont "
       "în lei: alegeți o bancă cu cont în valută (5124)."},
      {"a receipt in EUR into the currency bank", money("capincasari", "TN-V1", 112, "13", "EUR"), ""},
      {"a receipt in lei into the currency bank", money("capincasari", "TN-V1", 112, "13", "ROL"),
       "Încasarea din 28/12/" + y + " este în lei, dar banca „Banca Comerciala - cont in valuta” (13) are contul 5124.1, un cont "
       "în valută: alegeți o bancă cu cont în lei (5121)."},
      {"a cash receipt in EUR into the lei desk", money("capincasari", "TN-V1", 111, "T9", "EUR"),
       "este în EUR, dar casieria „Casa mare de probă” (T9) are contul 5311.9, un cont în lei: alegeți o casierie cu cont în valută (5314)."},
      {"a cash receipt in EUR into the currency desk", money("capincasari", "TN-V1", 111, "T7", "EUR"), ""},
      {"a payment in USD from the lei bank", money("capplati", "TN-V2", 102, "11", "USD"),
       "Plata din 28/12/" + y + " este în USD, dar banca „Banca Comerciala - cont curent lei” (11)"},
      {"a payment in USD from the currency bank", money("capplati", "TN-V2", 102, "13", "USD"), ""},
      {"an other receipt in EUR into the lei bank", sundry("TN-A1", 112, "11", "EUR"), "este în EUR, dar banca „Banca Comerciala - cont curent lei” (11)"},
      {"an other payment in lei from the currency bank", sundry("TN-A1", 102, "13", "ROL"),
       "este în lei, dar banca „Banca Comerciala - cont in valuta” (13) are contul 5124.1"},
      {"an other payment in EUR from the currency bank", sundry("TN-A1", 102, "13", "EUR"), ""},
      {"a receipt in EUR moved to the lei bank", money("capincasari", "TN-V1", 112, "13", "EUR") + kSaved +
           "UPDATE capincasari SET banca = '11', documenttert = 'OP 17' WHERE document = 'TN-V1';",
       "Încasarea OP 17 din 28/12/" + y + " este în EUR, dar banca „Banca Comerciala - cont curent lei” (11)"},
      {"a receipt in the lei bank turned into EUR", money("capincasari", "TN-V1", 112, "11", "ROL") + kSaved +
           "UPDATE capincasari SET valutaini = 'EUR', tipvaluta = 'EUR' WHERE document = 'TN-V1';",
       "este în EUR, dar banca „Banca Comerciala - cont curent lei” (11)"},
  });
  // the settlement windows offer the banks and desks of the money's currency
  EXPECT_EQ(app.value("SELECT string_agg(btrim(\"cod banca\"), ' ' ORDER BY \"cod banca\") FROM banci WHERE ValutaContTrezorerie(cont, 'EUR') = 1"), "13");
  EXPECT_EQ(app.value("SELECT string_agg(btrim(\"cod banca\"), ' ' ORDER BY \"cod banca\") FROM banci WHERE ValutaContTrezorerie(cont, 'ROL') = 1"),
            "11 12");
}

// A transaction of the program's role in REPEATABLE READ or SERIALIZABLE reads what the others committed as it stood
// at its first statement, whatever lock it waits for: each check that reads other transactions' rows refuses its
// write. The first connection opens its transaction and reads; the second commits (a validation, a payment, an
// invoice, a receipt); the first's write, each alone within the rule it would break with the second's, is refused.
TEST_F(CashDesk, AWriteOutsideReadCommittedIsRefusedByEveryCheckThatReadsTheOthersRows) {
  testing_db::PqSession admin(testing_db::connectionString(), testing_db::demoSchema());
  const std::string closedBefore = admin.value("SELECT incasari::date::text FROM admvarnel.societati WHERE id = SocietateCurenta()");
  const QString y = testing_db::demoYear();
  struct Race {
    const char* what;
    const char* isolation;
    QString other, write;
    std::string refused = "";  // else the isolation's refusal
  };
  const QString validation = "SELECT Validari('" + y + "-12-01', '" + y + "-12-10', NULL, 'vic', SocietateCurenta())";
  const Race races[] = {
      // the receipts' journal validated to 10/12 while the first is open, then a receipt of 05/12
      {"a receipt into a period validated meanwhile", "REPEATABLE READ", validation, receipt("TN-I1", 5, "TNC01", "T9", "100")},
      // READ UNCOMMITTED is READ COMMITTED on the server: the write reads the new date and the guard refuses it
      {"a receipt into a period validated meanwhile, read uncommitted", "READ UNCOMMITTED", validation,
       receipt("TN-I1", 5, "TNC01", "T9", "100"), "Data ultimei validari : 10/12/" + y.toStdString()},
      // T8 holds 100,00: 60,00 paid to each of two suppliers
      {"two payments from one desk", "REPEATABLE READ", payment("TN-I2", 28, "TNF01", "T8", "60"), payment("TN-I3", 28, "TNF02", "T8", "60")},
      // the series TNA: 461 of 28/12, then 460 of 31/12
      {"two numbers of a series", "REPEATABLE READ", cashSale("TNA 461", 28, 9, "TNC01", "TNA", "10", "2.1"),
       cashSale("TNA 460", 31, 9, "TNC01", "TNA", "10", "2.1")},
      // 3.000,00 under each of the two codes of one company
      {"two receipts under two codes of one fiscal code", "SERIALIZABLE", receipt("TN-I4", 28, "TNC01", "T9", "3000"),
       receipt("TN-I5", 28, "TNC04", "T9", "3000")},
      // 4.500,00 of TNV 1302 in each
      {"two parts of one invoice", "REPEATABLE READ", receipt("TN-I6", 26, "TNC01", "T9", "4500") + allocated("TN-I6", "TNC01", "TNV 1302", "4500"),
       receipt("TN-I7", 27, "TNC01", "T9", "4500") + allocated("TN-I7", "TNC01", "TNV 1302", "4500")},
      // 300,00 paid from T6's capital, then its note removed
      {"a payment, then the note it was paid from removed", "REPEATABLE READ", payment("TN-I8", 28, "TNF01", "T6", "300"), kCapitalNoteRemoved},
  };
  for (const Race& r : races) {
    SCOPED_TRACE(r.what);
    testing_db::PqSession first(testing_db::applicationConnectionString(), testing_db::demoSchema()),
        second(testing_db::applicationConnectionString(), testing_db::demoSchema());
    first.must(QStringLiteral("BEGIN ISOLATION LEVEL %1; SELECT count(*) FROM capincasari").arg(QString::fromLatin1(r.isolation)));
    second.must("SELECT set_config('catastif.jeton', '" + testing_db::everyRightToken() + "', false)");
    second.must(r.other);
    const std::string said = first.run(r.write + "COMMIT");
    first.run("ROLLBACK");
    EXPECT_NE(said.find(!r.refused.empty() ? r.refused
                                           : "Tranzacția are nivelul de izolare " + std::string(r.isolation) +
                                                 ": ea nu vede ce au salvat celelalte posturi după prima ei instrucțiune"),
              std::string::npos)
        << said;
    EXPECT_EQ(admin.value("SELECT count(*) FROM capincasari WHERE document = 'TN-I1'"), "0");
    // the same transaction may read
    first.must(QStringLiteral("BEGIN ISOLATION LEVEL %1; SELECT count(*) FROM capincasari; COMMIT").arg(QString::fromLatin1(r.isolation)));
    for (const char* t : {"incasaridefalcate WHERE nrdocumentincasare", "capincasari WHERE document", "capplati WHERE document"})
      admin.must(QStringLiteral("DELETE FROM %1 LIKE 'TN-I%'").arg(t));
    admin.must("DELETE FROM cap_iesiri WHERE document LIKE 'TNA 46%'");
    admin.must(capitalNote());
    second.must(QStringLiteral("SELECT RedeschidePerioada('vic', NULL, %1, 'Perioada testului')")
                    .arg(closedBefore == "-" ? QStringLiteral("NULL") : QString::fromStdString("'" + closedBefore + "'")));
  }
}

}  // namespace
