// Closed periods: what a validation marks and closes, and the guard that refuses every writer a change
// dated on or before the closing date, run as the program's role through plain SQL on the demo company.
#include "db/tests/pqsession.h"
#include "platform/ado/ado.h"
#include "platform/testing/testdb.h"

#include <QCoreApplication>
#include <QDate>
#include <QString>
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

QString schema() { return QStringLiteral("demo_%1").arg(testing_db::testYear()); }
int year() { return testing_db::testYear(); }

// December's settlement of VAT and the year's closing to 121 made again, as after the month's other runs: a note
// booked after them leaves what they closed open and stops the validation of journal OD.
QString closingNotes() {
  return QStringLiteral("SELECT IncTva('%1-12-01', '%1-12-31', 1, '%1-12-31'); "
                        "SELECT Inchidere('%1-01-01', '%1-12-31', 1, '%1-12-31')").arg(year());
}

// A session of the program's role on the demo company, with plain statements, where the tests' user with every
// right signed in (signedIn false: nobody).
class Session : public testing_db::PqSession {
public:
  explicit Session(const QString& conninfo = testing_db::applicationConnectionString(), bool signedIn = true)
      : PqSession(conninfo, schema()) {
    if (signedIn) must("SELECT set_config('catastif.jeton', '" + testing_db::everyRightToken() + "', false)");
  }
};

std::string refusal(const QDate& closed, const QDate& day) {
  return "Data documentului introdus nu poate fi mai mica decit data ultimei validari \nData ultimei validari : " +
         closed.toString("dd/MM/yyyy").toStdString() + "\nData document introdus : " +
         day.toString("dd/MM/yyyy").toStdString() + "\nAlegeti alta data !";
}

// Every closed table: how a row's day is found (r is the row), and how a copy of a row gets a key of its own.
struct Closed {
  const char* table;
  const char* day;   // SQL of the row's day
  const char* key;   // jsonb overriding the key of a copy
  bool header;       // has a day and a mark of its own
  const char* change = nullptr;  // a change of the row that keeps its day, where the usual one does not fit
  bool owners = false;           // written by the owner's runs alone (PFL): the program's role only reads it
};

// A split over centres takes its header's day (yC3.Data), else that of the other receipt or payment it splits.
#define SPLIT_DAY(doc)                                                                                              \
  "coalesce((SELECT g.data FROM yc3 g WHERE g.document = " doc " LIMIT 1), (SELECT h.datadoc FROM capapi h WHERE " \
  "h.document = " doc "))"
#define MONTH_END(day) "(date_trunc('month', " day ") + interval '1 month' - interval '1 day')"

const Closed kTables[] = {
    {"capdocint", "r.\"data documentului\"", "jsonb_build_object('document', 'T' || r.document)", true},
    {"\"linii docint\"", "(SELECT h.\"data documentului\" FROM capdocint h WHERE h.document = r.document)",
     "jsonb_build_object('crt', r.crt + 1000)", false},
    {"capdocinte", "r.\"data documentului\"", "jsonb_build_object('document', 'T' || r.document)", true},
    {"\"linii docinte\"", "(SELECT h.\"data documentului\" FROM capdocinte h WHERE h.document = r.document)",
     "jsonb_build_object('crt', r.crt + 1000)", false},
    {"\"cap intrari\"", "r.\"data intrare gestiune\"", "jsonb_build_object('iddocument', r.iddocument + 100000)", true},
    {"\"linii intrari\"", "(SELECT h.\"data intrare gestiune\" FROM \"cap intrari\" h WHERE h.iddocument = r.iddocument)",
     "jsonb_build_object('crt', r.crt + 1000)", false},
    {"cap_iesiri", "r.\"data documentului\"", "jsonb_build_object('document', 'T' || r.document)", true},
    {"linii_iesiri", "(SELECT h.\"data documentului\" FROM cap_iesiri h WHERE h.document = r.document)",
     "jsonb_build_object('crt', r.crt + 1000)", false},
    // a link takes the day of the document that names it: an invoice of delivery notes, a return, a correction
    {"relatedf", "coalesce((SELECT h.\"data documentului\" FROM cap_iesiri h WHERE h.document = r.doct), (SELECT h.\"data documentului\" "
                 "FROM capdocint h WHERE h.document = r.doct), (SELECT h.data FROM liniicorectii h WHERE h.document = r.doct))",
     "jsonb_build_object('idrelatie', r.idrelatie + 100000)", false, "docp = left(docp || 'X', 20)"},
    {"captransf", "r.data", "jsonb_build_object('idtransfer', 'T' || r.idtransfer)", true},
    {"liniitransfer", "(SELECT h.data FROM captransf h WHERE h.idtransfer = r.document)",
     "jsonb_build_object('crt', r.crt + 1000)", false},
    {"capbonconsum", "r.data", "jsonb_build_object('idbonconsum', 'T' || r.idbonconsum)", true},
    {"liniibonc", "(SELECT h.data FROM capbonconsum h WHERE h.idbonconsum = r.document)",
     "jsonb_build_object('crt', r.crt + 1000)", false},
    {"capinventar", "r.\"data inventar\"", "jsonb_build_object('idinventar', r.idinventar + 100000)", true},
    {"liniiinv", "(SELECT h.\"data inventar\" FROM capinventar h WHERE h.idinventar = r.document)",
     "jsonb_build_object('crt', r.crt + 1000)", false},
    {"pnp", "r.data", "jsonb_build_object('id', r.id + 100000)", false},
    {"pnpl", "(SELECT h.data FROM pnp h WHERE h.id = r.id)", "jsonb_build_object('crt', r.crt + 1000)", false},
    {"capplati", "r.datadoc", "jsonb_build_object('document', 'T' || r.document)", true},
    {"platidefalcate", "(SELECT h.datadoc FROM capplati h WHERE h.document = r.nrdocumentplata)",
     "jsonb_build_object('nrdocumentplatit', 'T' || r.nrdocumentplatit)", false},
    {"capincasari", "r.datadoc", "jsonb_build_object('document', 'T' || r.document)", true},
    {"incasaridefalcate", "(SELECT h.datadoc FROM capincasari h WHERE h.document = r.nrdocumentincasare)",
     "jsonb_build_object('nrdocumentincasat', 'T' || r.nrdocumentincasat)", false},
    {"liniicorectii", "r.data", "jsonb_build_object('document', 'T' || r.document)", true},
    {"\"curs valutar\"", "r.data", "jsonb_build_object('data', r.data + interval '12 hours')", true},
    {"capapi", "r.datadoc", "jsonb_build_object('document', 'T' || r.document)", true},
    {"yc3", "coalesce(r.data, (SELECT h.datadoc FROM capapi h WHERE h.document = r.document))", "'{}'::jsonb", false},
    {"ycr", SPLIT_DAY("r.document"), "jsonb_build_object('crt', r.crt + 1000)", false},
    {"zconta_capinregistrari", "r.datadocument", "jsonb_build_object('iddocument', r.iddocument + 1000000)", true},
    {"zcontalinii_i", "(SELECT h.datadocument FROM zconta_capinregistrari h WHERE h.iddocument = r.document)",
     "jsonb_build_object('crt', r.crt + 1000)", false},
    {"sal_sal", "(make_date((SELECT an FROM an LIMIT 1), r.t, 1) + interval '1 month' - interval '1 day')",
     "jsonb_build_object('cod', left('T' || r.cod, 10))", false},  // a payroll month: its last day
    {"sal_cmsal", MONTH_END("r.data"), "jsonb_build_object('idsal', r.idsal + 100000)", false, "zilecm = zilecm + 1, platitestat = platitestat + 1"},
    {"sal_acord", MONTH_END("r.data"), "jsonb_build_object('ida', r.ida + 100000)", false, "cant = cant + 1"},
    // an asset's figures, by the day it entered
    {"mf_coduri", "coalesce(r.dataint, r.dataa)", "jsonb_build_object('cod', 'T' || r.cod)", false, "vi = vi + 1"},
    {"mf_amortizari", "r.data", "jsonb_build_object('cod', 'T' || r.cod)", false, "valoarea = valoarea + 1"},
    {"mf_tranzactii", "r.data", "jsonb_build_object('id', r.id + 100000)", false, "valoare = valoare + 1"},
    // a month's FIFO or LIFO prices, read by its stock balance: by the month's last day
    {"preturistoc", "(make_date((SELECT an FROM an LIMIT 1), r.luna, 1) + interval '1 month' - interval '1 day')",
     "jsonb_build_object('iddepozit', r.iddepozit + 100)", false, "\"iesiri valorice\" = \"iesiri valorice\" + 1", true},
    // the lots left at a month's end, which the later months are priced from
    {"loturistoc", "(make_date((SELECT an FROM an LIMIT 1), r.luna, 1) + interval '1 month' - interval '1 day')",
     "jsonb_build_object('lot', r.lot + 1000)", false, "cantitate = cantitate + 1", true},
};

class ClosedPeriods : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    Session s;
    testing_db::reopenValidatedPeriods(*testing_db::applicationConnection(schema()));
    // What the demo lacks on one side of 30 June: an import before it and a count after it.
    s.must("INSERT INTO capdocinte SELECT (jsonb_populate_record(NULL::capdocinte, to_jsonb(r) || "
           "jsonb_build_object('document', 'IMP-MAI', 'data documentului', make_date(" + QString::number(year()) +
           ", 5, 12) + interval '9 hours'))).* FROM capdocinte r WHERE r.ec NOT IN (13, 77, 78, 79) ORDER BY r.document LIMIT 1");
    s.must("INSERT INTO \"linii docinte\" SELECT (jsonb_populate_record(NULL::\"linii docinte\", to_jsonb(l) || "
           "jsonb_build_object('document', 'IMP-MAI'))).* FROM \"linii docinte\" l WHERE l.document = (SELECT min(r.document) "
           "FROM capdocinte r WHERE r.ec NOT IN (13, 77, 78, 79) AND r.document <> 'IMP-MAI')");
    s.must("SELECT Cumparari('" + QString::number(year()) + "-05-12', '" + QString::number(year()) + "-05-12', 0, '" +
           QString::number(year()) + "-05-12')");  // booked, as the documents a validation closes are
    s.must("INSERT INTO capinventar SELECT (jsonb_populate_record(NULL::capinventar, to_jsonb(r) || "
           "jsonb_build_object('idinventar', 9001, 'data inventar', make_date(" + QString::number(year()) +
           ", 7, 31)))).* FROM capinventar r ORDER BY r.idinventar LIMIT 1");
    s.must("INSERT INTO liniiinv SELECT (jsonb_populate_record(NULL::liniiinv, to_jsonb(r) || jsonb_build_object('document', 9001))).* "
           "FROM liniiinv r WHERE r.document = (SELECT min(idinventar) FROM capinventar)");
    // The demo keeps average costs: prices of June and of July, as a month priced FIFO keeps them (the owner's rows).
    Session owner(testing_db::connectionString());
    owner.must("INSERT INTO preturistoc (luna, \"cod produs\", iddepozit, pump, pretdescarcare, \"iesiri valorice\") "
           "SELECT m, p.\"cod produs\", 1, 7.5, 7.5, 75 FROM (SELECT min(\"cod produs\") AS \"cod produs\" FROM coduriprodus) p, "
           "(VALUES (6), (7)) AS v (m)");
    owner.must("INSERT INTO loturistoc (luna, \"cod produs\", iddepozit, lot, cantitate, pret) "
           "SELECT luna, \"cod produs\", iddepozit, 1, 10, pump FROM preturistoc");
    // May's discharge again, with the import, and July's, with the count
    s.must("UPDATE zconta_capinregistrari SET validat = 0 WHERE procedura = 'Descarcare' AND perioadadela IN ('" +
           QString::number(year()) + "-05-01', '" + QString::number(year()) + "-07-01')");
    s.must("SELECT Descarcare('" + QString::number(year()) + "-05-31', 5)");
    s.must("SELECT Descarcare('" + QString::number(year()) + "-07-31', 7)");
    // and the closing notes after them: May's settlement of VAT taking the import's reverse charge (the later months'
    // settlements still close theirs), then the year's
    s.must("SELECT IncTva('" + QString::number(year()) + "-05-01', '" + QString::number(year()) + "-05-31', 1, '" +
           QString::number(year()) + "-05-31')");
    s.must(closingNotes());
    // The closed months' rows marked, as their validation leaves them (the reopening above took the marks away), but
    // one row of each table with a mark.
    for (const Closed& t : kTables)
      if (t.header)
        s.must(QStringLiteral("UPDATE %1 r SET validat = 1 WHERE %2 <= '%3'; "
                              "UPDATE %1 SET validat = 0 WHERE ctid = (SELECT r.ctid FROM %1 r WHERE %2 <= '%3' "
                              "ORDER BY %2 DESC LIMIT 1)")
                   .arg(t.table, t.day, closed().toString(Qt::ISODate)));
    close(s, closed());
  }

  static QDate closed() { return QDate(year(), 6, 30); }

  // Every journal of the company and every depot closed up to `d` (a later date goes back through the one
  // function that may move it back).
  static void close(Session& s, const QDate& d) {
    const QString day = d.toString(Qt::ISODate);
    s.must(QStringLiteral("SELECT RedeschidePerioada('glo', NULL, '%1', 'Perioadele testului')").arg(day));
    s.must(closing(d));
  }
  // The statements that close every journal and depot up to `d` again, after a reopening.
  static QString closing(const QDate& d) {
    return QStringLiteral("UPDATE admvarnel.societati SET curs = '%1', incasari = '%1', plati = '%1', corectii = '%1', "
                          "jv = '%1', jc = '%1', ai = '%1', ap = '%1', od = '%1', sal = '%1' WHERE id = SocietateCurenta(); "
                          "UPDATE depozite SET furnizori = '%1', clienti = '%1', altele = '%1';")
        .arg(d.toString(Qt::ISODate));
  }
};

// Every closed table, every way of writing: a row of a closed day is refused whatever the statement does to
// it (added, changed, removed, or moved there from an open day), with the message naming both days; the
// rows of open days are written; raising the mark alone passes and lowering it is refused.
TEST_F(ClosedPeriods, EveryWriterIsRefusedInsideAClosedPeriodAndPassesAfterIt) {
  Session app, owner(testing_db::connectionString());
  const QString d = closed().toString(Qt::ISODate);
  for (const Closed& t : kTables) {
    const QString table = t.table, day = t.day, key = t.key;
    SCOPED_TRACE(t.table);
    // the tables of the owner's runs by the owner (the program's role writes none of their rows, open or closed)
    Session& s = t.owners ? owner : app;
    const QString closedRow = QStringLiteral("(SELECT r.ctid FROM %1 r WHERE %2 <= '%3' ORDER BY %2 DESC LIMIT 1)").arg(table, day, d);
    const QString openRow = QStringLiteral("(SELECT r.ctid FROM %1 r WHERE %2 > '%3' ORDER BY %2 LIMIT 1)").arg(table, day, d);
    const std::string closedDay = s.value(QStringLiteral("SELECT %2::date FROM %1 r WHERE ctid = %3").arg(table, day, closedRow));
    ASSERT_NE(closedDay, "-") << "no row of a closed day";
    ASSERT_NE(s.value(QStringLiteral("SELECT count(*) FROM %1 r WHERE ctid = %2").arg(table, openRow)), "0") << "no open row";
    const std::string expected = refusal(closed(), QDate::fromString(QString::fromStdString(closedDay), Qt::ISODate));
    const auto copy = [&](const QString& row) {
      return QStringLiteral("INSERT INTO %1 SELECT (jsonb_populate_record(NULL::%1, to_jsonb(r) || %2)).* FROM %1 r WHERE ctid = %3")
          .arg(table, key, row);
    };
    const auto change = [&](const QString& row) {
      // a header's hour, a line's number, a payroll row's pay: something of the row, not its day
      const QString what = t.change                 ? QString::fromLatin1(t.change)
                           : t.header || table == "pnp" ? QStringLiteral("%1 = %1 + interval '1 minute'")
                                                            .arg(QString(t.day).mid(2))
                           : table == "sal_sal"     ? QStringLiteral("sn = sn + 1")
                           : table == "yc3"         ? QStringLiteral("cont = coalesce(cont, '') || '9'")
                           : table.contains("defalcate") ? QStringLiteral("suma = suma + 1")
                                                         : QStringLiteral("crt = crt + 1000");
      return QStringLiteral("UPDATE %1 r SET %2 WHERE ctid = %3").arg(table, what, row);
    };
    const auto remove = [&](const QString& row) { return QStringLiteral("DELETE FROM %1 r WHERE ctid = %2").arg(table, row); };

    EXPECT_EQ(s.tryRolledBack(copy(closedRow)), expected) << "added";
    EXPECT_EQ(s.tryRolledBack(change(closedRow)), expected) << "changed";
    EXPECT_EQ(s.tryRolledBack(remove(closedRow)), expected) << "removed";
    EXPECT_EQ(s.tryRolledBack(copy(openRow)), "") << "added after";
    EXPECT_EQ(s.tryRolledBack(change(openRow)), "") << "changed after";
    EXPECT_EQ(s.tryRolledBack(remove(openRow)), "") << "removed after";
    if (t.owners) EXPECT_EQ(app.stateRolledBack(copy(openRow)), "42501") << "added by the program's role";
    if (t.header) {
      const QString dayColumn = QString(t.day).mid(2);
      const std::string moved = s.tryRolledBack(
          QStringLiteral("UPDATE %1 r SET %2 = '%3'::timestamp - interval '3 days' + interval '6 hours' WHERE ctid = %4").arg(table, dayColumn, d, openRow));
      EXPECT_EQ(moved, refusal(closed(), closed().addDays(-3))) << "moved into the period";
      const QString unmarked = QStringLiteral("(SELECT r.ctid FROM %1 r WHERE %2 <= '%3' AND validat = 0 LIMIT 1)").arg(table, day, d);
      EXPECT_EQ(s.tryRolledBack(QStringLiteral("UPDATE %1 r SET validat = 1 WHERE ctid = %2").arg(table, unmarked)), "")
          << "marked";
      const QString marked = QStringLiteral("(SELECT r.ctid FROM %1 r WHERE %2 <= '%3' AND validat = 1 LIMIT 1)").arg(table, day, d);
      EXPECT_EQ(s.tryRolledBack(QStringLiteral("UPDATE %1 r SET validat = 0 WHERE ctid = %2").arg(table, marked)).substr(0, 40),
                expected.substr(0, 40))
          << "unmarked";
    }
  }
}

// The untidy rows: a storno note and a currency document are refused like any other; a split row without a
// day of its own takes its document's; a transfer is closed when either depot is; an asset of a closed month keeps
// its figures and its month, not its name.
TEST_F(ClosedPeriods, UntidyRowsFollowTheirDocument) {
  Session s;
  const QString d = closed().toString(Qt::ISODate);
  const QString y = QString::number(year());
  // an export return (78) and an import return (88) of day `on`, copies of an export's and an import's headers
  const auto returns = [&](const QDate& on) {
    return "SELECT RedeschidePerioada('glo', NULL, NULL, 'Proba'); INSERT INTO capdocinte SELECT (jsonb_populate_record("
           "NULL::capdocinte, to_jsonb(r) || jsonb_build_object('document', 'TST R' || x.ec, 'ec', x.ec, 'data documentului', '" +
           on.toString(Qt::ISODate) + "'))).* FROM (VALUES (78, '{13,77}'::int[]), (88, '{63,87}'::int[])) AS x (ec, din) "
           "CROSS JOIN LATERAL (SELECT * FROM capdocinte r WHERE r.ec = ANY (x.din) ORDER BY r.document LIMIT 1) r; " +
           closing(closed());
  };
  struct Case {
    const char* what;
    QString sql;
    bool refused;
  };
  const Case cases[] = {
      {"storno note", "UPDATE zconta_capinregistrari SET storno = 1, explicatiedoc = 'Storno ' || explicatiedoc "
                      "WHERE iddocument = (SELECT min(iddocument) FROM zconta_capinregistrari WHERE datadocument <= '" + d + "')", true},
      {"currency receipt", "DELETE FROM capincasari WHERE document = (SELECT min(document) FROM capincasari "
                           "WHERE tipvaluta <> 'ROL' AND datadoc <= '" + d + "')", true},
      {"split without a day, closed document",
       "INSERT INTO yc3 (document, data, cod, ec) SELECT document, NULL, 'Ţăndărei', ec FROM capapi WHERE datadoc <= '" + d +
           "' ORDER BY datadoc LIMIT 1", true},
      {"split without a day, open document",
       "INSERT INTO yc3 (document, data, cod, ec) SELECT document, NULL, 'Ţăndărei', ec FROM capapi WHERE datadoc > '" + d +
           "' ORDER BY datadoc LIMIT 1", false},
      {"transfer into a depot closed later",
       "SELECT RedeschidePerioada('vos', (SELECT depozit FROM captransf WHERE data > '" + d +
           "' ORDER BY data LIMIT 1), NULL, 'Proba'); UPDATE depozite SET altele = '" + y + "-12-31' WHERE depozit = (SELECT catredepozit "
           "FROM captransf WHERE data > '" + d + "' ORDER BY data LIMIT 1); DELETE FROM captransf WHERE idtransfer = "
           "(SELECT idtransfer FROM captransf WHERE data > '" + d + "' ORDER BY data LIMIT 1)", true},
      {"split of a depreciation note",
       "UPDATE ycr SET valoare = valoare + 100 WHERE document = (SELECT document FROM yc3 WHERE ec = 151 AND data <= '" + d +
           "' ORDER BY data DESC LIMIT 1)", true},
      {"split of a depreciation note, OD open",
       "SELECT RedeschidePerioada('vod', NULL, NULL, 'Proba'); UPDATE ycr SET valoare = valoare + 100 WHERE document = "
       "(SELECT document FROM yc3 WHERE ec = 151 AND data <= '" + d + "' ORDER BY data DESC LIMIT 1)", false},
      {"split header of a sales invoice", "DELETE FROM yc3 WHERE document = (SELECT document FROM yc3 WHERE ec = 9 AND data <= '" + d +
           "' ORDER BY data DESC LIMIT 1)", true},
      {"split of a sales invoice after the period", "DELETE FROM ycr WHERE document = (SELECT document FROM yc3 WHERE ec = 9 "
           "AND data > '" + d + "' ORDER BY data LIMIT 1)", false},
      {"an asset of a closed month renamed and moved", "UPDATE mf_coduri SET descriere = 'Strung Ţăndărei', sectie = sectie "
           "WHERE cod = (SELECT min(cod) FROM mf_coduri WHERE coalesce(dataint, dataa) <= '" + d + "')", false},
      {"an asset of a closed month given another method", "UPDATE mf_coduri SET tipamo = CASE WHEN tipamo = 'Liniara' THEN "
           "'Degresiva' ELSE 'Liniara' END WHERE cod = (SELECT min(cod) FROM mf_coduri WHERE coalesce(dataint, dataa) <= '" + d + "')", true},
      {"an asset moved into a closed month", "UPDATE mf_coduri SET dataint = '" + d + "', dataa = '" + d + "' WHERE cod = "
           "(SELECT min(cod) FROM mf_coduri WHERE coalesce(dataint, dataa) > '" + d + "')", true},
      // the register of every month lists an asset without its dates
      {"an asset without its dates added", "INSERT INTO mf_coduri SELECT (jsonb_populate_record(NULL::mf_coduri, to_jsonb(r) || "
           "jsonb_build_object('cod', 'T' || r.cod, 'dataa', NULL, 'dataint', NULL))).* FROM mf_coduri r WHERE cod = "
           "(SELECT min(cod) FROM mf_coduri WHERE coalesce(dataint, dataa) > '" + d + "')", true},
      {"an asset of an open month left without its dates", "UPDATE mf_coduri SET dataint = NULL, dataa = NULL WHERE cod = "
           "(SELECT min(cod) FROM mf_coduri WHERE coalesce(dataint, dataa) > '" + d + "')", true},
      // an allocation row takes its settling document's day (its settlement is never earlier): an export return's
      // and an import return's (the demo has none: one of each typed on a closed day while it was open) as a receipt's
      {"an export return's allocation, closed return",
       returns(closed().addDays(-10)) + "INSERT INTO incasaridefalcate (nrdocumentincasare, magazin, nrdocumentincasat, suma) SELECT document, "
       "furnizor, 'TST X1', 1 FROM capdocinte WHERE document = 'TST R78'", true},
      {"an import return's allocation, closed return",
       returns(closed().addDays(-10)) + "INSERT INTO platidefalcate (nrdocumentplata, furnizor, nrdocumentplatit, suma) SELECT document, "
       "furnizor, 'TST X1', 1 FROM capdocinte WHERE document = 'TST R88'", true},
      {"an import return's allocation, open return",
       returns(closed().addDays(10)) + "INSERT INTO platidefalcate (nrdocumentplata, furnizor, nrdocumentplatit, suma) SELECT document, furnizor, 'TST X1', 1 FROM "
       "capdocinte WHERE document = 'TST R88'", false},
  };
  for (const Case& k : cases) {
    const std::string e = s.tryRolledBack(k.sql);
    if (k.refused) EXPECT_EQ(e.substr(0, 76), "Data documentului introdus nu poate fi mai mica decit data ultimei validari ") << k.what;
    else EXPECT_EQ(e, "") << k.what;
  }
  // The currency receipt existed: the refusal above was about its day.
  EXPECT_NE(s.value("SELECT count(*) FROM capincasari WHERE tipvaluta <> 'ROL' AND datadoc <= '" + d + "'"), "0");
}

// The company's pricing has no year of its own: once June is validated (OD closes it) its stock is valued by the method
// and the prices it was closed with. As the program's role the method is not changed and the last month priced is
// not moved back before June, named; what leaves June's prices read passes, a save of an open month still sets the
// month priced back to the one before it, and after the reopening the method is free.
TEST_F(ClosedPeriods, TheMethodAndThePricesAValidatedMonthWasClosedWithStay) {
  Session s;
  const QString y = QString::number(year());
  const QString company = " WHERE id = SocietateCurenta()";
  s.must("UPDATE admvarnel.societati SET calculpump = 'noiembrie'" + company);  // priced through November
  const std::string od = " este validata (Operatii Diverse pana la 30/06/" + y.toStdString() + ")";
  const struct {
    const char* what;
    QString sql;
    std::string refusal;  // empty: it passes
    QString after = {};   // what the month priced is then
  } cases[] = {
      {"the method changed", "UPDATE admvarnel.societati SET modalitatecalcul = 'FIFO'" + company,
       "Metoda de evaluare a stocurilor nu se poate schimba din CUMP in FIFO: luna Iunie " + y.toStdString() + od +
           ", iar stocurile ei raman evaluate prin metoda cu care a fost inchisa."},
      {"the month priced moved back before June", "UPDATE admvarnel.societati SET calculpump = 'Mai'" + company,
       "Luna ultimului calcul al preturilor de achizitie nu poate fi mutata inapoi de la Noiembrie la Mai: luna Iunie " +
           y.toStdString() + od + ", iar preturile ei raman cele calculate."},
      {"no month priced", "UPDATE admvarnel.societati SET calculpump = NULL" + company,
       "Luna ultimului calcul al preturilor de achizitie nu poate fi mutata inapoi de la Noiembrie la -: luna Ianuarie " +
           y.toStdString() + od + ", iar preturile ei raman cele calculate."},
      {"the month priced moved back to June", "UPDATE admvarnel.societati SET calculpump = 'iunie'" + company, "", "iunie"},
      {"the method and the month written as they are", "UPDATE admvarnel.societati SET modalitatecalcul = modalitatecalcul, "
       "calculpump = 'decembrie', denumires = denumires" + company, "", "decembrie"},
      {"a voucher of August, a month priced", "INSERT INTO capbonconsum (idbonconsum, data, \"tip bon consum\", ec, depozit, "
       "valoare) VALUES ('TST „BC8”', '" + y + "-08-17', 2, 1, 1, 50)", "", "iulie"},
      {"after the reopening", "SELECT RedeschidePerioada('glo', NULL, NULL, 'Proba'); UPDATE admvarnel.societati SET "
       "modalitatecalcul = 'FIFO', calculpump = NULL" + company, "", "-"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    s.must("BEGIN");
    const std::string e = s.run(k.sql);
    EXPECT_EQ(e, k.refusal);
    if (!k.after.isEmpty()) EXPECT_EQ(s.value("SELECT calculpump FROM admvarnel.societati" + company), k.after.toStdString());
    s.run("ROLLBACK");
  }
  EXPECT_EQ(s.value("SELECT modalitatecalcul || ' ' || calculpump FROM admvarnel.societati" + company), "CUMP noiembrie");

  // July closed on one connection while another moves the month priced back to June: the move waits for the company's
  // row, then reads the date July's closing left and is refused, naming July.
  Session closing, move;
  closing.must("BEGIN");
  closing.must("UPDATE admvarnel.societati SET od = '" + y + "-07-31'" + company);
  move.must("BEGIN");
  EXPECT_TRUE(move.startAndWait("UPDATE admvarnel.societati SET calculpump = 'iunie'" + company)) << "the move waits";
  closing.must("COMMIT");
  EXPECT_EQ(move.finish(), "Luna ultimului calcul al preturilor de achizitie nu poate fi mutata inapoi de la Noiembrie la "
                           "Iunie: luna Iulie " + y.toStdString() + " este validata (Operatii Diverse pana la 31/07/" +
                               y.toStdString() + "), iar preturile ei raman cele calculate.");
  move.run("ROLLBACK");
  s.must("SELECT RedeschidePerioada('vod', NULL, '" + y + "-06-30', 'Perioadele testului')");
  EXPECT_EQ(s.value("SELECT calculpump || ' ' || od::date FROM admvarnel.societati" + company), "noiembrie " + y.toStdString() + "-06-30");
}

// A closed month's journals and notes read a partner's account through its category and its documents through its
// code: while a partner has a document of a closed day, its category keeps its account and its name and stays, and
// the partner keeps its code and its category and stays; what else they carry stays free, and after the reopening
// all of it is free.
TEST_F(ClosedPeriods, APartnerWithAClosedDocumentKeepsItsCategoryAccountAndCode) {
  Session s;
  const QString d = closed().toString(Qt::ISODate);
  // a client of INCERTI and a supplier with a document of a closed day
  const QString client = QString::fromStdString(s.value(
      "SELECT min(m.magazin) FROM magazine m WHERE m.\"categorie client\" = 'INCERTI' AND EXISTS (SELECT 1 FROM cap_iesiri h "
      "WHERE h.client = m.magazin AND h.\"data documentului\" <= '" + d + "')"));
  const QString supplier = QString::fromStdString(s.value(
      "SELECT min(h.furnizor) FROM capdocint h WHERE h.\"data documentului\" <= '" + d + "'"));
  const QString category = QString::fromStdString(s.value(
      "SELECT \"categorie furnizor\" FROM furnizori WHERE furnizor = '" + supplier + "'"));
  ASSERT_NE(client, "-");
  ASSERT_NE(category, "-");
  const QString closedOn = "\nData ultimei validari : " + closed().toString("dd/MM/yyyy");
  struct Case {
    const char* what;
    QString sql;
    QString refusal;  // the message's first two lines; empty: it passes
  };
  const Case cases[] = {
      {"client category's account", "UPDATE \"categorie client\" SET cont = '418' WHERE \"categorie client\" = 'INCERTI'",
       "Categoria de clienti INCERTI are documente in perioada validata: nu isi poate schimba contul." + closedOn},
      {"client category renamed", "UPDATE \"categorie client\" SET \"categorie client\" = 'NESIGURI' WHERE \"categorie client\" = 'INCERTI'",
       "Categoria de clienti INCERTI are documente in perioada validata: nu poate fi redenumita." + closedOn},
      {"client category removed", "DELETE FROM \"categorie client\" WHERE \"categorie client\" = 'INCERTI'",
       "Categoria de clienti INCERTI are documente in perioada validata: nu poate fi stearsa." + closedOn},
      {"client category's description", "UPDATE \"categorie client\" SET descriere = 'Clienţi în litigiu' WHERE \"categorie client\" = 'INCERTI'", ""},
      {"supplier category's account", "UPDATE \"categorie furnizor\" SET cont = '408' WHERE \"categorie furnizor\" = '" + category + "'",
       "Categoria de furnizori " + category + " are documente in perioada validata: nu isi poate schimba contul." + closedOn},
      {"supplier category removed", "DELETE FROM \"categorie furnizor\" WHERE \"categorie furnizor\" = '" + category + "'",
       "Categoria de furnizori " + category + " are documente in perioada validata: nu poate fi stearsa." + closedOn},
      {"category without partners", "INSERT INTO \"categorie client\" VALUES ('NOUA', 'Ţăndărei', '4111'); "
       "UPDATE \"categorie client\" SET cont = '418' WHERE \"categorie client\" = 'NOUA'; DELETE FROM \"categorie client\" "
       "WHERE \"categorie client\" = 'NOUA'", ""},
      {"client removed", "DELETE FROM magazine WHERE magazin = '" + client + "'",
       "Clientul " + client + " are documente in perioada validata: nu poate fi sters." + closedOn},
      {"client moved to another category", "UPDATE magazine SET \"categorie client\" = 'INTERNI' WHERE magazin = '" + client + "'",
       "Clientul " + client + " are documente in perioada validata: nu isi poate schimba categoria." + closedOn},
      {"client's name", "UPDATE magazine SET \"denumire magazin\" = 'Ţăndărei SRL' WHERE magazin = '" + client + "'", ""},
      {"supplier removed", "DELETE FROM furnizori WHERE furnizor = '" + supplier + "'",
       "Furnizorul " + supplier + " are documente in perioada validata: nu poate fi sters." + closedOn},
      {"supplier's code", "UPDATE furnizori SET furnizor = 'T' || furnizor WHERE furnizor = '" + supplier + "'",
       "Furnizorul " + supplier + " are documente in perioada validata: nu isi poate schimba codul." + closedOn},
      {"after the reopening", "SELECT RedeschidePerioada('glo', NULL, NULL, 'Proba'); UPDATE \"categorie client\" SET cont = '418' "
       "WHERE \"categorie client\" = 'INCERTI'; UPDATE magazine SET \"categorie client\" = 'INTERNI' WHERE magazin = '" + client + "'", ""},
  };
  for (const Case& k : cases) {
    const std::string e = s.tryRolledBack(k.sql);
    const std::string lines = e.substr(0, e.find("\nDocumentul "));
    EXPECT_EQ(lines, k.refusal.toStdString()) << k.what;
    if (!k.refusal.isEmpty()) EXPECT_NE(e.find("\nDocumentul "), std::string::npos) << k.what << ": " << e;
  }
}

// A save racing a validation: the save that starts while the validation runs waits for it and is refused
// after it; a validation waits for a save already under way, which commits.
TEST_F(ClosedPeriods, ASaveRacingAValidationCommitsBeforeItOrIsRefusedAfterIt) {
  Session validation, save;
  const QString y = QString::number(year());
  const QString later = "DELETE FROM capplati WHERE document = (SELECT min(document) FROM capplati WHERE datadoc "
                        "BETWEEN '" + y + "-07-01' AND '" + y + "-07-31')";
  // The validation first: the save waits, then reads the new date.
  validation.must("BEGIN");
  validation.must("SELECT Validari('" + y + "-07-01', '" + y + "-07-31', 0, 'vif', SocietateCurenta())");
  save.must("BEGIN");
  ASSERT_EQ(PQsendQuery(save.raw(), later.toUtf8().constData()), 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  PQconsumeInput(save.raw());
  EXPECT_EQ(PQisBusy(save.raw()), 1) << "the save waits for the validation";
  validation.must("COMMIT");
  std::string err;
  while (PGresult* r = PQgetResult(save.raw())) {
    if (PQresultStatus(r) == PGRES_FATAL_ERROR) err = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
    PQclear(r);
  }
  save.run("ROLLBACK");
  EXPECT_NE(err.find("Data ultimei validari : 31/07/" + y.toStdString()), std::string::npos) << err;

  // A save under way first: the validation waits, the save commits.
  const QString august = "UPDATE capplati SET explicatie = 'Plata corectata' WHERE document = (SELECT min(document) FROM capplati "
                         "WHERE datadoc BETWEEN '" + y + "-08-01' AND '" + y + "-08-31')";
  save.must("BEGIN");
  save.must(august);
  // the payment's note booked again with its new explanation, as a validation wants it
  save.must("DELETE FROM zcontalinii_i WHERE document IN (SELECT h.iddocument FROM zconta_capinregistrari h JOIN capplati p "
            "ON p.document = h.sursa WHERE h.procedura = 'PlatiNc' AND p.explicatie = 'Plata corectata'); "
            "DELETE FROM zconta_capinregistrari h USING capplati p WHERE p.document = h.sursa AND h.procedura = 'PlatiNc' "
            "AND p.explicatie = 'Plata corectata'; "
            "SELECT PlatiNc(datadoc, datadoc, 0, datadoc) FROM capplati WHERE explicatie = 'Plata corectata'");
  validation.must("BEGIN");
  ASSERT_EQ(PQsendQuery(validation.raw(), ("SELECT Validari('" + y + "-08-01', '" + y + "-08-31', 0, 'vif', SocietateCurenta())")
                                              .toUtf8().constData()), 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  PQconsumeInput(validation.raw());
  EXPECT_EQ(PQisBusy(validation.raw()), 1) << "the validation waits for the save";
  save.must("COMMIT");
  while (PGresult* r = PQgetResult(validation.raw())) {
    EXPECT_NE(PQresultStatus(r), PGRES_FATAL_ERROR) << PQresultErrorMessage(r);
    PQclear(r);
  }
  validation.must("COMMIT");
  EXPECT_EQ(save.value("SELECT count(*) FROM capplati WHERE explicatie = 'Plata corectata' AND validat = 1"), "1");
  EXPECT_EQ(save.value("SELECT plati::date FROM admvarnel.societati WHERE id = SocietateCurenta()"), (y + "-08-31").toStdString());
  close(save, closed());  // back to the suite's dates
}

// A depot added while a validation runs waits for it and starts with the dates it left (two connections).
TEST_F(ClosedPeriods, ADepotAddedWhileAValidationRunsStartsWithTheDatesItLeft) {
  Session validation, depot;
  const QString y = QString::number(year());
  const QString first = QString::fromStdString(validation.value("SELECT min(depozit) FROM depozite"));
  validation.must("BEGIN");
  validation.must("SELECT Validari('" + y + "-07-01', '" + y + "-07-31', " + first + ", 'vos', SocietateCurenta())");
  depot.must("BEGIN");
  EXPECT_TRUE(depot.startAndWait("INSERT INTO depozite (depozit, \"denumire depozit\") VALUES (78, 'Depozit nou')"))
      << "the depot waits for the validation";
  validation.must("COMMIT");
  EXPECT_EQ(depot.finish(), "");
  EXPECT_EQ(depot.value("SELECT altele::date FROM depozite WHERE depozit = 78"), y.toStdString() + "-07-31");
  depot.run("ROLLBACK");
  validation.must("SELECT RedeschidePerioada('vos', " + first + ", '" + closed().toString(Qt::ISODate) + "', 'Inapoi la data testelor')");
}

// A period is validated only with its documents booked: a document that a transfer books but that has no note of its
// procedure, or whose note is older than its last save, refuses the validation of every code that closes it, by
// name; once its transfer has run the period validates. Raising a document's mark is no save.
TEST_F(ClosedPeriods, AValidationRefusesDocumentsWithoutTheirNoteOrWithAStaleOne) {
  Session s;
  const QString y = QString::number(year());
  const QString dec = y + "-12-";
  auto validate = [&](const char* tip, int dep = 0) {
    return s.run(QStringLiteral("SELECT Validari('%1-12-01', '%1-12-31', %2, '%3', SocietateCurenta())").arg(y).arg(dep).arg(tip));
  };
  s.must("BEGIN");
  s.must("SAVEPOINT start");
  ASSERT_EQ(validate("glo"), "");  // the demo's December, every document booked
  s.must("ROLLBACK TO SAVEPOINT start");
  // a sale of the 20th saved after the month's notes, in depot 2, and a client's correction
  s.must("INSERT INTO cap_iesiri (document, ec, \"data documentului\", client, \"denumire client\", depozit, \"valoare neta\", "
         "\"valoare tva\") VALUES ('TST „V1”', 9, '" + dec + "20 16:45', 'C00003', 'SC CARPAȚI MARKET SA', 2, 100, 21)");
  s.must("INSERT INTO linii_iesiri (document, crt, \"cod produs\", cantitatea, pret, tva) VALUES ('TST „V1”', 1, 'ALI00013', 10, 10, 21)");
  s.must("INSERT INTO liniicorectii (document, data, \"cod tert\", valoare, ec, tipcorectie) VALUES ('TST K1', '" + dec +
         "21', 'C00003', 5, 201, 1)");
  struct Case {
    const char* tip;
    int dep;
    const char* named;  // "" : validates
  } cases[] = {
      {"glo", 0, "2 document(e)"}, {"vdc", 2, "TST „V1” (Vanzari, fara nota)"}, {"vjv", 0, "TST „V1” (Vanzari, fara nota)"},
      {"vod", 0, "TST K1 (CorectiiNc, fara nota)"}, {"vot", 0, "TST K1 (CorectiiNc, fara nota)"}, {"vdc", 1, ""},
      {"vif", 0, ""},
  };
  for (const Case& k : cases) {
    s.must("SAVEPOINT v");
    const std::string e = validate(k.tip, k.dep);
    if (*k.named) EXPECT_NE(e.find(k.named), std::string::npos) << k.tip << " " << k.dep << ": " << e;
    else EXPECT_EQ(e, "") << k.tip << " " << k.dep;
    s.must("ROLLBACK TO SAVEPOINT v");
  }
  // booked, and the month's discharge made again after the sale, the period validates
  s.must("SELECT Vanzari('" + dec + "20', '" + dec + "20', 0, '" + dec + "20'); SELECT CorectiiNc('" + dec + "21', '" + dec +
         "21', 0, '" + dec + "21'); SELECT RefaStatisticiDinCoada(); SELECT Descarcare('" + dec + "31', 12); " + closingNotes());
  s.must("SAVEPOINT v");
  EXPECT_EQ(validate("glo"), "");
  s.must("ROLLBACK TO SAVEPOINT v");
  // a header or a line changed after its note: the note is older than the document; a mark raised alone, or a
  // column written again as it was, is no save; a change of case alone is one (the text type holds the two equal).
  // The statistics of the product and of the client are queued again by a change only (made again at the commit).
  struct Save {
    const char* update;
    bool stamps;
  } saves[] = {
      {"UPDATE cap_iesiri SET validat = 1 WHERE document = 'TST „V1”'", false},
      {"UPDATE cap_iesiri SET validat = 1, \"denumire client\" = 'SC CARPAȚI MARKET SA', \"valoare neta\" = 100.00 "
       "WHERE document = 'TST „V1”'", false},
      {"UPDATE cap_iesiri SET \"denumire client\" = 'SC Carpați Market SA' WHERE document = 'TST „V1”'", true},
      {"UPDATE cap_iesiri SET \"valoare tva\" = 21.01 WHERE document = 'TST „V1”'", true},
      {"UPDATE linii_iesiri SET pret = 11 WHERE document = 'TST „V1”'", true},
  };
  for (const Save& k : saves) {
    s.must("SAVEPOINT v");
    s.must("SELECT RefaStatisticiDinCoada()");  // the queues empty
    s.must(k.update);
    const char* queued = "SELECT count(*) FROM CoadaRefacere() WHERE fel = '%1' AND cod = '%2'";
    EXPECT_EQ(s.value(QString::fromLatin1(queued).arg("P", "ALI00013")), k.stamps ? "1" : "0") << k.update;
    const bool header = std::string(k.update).find("cap_iesiri") != std::string::npos;  // a line names no client
    EXPECT_EQ(s.value(QString::fromLatin1(queued).arg("C", "C00003")), k.stamps && header ? "1" : "0") << k.update;
    const std::string e = validate("vjv");
    if (k.stamps) {
      EXPECT_NE(e.find("TST „V1” (Vanzari, nota mai veche decat documentul)"), std::string::npos) << k.update << ": " << e;
      // the run that books only what is missing leaves such a note: the refusal names the tick that books it again
      EXPECT_NE(e.find("Generati intai notele contabile ale perioadei (pentru notele mai vechi decat documentul bifati "
                       "„Inclusiv Cele Transferate”)."),
                std::string::npos)
          << e;
    } else {
      EXPECT_EQ(e, "") << k.update;
    }
    s.must("ROLLBACK TO SAVEPOINT v");
  }
  s.must("ROLLBACK");
}

// The month's discharge books what its stock documents move: a voucher, transfer, count, production note or receipt
// saved, changed or removed after the discharge ran leaves it short, so the validation of the month (global, of the
// journal OD, or of a depot's other stock operations) is refused naming the document until the discharge runs again.
TEST_F(ClosedPeriods, AStockDocumentSavedAfterItsMonthsDischargeStopsTheValidationUntilItRunsAgain) {
  Session s;
  const QString y = QString::number(year());
  auto validate = [&](const char* tip, int dep = 0) {
    return s.run(QStringLiteral("SELECT Validari('%1-12-01', '%1-12-31', %2, '%3', SocietateCurenta())").arg(y).arg(dep).arg(tip));
  };
  const std::string transfer = s.value("SELECT min(idtransfer) FROM captransf WHERE data >= '" + y + "-12-01'");
  const std::string receipt = s.value("SELECT min(document) FROM \"cap intrari\" WHERE \"data intrare gestiune\" >= '" + y + "-12-01'");
  ASSERT_NE(transfer, "");
  ASSERT_NE(receipt, "");
  const struct {
    const char* what;
    QString sql;
    std::string named;
  } cases[] = {
      {"a voucher added",
       "INSERT INTO capbonconsum (idbonconsum, data, \"tip bon consum\", ec, depozit, valoare) "
       "VALUES ('TST „BC1”', '" + y + "-12-17', 2, 1, 1, 50); "
       "INSERT INTO liniibonc (document, crt, \"cod produs\", cantitatea, pret) VALUES ('TST „BC1”', 1, 'ALI00015', 5, 10)",
       "TST „BC1”"},
      {"a transfer's line changed",
       "UPDATE liniitransfer SET cantitatea = cantitatea + 1 WHERE document = '" + QString::fromStdString(transfer) + "' AND crt = 1",
       transfer},
      {"a receipt changed", "UPDATE \"cap intrari\" SET \"data intrare gestiune\" = \"data intrare gestiune\" + interval '1 minute' "
       "WHERE document = '" + QString::fromStdString(receipt) + "'", receipt},
      {"a count added",
       "INSERT INTO capinventar SELECT (jsonb_populate_record(NULL::capinventar, to_jsonb(r) || jsonb_build_object('idinventar', "
       "9002, 'data inventar', '" + y + "-12-10'))).* FROM capinventar r ORDER BY r.idinventar LIMIT 1",
       "inventarul 9002"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    s.must("BEGIN");
    s.must(k.sql);
    const std::string named = k.named + " (Descarcare, salvat dupa descarcarea gestiunii a lunii)";
    for (const auto& [tip, dep] : {std::pair{"glo", 0}, std::pair{"vod", 0}, std::pair{"vos", 1}}) {
      s.must("SAVEPOINT v");
      const std::string e = validate(tip, dep);
      EXPECT_NE(e.find(named), std::string::npos) << tip << ": " << e;
      s.must("ROLLBACK TO SAVEPOINT v");
    }
    // the discharge run again books it (and the receipt's own note again): the month validates
    s.must("SELECT RefaStatisticiDinCoada(); SELECT Descarcare('" + y + "-12-31', 12); SELECT Cumparari('" + y + "-12-01', '" + y + "-12-31', 1, '" + y + "-12-31'); " + closingNotes());
    EXPECT_EQ(validate("glo"), "");
    s.run("ROLLBACK");
  }
}

// The month-end runs booked from the month's saves (RulariLunii: the discharge, the VAT on collection, the advance
// invoices' parts, the depreciation, the payroll): a month whose run never ran while it holds what the run books, or
// a save the run reads made after its last run (one that booked nothing counts), refuses the validation of every code
// that closes the run's notes, naming the run or the save; so does a note after the latest settlement of VAT or the
// closing to 121 that leaves what they closed open, naming the note and the account; so does a payment's or receipt's
// note older than an allocation that changes the rate difference it books, naming the document; once the run is made
// again, and the closing notes after it, the month validates. December of the demo, as the program's role, each case
// rolled back.
TEST_F(ClosedPeriods, AMonthEndRunOlderThanTheSavesItReadsStopsTheValidationUntilItRunsAgain) {
  // the company on VAT on collection from 1 December, as its invoices 74 ask (Fiscal Code art. 282 (3)-(5)); its
  // December sales of the cases are 74s
  testing_db::DemoVatStatus onCollection(*testing_db::connection(QStringLiteral("demo_%1").arg(year())));
  onCollection.set(1, 1, QDate(year(), 12, 1).startOfDay());
  Session s;
  const QString y = QString::number(year());
  const std::string ys = y.toStdString();
  auto validate = [&](const char* tip, int dep = 0) {
    return s.run(QStringLiteral("SELECT Validari('%1-12-01', '%1-12-31', %2, '%3', SocietateCurenta())").arg(y).arg(dep).arg(tip));
  };
  const QString december = "perioadadela = '" + y + "-12-01'";
  // as if the run booked nothing, or never ran (its month's run removed by the owner, who alone writes the runs, and
  // put back after the case)
  Session owner(testing_db::connectionString(), false);
  const auto forget = [&](const char* run, bool ranAtAll) {
    return QStringLiteral("SELECT StergeNote(ARRAY(SELECT iddocument FROM zconta_capinregistrari WHERE procedura = '%1' AND %2)); ")
               .arg(run, december) +
           (ranAtAll ? QString() : QStringLiteral("-- never ran: %1\n").arg(run));
  };
  // the statistics the discharge reads are brought up to the saves first (a commit does it)
  const QString discharge = "SELECT RefaStatisticiDinCoada(); SELECT Descarcare('" + y + "-12-31', 12)";
  const std::string asset = s.value("SELECT min(cod) FROM mf_amortizari WHERE data >= '" + y + "-12-01' AND valoarea <> 0");
  const std::string employee = s.value("SELECT min(cod) FROM sal_sal WHERE t = 12");
  ASSERT_NE(asset, "-");
  ASSERT_NE(employee, "-");
  // an invoice with VAT on collection of 200.00 + 42.00 (21 %), booked, and December's VAT note run after it (invoice74)
  const QString invoice74Sold =
      "INSERT INTO cap_iesiri (document, ec, \"data documentului\", client, \"denumire client\", depozit, \"valoare neta\", "
      "\"valoare tva\") VALUES ('TST F74', 74, '" + y + "-12-05', 'C00003', 'SC CARPAȚI MARKET SA', 1, 200, 42); "
      "INSERT INTO linii_iesiri (document, crt, \"cod produs\", cantitatea, pret, tva) VALUES ('TST F74', 1, (SELECT "
      "min(\"cod produs\") FROM coduriprodus WHERE \"tip produs\" = 'SERVICII'), 1, 200, 21); "
      "SELECT Vanzari('" + y + "-12-05', '" + y + "-12-05', 0, '" + y + "-12-05'); ";
  const QString invoice74 = invoice74Sold + "SELECT InchidereRate('" + y + "-12-31', 12); "
      "CREATE TEMP TABLE tva_inainte ON COMMIT DROP AS SELECT coalesce(sum(l.credit - l.debit), 0) AS v FROM zcontalinii_i l "
      "JOIN zconta_capinregistrari h ON h.iddocument = l.document WHERE h.procedura = 'InchidereRate' AND h." + december +
      " AND l.cont = '4427'; ";
  const QString receipt =
      "INSERT INTO capincasari (document, documenttert, datadoc, ec, tert, banca, valoare, valini, tipvaluta, cursvalutar, "
      "explicatie) VALUES ('TST INC1', 'OP 1', '" + y + "-12-28', 112, 'C00003', '11', 121, 121, 'ROL', 1, 'Încasare „TST F74”'); "
      "INSERT INTO incasaridefalcate (nrdocumentincasare, magazin, nrdocumentincasat, suma) VALUES ('TST INC1', 'C00003', 'TST F74', 121); "
      "SELECT IncasariNc('" + y + "-12-28', '" + y + "-12-28', 0, '" + y + "-12-28')";
  // a storno of it, of -150.00 - 31.50, its header and line saved and booked, then its link
  const QString storno74 =
      "INSERT INTO cap_iesiri (document, ec, \"data documentului\", client, \"denumire client\", depozit, \"valoare neta\", "
      "\"valoare tva\") VALUES ('TST S74', 74, '" + y + "-12-29', 'C00003', 'SC CARPAȚI MARKET SA', 1, -150, -31.50); "
      "INSERT INTO linii_iesiri (document, crt, \"cod produs\", cantitatea, pret, tva) VALUES ('TST S74', 1, (SELECT "
      "min(\"cod produs\") FROM coduriprodus WHERE \"tip produs\" = 'SERVICII'), -1, 150, 21); "
      "SELECT Vanzari('" + y + "-12-29', '" + y + "-12-29', 0, '" + y + "-12-29'); "
      "INSERT INTO relatedf (doct, docp) VALUES ('TST S74', 'TST F74')";
  // a compensation of 121.00 on 28 December, booked: the client's side (201, 473 = 4111) set against that invoice,
  // and its other side, the supplier's (202, 401 = 473)
  const auto compensation = [&](const QString& doc) {
    return "INSERT INTO liniicorectii (document, data, \"cod tert\", denumiretert, observatii, valoare, ec, tipcorectie) "
           "SELECT v.document, '" + y + "-12-28', v.tert, v.nume, 'Compensare „TST F74”', 121, v.ec, (SELECT "
           "min(t.idtipcorectie) FROM tipcorectie t WHERE EsteCompensare(t.idtipcorectie, v.ec)) FROM (VALUES ('" + doc +
           "', 'C00003', 'SC CARPAȚI MARKET SA', 201), ('" + doc + " F', 'F00001', 'Furnizor „Ghiță”', 202)) AS v (document, "
           "tert, nume, ec); INSERT INTO incasaridefalcate (nrdocumentincasare, magazin, nrdocumentincasat, suma) VALUES ('" +
           doc + "', 'C00003', 'TST F74', 121); SELECT CorectiiNc('" + y + "-12-28', '" + y + "-12-28', 0, '" + y + "-12-28')";
  };
  // the invoice's header and line changed, and its day's sales notes booked anew
  const auto invoiceChanged = [&](const QString& header, const QString& line) {
    return "; UPDATE cap_iesiri SET " + header + " WHERE document = 'TST F74'; UPDATE linii_iesiri SET " + line +
           " WHERE document = 'TST F74'; SELECT Vanzari('" + y + "-12-05', '" + y + "-12-05', 1, '" + y + "-12-05')";
  };
  // every receipt and allocation changes what the clients' advances run reads (the rests at the month's end)
  const QString advances = "; SELECT AvansuriClienti('" + y + "-12-31', 12)";
  // a receipt of 100.00 that settles nothing: the client's advance at the month's end
  const QString advance =
      "INSERT INTO capincasari (document, documenttert, datadoc, ec, tert, banca, valoare, valini, tipvaluta, cursvalutar, "
      "explicatie) VALUES ('TST AVC1', 'OP 9', '" + y + "-12-29', 112, 'C00003', '11', 100, 100, 'ROL', 1, 'Avans „comandă”')";
  // a note by hand of 20 December after the year's closing notes: a service of 100.00 with its VAT 21 % of 21.00,
  // 4111.1 = 704 100.00 and 4111.1 = 4427 21.00; what December's settlement of VAT (4423 less 4424) and the closing
  // to 121 (its credit less its debit) held before it
  const QString closingSums =
      "SELECT coalesce(sum(l.credit - l.debit) FILTER (WHERE h.procedura = 'IncTva' AND h." + december + " AND l.cont IN "
      "('4423', '4424')), 0) AS tva, coalesce(sum(l.credit - l.debit) FILTER (WHERE h.procedura = 'Inchidere' AND l.cont = "
      "'121'), 0) AS rezultat FROM zcontalinii_i l JOIN zconta_capinregistrari h ON h.iddocument = l.document";
  const QString handNote =
      "CREATE TEMP TABLE inchideri_inainte ON COMMIT DROP AS " + closingSums + "; "
      "WITH h AS (INSERT INTO zconta_capinregistrari (numardocument, datadocument, jurnal, explicatiedoc) VALUES ('TST NC1', '" +
      y + "-12-20', 'OD', 'Prestare „TST” ȘĂ') RETURNING iddocument) INSERT INTO zcontalinii_i (document, crt, cont, debit, "
      "credit) SELECT h.iddocument, v.crt, v.cont, v.debit, v.credit FROM h, (VALUES (1, '4111.1', 121, 0), (2, '704', 0, 100), "
      "(3, '4427', 0, 21)) AS v (crt, cont, debit, credit)";
  const QString closingMoved =
      "SELECT to_char(n.tva - i.tva, 'FM9999990.00') || ' ' || to_char(n.rezultat - i.rezultat, 'FM9999990.00') FROM (" +
      closingSums + ") n, inchideri_inainte i";
  // an import of 1,000.00 EUR at 5.00 = 5,000.00 lei on the given day, at the given VAT rate, booked
  const auto eurImport = [&](const QString& imp, const QString& day, int vat) {
    return "INSERT INTO capdocinte (document, ec, \"data documentului\", furnizor, \"denumire furnizor\", depozit, \"tip valuta\", "
           "\"curs valutar\", \"valoare neta\", \"valoare tva\", \"valoare taxe\") VALUES ('" + imp + "', 87, '" + day + "', "
           "'F00003', 'INTER SUPPLY GMBH', 1, 'EUR', 5, 5000, " + QString::number(50 * vat) + ", 0); INSERT INTO \"linii docinte\" "
           "(document, crt, \"cod produs\", cantitatea, pret, discount, tva, valoaretaxe) VALUES ('" + imp + "', 1, (SELECT "
           "min(\"cod produs\") FROM coduriprodus WHERE \"tip produs\" = 'SERVICII'), 1, 5000, 0, " + QString::number(vat) + ", 0); "
           "SELECT Cumparari('" + day + "', '" + day + "', 0, '" + day + "'); ";
  };
  // that import of 6 December (21 % VAT) and its payment of 1,000.00 EUR at 5.10, each booked; the payment's allocation
  const QString eurPayment =
      eurImport("TST IMP1", y + "-12-06", 21) +
      "INSERT INTO capplati (document, documenttert, datadoc, ec, tert, banca, valoare, valini, valutaini, tipvaluta, "
      "cursvalutar, explicatie) VALUES ('TST PLV1', 'OP 22', '" + y + "-12-22', 102, 'F00003', '13', 5100, 1000, 'EUR', "
      "'EUR', 5.1, 'Plată „TST IMP1”'); SELECT PlatiNc('" + y + "-12-22', '" + y + "-12-22', 0, '" + y + "-12-22')";
  const QString eurAllocation =
      "INSERT INTO platidefalcate (nrdocumentplata, furnizor, nrdocumentplatit, suma) VALUES ('TST PLV1', 'F00003', "
      "'TST IMP1', 1000)";
  // an export of 1,000.00 EUR at 4.90 = 4,900.00 lei and its receipt of 1,000.00 EUR at 5.00 on 18 December, the
  // given amount of it allocated to the export, each booked, and the clients' advances run after them
  const auto eurReceipt = [&](const QString& exp, const QString& inv, const QString& op, int allocated) {
    return "INSERT INTO capdocinte (document, ec, \"data documentului\", furnizor, \"denumire furnizor\", depozit, \"tip valuta\", "
           "\"curs valutar\", \"valoare neta\", \"valoare tva\", \"valoare taxe\") VALUES ('" + exp + "', 77, '" + y + "-12-04', "
           "'C00005', 'ÖSTERREICHISCHE BÄCKEREI „Wien”', 1, 'EUR', 4.9, 4900, 0, 0); INSERT INTO \"linii docinte\" (document, "
           "crt, \"cod produs\", cantitatea, pret, discount, tva, valoaretaxe) VALUES ('" + exp + "', 1, (SELECT "
           "min(\"cod produs\") FROM coduriprodus WHERE \"tip produs\" = 'SERVICII'), 1, 4900, 0, 0, 0); "
           "SELECT Vanzari('" + y + "-12-04', '" + y + "-12-04', 0, '" + y + "-12-04'); "
           "INSERT INTO capincasari (document, documenttert, datadoc, ec, tert, banca, valoare, valini, valutaini, tipvaluta, "
           "cursvalutar, explicatie) VALUES ('" + inv + "', '" + op + "', '" + y + "-12-18', 112, 'C00005', '13', 5000, 1000, "
           "'EUR', 'EUR', 5, 'Zahlung „" + exp + "”'); INSERT INTO incasaridefalcate (nrdocumentincasare, magazin, "
           "nrdocumentincasat, suma) VALUES ('" + inv + "', 'C00005', '" + exp + "', " + QString::number(allocated) + "); "
           "SELECT IncasariNc('" + y + "-12-18', '" + y + "-12-18', 0, '" + y + "-12-18')" + advances;
  };
  // that import of 6 November (no VAT), and a penalty the supplier owes on 10 December of 1,000.00 EUR at 5.10 =
  // 5,100.00 lei set against it (a debit correction, 202: 401.2 = 7581), booked: 5,000.00 of debt cleared with
  // 5,100.00 lei, 100.00 of loss (665 = 401.2 100.00)
  const auto eurCorrection = [&](const QString& imp, const QString& cor, int allocated = 1000) {
    return eurImport(imp, y + "-11-06", 0) +
           "INSERT INTO liniicorectii (document, data, \"cod tert\", denumiretert, observatii, valoare, ec, \"tip valuta\", "
           "\"curs valutar\", tipcorectie) VALUES ('" + cor + "', '" + y + "-12-10', 'F00003', 'INTER SUPPLY GMBH „Ș”', "
           "'Penalități „" + imp + "”', 5100, 202, 'EUR', 5.1, 3); INSERT INTO platidefalcate (nrdocumentplata, furnizor, "
           "nrdocumentplatit, suma) VALUES ('" + cor + "', 'F00003', '" + imp + "', " + QString::number(allocated) + "); "
           "SELECT CorectiiNc('" + y + "-12-10', '" + y + "-12-10', 0, '" + y + "-12-10')";
  };
  // the import's rate corrected in November to 4.90 = 4,900.00 lei, and its day's purchases booked anew
  const auto importRateChanged = [&](const QString& imp) {
    return "UPDATE capdocinte SET \"curs valutar\" = 4.9, \"valoare neta\" = 4900 WHERE document = '" + imp + "'; "
           "UPDATE \"linii docinte\" SET pret = 4900 WHERE document = '" + imp + "'; "
           "SELECT Cumparari('" + y + "-11-06', '" + y + "-11-06', 1, '" + y + "-11-06')";
  };
  const auto correctionNote = [&](const QString& cor) {
    return "SELECT string_agg(l.cont || ' ' || to_char(l.debit, 'FM9999990.00') || ' ' || to_char(l.credit, 'FM9999990.00'), "
           "' | ' ORDER BY l.cont) FROM (SELECT l.cont, sum(l.debit) AS debit, sum(l.credit) AS credit FROM zcontalinii_i l JOIN "
           "zconta_capinregistrari h ON h.iddocument = l.document WHERE h.procedura = 'CorectiiNc' AND h.sursa = '" + cor + "' "
           "GROUP BY l.cont) l";
  };
  const struct {
    const char* what;
    QString sql;          // the saves, after the run
    std::string named;    // what the refusal names
    QString again;        // the run made again
    QString check = {};   // after it, a figure worked by hand
    std::string want = {};
  } cases[] = {
      {"the discharge never ran in a month of stock movements", forget("Descarcare", false),
       "Descarcarea gestiunii a lunii Decembrie nu a fost generata (Descarcare)", discharge},
      {"a voucher after a discharge that booked nothing",
       forget("Descarcare", true) +
           "INSERT INTO capbonconsum (idbonconsum, data, \"tip bon consum\", ec, depozit, valoare) VALUES ('TST „BC2”', '" + y +
           "-12-17', 2, 1, 1, 50); INSERT INTO liniibonc (document, crt, \"cod produs\", cantitatea, pret) VALUES ('TST „BC2”', "
           "1, 'ALI00015', 5, 10)",
       "TST „BC2” (Descarcare, salvat dupa descarcarea gestiunii a lunii)", discharge},
      // an other payment of 50.00 to a debtor (461), booked, then removed by plain SQL: its note is named until the
      // payments' run that books only what is missing removes it
      {"an other payment removed under its note",
       "INSERT INTO capapi (document, documenttert, datadoc, ec, banca, contop, conttva, valoare, dincaretva, tert, cf) VALUES "
       "('TST API1', 'OP 51', '" + y + "-12-15', 102, '11', '461', '', 50, 0, 'Debitor „Ion”', ''); "
       "SELECT PlatiNc('" + y + "-12-15', '" + y + "-12-15', 0, '" + y + "-12-15'); DELETE FROM capapi WHERE document = 'TST API1'",
       "TST API1 (PlatiNc, nota OP 51 a unui document sters)", "SELECT PlatiNc('" + y + "-12-01', '" + y + "-12-31', 0, '" + y + "-12-31')",
       "SELECT count(*) FROM zconta_capinregistrari WHERE sursa = 'TST API1'", "0"},
      {"a sale after the discharge, booked",
       "INSERT INTO cap_iesiri (document, ec, \"data documentului\", client, \"denumire client\", depozit, \"valoare neta\", "
       "\"valoare tva\") VALUES ('TST „V2”', 9, '" + y + "-12-20', 'C00003', 'SC CARPAȚI MARKET SA', 2, 100, 21); "
       "INSERT INTO linii_iesiri (document, crt, \"cod produs\", cantitatea, pret, tva) VALUES ('TST „V2”', 1, 'ALI00013', 10, 10, 21); "
       "SELECT Vanzari('" + y + "-12-20', '" + y + "-12-20', 0, '" + y + "-12-20')",
       "TST „V2” (Descarcare, salvat dupa descarcarea gestiunii a lunii)", discharge},
      {"the VAT on collection never ran in a month that settles such invoices", invoice74Sold + forget("InchidereRate", false) + receipt,
       "Nota TVA la incasare a lunii Decembrie nu a fost generata (InchidereRate)", "SELECT InchidereRate('" + y + "-12-31', 12)" + advances},
      // 121.00 of 242.00 settled: 121.00 x 42.00 / 242.00 = 21.00 of VAT due more in December
      {"a receipt of an invoice with VAT on collection after the month's VAT note", invoice74 + receipt,
       "TST INC1 (InchidereRate, salvat dupa nota TVA la incasare a lunii)", "SELECT InchidereRate('" + y + "-12-31', 12)" + advances,
       "SELECT to_char(sum(l.credit - l.debit) - (SELECT v FROM tva_inainte), 'FM9999990.00') FROM zcontalinii_i l JOIN "
       "zconta_capinregistrari h ON h.iddocument = l.document WHERE h.procedura = 'InchidereRate' AND h." + december +
       " AND l.cont = '4427'",
       "21.00"},
      // a compensation in place of the receipt: the client is deemed to have paid 121.00 of 242.00 on its day,
      // 121.00 x 42.00 / 242.00 = 21.00 of VAT due more in December
      {"a compensation of an invoice with VAT on collection after the month's VAT note", invoice74 + compensation("TST CMP1"),
       "TST CMP1 (InchidereRate, salvat dupa nota TVA la incasare a lunii)", "SELECT InchidereRate('" + y + "-12-31', 12)",
       "SELECT to_char(sum(l.credit - l.debit) - (SELECT v FROM tva_inainte), 'FM9999990.00') FROM zcontalinii_i l JOIN "
       "zconta_capinregistrari h ON h.iddocument = l.document WHERE h.procedura = 'InchidereRate' AND h." + december +
       " AND l.cont = '4427'",
       "21.00"},
      // the invoice corrected to the reduced rate once its receipt is booked: 200.00 + 22.00 (11 %) = 222.00, and
      // 121.00 x 22.00 / 222.00 = 11.99 of VAT due, not the 21.00 the note booked
      {"an invoice with VAT on collection changed after its receipt and the month's VAT note",
       invoice74 + receipt + "; SELECT InchidereRate('" + y + "-12-31', 12)" + advances + invoiceChanged("\"valoare tva\" = 22", "tva = 11"),
       "TST F74 (InchidereRate, salvat dupa nota TVA la incasare a lunii)", "SELECT InchidereRate('" + y + "-12-31', 12)" + advances,
       "SELECT to_char(sum(l.credit - l.debit) - (SELECT v FROM tva_inainte), 'FM9999990.00') FROM zcontalinii_i l JOIN "
       "zconta_capinregistrari h ON h.iddocument = l.document WHERE h.procedura = 'InchidereRate' AND h." + december +
       " AND l.cont = '4427'",
       "11.99"},
      // its storno of -150.00 - 31.50 on 29 December, linked after its header is saved, once the receipt of 121.00
      // and the month's VAT note: the invoice lowered to 60.50, 121.00 - 60.50 = 60.50 of what was collected no longer
      // counts, 60.50 x 42.00 / 242.00 = 10.50 taken back, so December makes 21.00 - 10.50 = 10.50 due
      {"a storno of an invoice with VAT on collection after its receipt and the month's VAT note",
       invoice74 + receipt + "; SELECT InchidereRate('" + y + "-12-31', 12)" + advances + "; " + storno74,
       "TST S74 (InchidereRate, salvat dupa nota TVA la incasare a lunii)", "SELECT InchidereRate('" + y + "-12-31', 12)" + advances,
       "SELECT to_char(sum(CASE WHEN h.storno = 1 THEN -1 ELSE 1 END * (l.credit - l.debit)) - (SELECT v FROM tva_inainte), "
       "'FM9999990.00') FROM zcontalinii_i l JOIN zconta_capinregistrari h ON h.iddocument = l.document "
       "WHERE h.procedura = 'InchidereRate' AND h." + december + " AND l.cont = '4427'",
       "10.50"},
      // the invoice lowered to 50.00 + 10.50 = 60.50 once the receipt of 121.00 settles it: 121.00 - 60.50 = 60.50 of
      // the receipt is left to the client, an advance on 419 at December's end
      {"an invoice lowered below its receipt after the month's advances note",
       invoice74 + receipt + "; SELECT InchidereRate('" + y + "-12-31', 12)" + advances +
           "; CREATE TEMP TABLE avans_inainte ON COMMIT DROP AS SELECT coalesce(sum(l.credit - l.debit), 0) AS v FROM "
           "zcontalinii_i l JOIN zconta_capinregistrari h ON h.iddocument = l.document WHERE h.procedura = 'AvansuriClienti' "
           "AND h." + december + " AND l.cont = '419'" +
           invoiceChanged("\"valoare neta\" = 50, \"valoare tva\" = 10.50", "pret = 50"),
       "TST F74 (AvansuriClienti, salvat dupa nota avansurilor incasate de la clienti a lunii)",
       "SELECT InchidereRate('" + y + "-12-31', 12)" + advances,
       "SELECT to_char(sum(l.credit - l.debit) - (SELECT v FROM avans_inainte), 'FM9999990.00') FROM zcontalinii_i l JOIN "
       "zconta_capinregistrari h ON h.iddocument = l.document WHERE h.procedura = 'AvansuriClienti' AND h." + december +
       " AND l.cont = '419'",
       "60.50"},
      // a purchase invoice 84 of 1,000.00 + 210.00 paid 605.00, then corrected to 11 %: 605.00 x 110.00 / 1,110.00 =
      // 59.95 of VAT deductible made due, not 605.00 x 210.00 / 1,210.00 = 105.00
      {"a purchase invoice with VAT on collection changed after its payment and the month's VAT note",
       "INSERT INTO capdocint (document, ec, \"data documentului\", furnizor, \"denumire furnizor\", depozit, transferat, "
       "\"valoare neta\", \"valoare tva\", accize) VALUES ('TST F84', 84, '" + y + "-12-03', 'F00001', 'Furnizor „Ghiță”', 1, "
       "'D', 1000, 210, 0); INSERT INTO \"linii docint\" (document, crt, \"cod produs\", cantitatea, pret, discount, tva, accize) "
       "VALUES ('TST F84', 1, (SELECT min(\"cod produs\") FROM coduriprodus WHERE \"tip produs\" = 'SERVICII'), 1, 1000, 0, 21, 0); "
       "SELECT Cumparari('" + y + "-12-03', '" + y + "-12-03', 0, '" + y + "-12-03'); SELECT InchidereRate('" + y + "-12-31', 12); "
       "CREATE TEMP TABLE tva84_inainte ON COMMIT DROP AS SELECT coalesce(sum(l.debit - l.credit), 0) AS v FROM zcontalinii_i l "
       "JOIN zconta_capinregistrari h ON h.iddocument = l.document WHERE h.procedura = 'InchidereRate' AND h." + december +
       " AND l.cont = '4426'; "
       "INSERT INTO capplati (document, documenttert, datadoc, ec, tert, banca, valoare, valini, tipvaluta, cursvalutar, "
       "explicatie) VALUES ('TST PL1', 'OP 7', '" + y + "-12-20', 102, 'F00001', '11', 605, 605, 'ROL', 1, 'Plată „TST F84”'); "
       "INSERT INTO platidefalcate (nrdocumentplata, furnizor, nrdocumentplatit, suma) VALUES ('TST PL1', 'F00001', 'TST F84', 605); "
       "SELECT PlatiNc('" + y + "-12-20', '" + y + "-12-20', 0, '" + y + "-12-20'); SELECT InchidereRate('" + y + "-12-31', 12); "
       "UPDATE capdocint SET \"valoare tva\" = 110 WHERE document = 'TST F84'; UPDATE \"linii docint\" SET tva = 11 "
       "WHERE document = 'TST F84'; SELECT Cumparari('" + y + "-12-03', '" + y + "-12-03', 1, '" + y + "-12-03')",
       "TST F84 (InchidereRate, salvat dupa nota TVA la incasare a lunii)", "SELECT InchidereRate('" + y + "-12-31', 12)",
       "SELECT to_char(sum(l.debit - l.credit) - (SELECT v FROM tva84_inainte), 'FM9999990.00') FROM zcontalinii_i l JOIN "
       "zconta_capinregistrari h ON h.iddocument = l.document WHERE h.procedura = 'InchidereRate' AND h." + december +
       " AND l.cont = '4426'",
       "59.95"},
      {"an advance invoice after the month's advance note, booked",
       "INSERT INTO cap_iesiri (document, ec, \"data documentului\", client, \"denumire client\", depozit, \"valoare neta\", "
       "\"valoare tva\", nrex) VALUES ('TST AV1', 75, '" + y + "-12-10', 'C00003', 'SC CARPAȚI MARKET SA', 1, 300, 63, 1); "
       "INSERT INTO linii_iesiri (document, crt, \"cod produs\", cantitatea, pret, tva) VALUES ('TST AV1', 1, (SELECT "
       "min(\"cod produs\") FROM coduriprodus WHERE \"tip produs\" = 'SERVICII'), 1, 300, 21); "
       "SELECT Vanzari('" + y + "-12-10', '" + y + "-12-10', 0, '" + y + "-12-10')",
       "TST AV1 (InchidereAvansuri, salvat dupa nota veniturilor si cheltuielilor in avans a lunii)",
       "SELECT InchidereAvansuri('" + y + "-12-31', 12)"},
      {"the clients' advances never moved in a month whose receipts leave some",
       forget("AvansuriClienti", false) + advance, "Nota avansurilor incasate de la clienti a lunii Decembrie nu a fost generata (AvansuriClienti)",
       "SELECT IncasariNc('" + y + "-12-29', '" + y + "-12-29', 0, '" + y + "-12-29')" + advances},
      {"a receipt that settles nothing after the month's advances note", advance,
       "TST AVC1 (AvansuriClienti, salvat dupa nota avansurilor incasate de la clienti a lunii)",
       "SELECT IncasariNc('" + y + "-12-29', '" + y + "-12-29', 0, '" + y + "-12-29')" + advances},
      {"a depreciation changed after the month's depreciation note",
       "UPDATE mf_amortizari SET valoarea = valoarea + 1 WHERE cod = '" + QString::fromStdString(asset) + "' AND data >= '" + y +
           "-12-01'",
       asset + " (mf_nc, salvat dupa nota de amortizare a lunii)", "SELECT mf_nc('" + y + "-12-31', 12)"},
      // the month's rows were worked from the value the change moves
      {"a value change of an asset after the month's depreciation note",
       "INSERT INTO mf_tranzactii (cod, tip, document, data, valoare) VALUES ('" + QString::fromStdString(asset) +
           "', 1, 'PV „TST” modernizare', '" + y + "-12-15', 1000)",
       asset + " (mf_nc, salvat dupa nota de amortizare a lunii)", "SELECT mf_nc('" + y + "-12-31', 12)"},
      // the settlement made again takes the 21.00 more to pay, the closing the 100.00 more of result
      {"a note by hand on 4427 after December's settlement of VAT", handNote,
       "(IncTva, nota de regularizare a TVA nu mai inchide la 31/12/" + ys + " contul 4427 (sold -21,00); generati din nou "
       "«Nota Contabila TVA» pentru 01/12/" + ys + " - 31/12/" + ys + ")",
       "", closingMoved, "21.00 100.00"},
      {"a note by hand on a revenue account after the year's closing to 121", handNote,
       "(Inchidere, nota de inchidere a conturilor de venituri si cheltuieli nu mai inchide la 31/12/" + ys +
           " contul 704 (sold -100,00); generati din nou «Nota Contabila Profit-Pierdere» pentru 01/01/" + ys + " - 31/12/" + ys + ")",
       "", closingMoved, "21.00 100.00"},
      // an import of 1,000.00 EUR at 5.00 = 5,000.00 lei, paid on 22 December 1,000.00 EUR at 5.10 = 5,100.00 lei and
      // booked before the payment was allocated to it: the allocation leaves 5,000.00 - 5,100.00 = -100.00, a loss
      // (665 = 401.2 100.00), so 401.2 is cleared of the 5,000.00 the import booked
      {"a payment in EUR allocated to an invoice at another rate after its note", eurPayment + "; " + eurAllocation,
       "TST PLV1 (PlatiNc, nota mai veche decat documentul)", "SELECT PlatiNc('" + y + "-12-22', '" + y + "-12-22', 1, '" + y + "-12-22')",
       "SELECT string_agg(l.cont || ' ' || to_char(l.debit, 'FM9999990.00') || ' ' || to_char(l.credit, 'FM9999990.00'), "
       "' | ' ORDER BY l.cont) FROM (SELECT l.cont, sum(l.debit) AS debit, sum(l.credit) AS credit FROM zcontalinii_i l JOIN "
       "zconta_capinregistrari h ON h.iddocument = l.document WHERE h.procedura = 'PlatiNc' AND h.sursa = 'TST PLV1' "
       "AND l.cont IN ('401.2', '665', '765') GROUP BY l.cont) l",
       "401.2 5100.00 100.00 | 665 100.00 0.00"},
      // an export of 1,000.00 EUR at 4.90 = 4,900.00 lei, collected on 18 December 1,000.00 EUR at 5.00 = 5,000.00 lei,
      // booked with 400.00 EUR of it allocated (400.00 x (5.00 - 4.90) = 40.00 of gain), then the whole: 5,000.00 -
      // 4,900.00 = 100.00 of gain (4111.2 = 765 100.00)
      {"a receipt in EUR whose allocation is raised after its note",
       eurReceipt("TST EXP1", "TST INV1", "OP 18", 400) +
           "; UPDATE incasaridefalcate SET suma = 1000 WHERE nrdocumentincasare = 'TST INV1'",
       "TST INV1 (IncasariNc, nota mai veche decat documentul)",
       "SELECT IncasariNc('" + y + "-12-18', '" + y + "-12-18', 1, '" + y + "-12-18')" + advances,
       "SELECT string_agg(l.cont || ' ' || to_char(l.debit, 'FM9999990.00') || ' ' || to_char(l.credit, 'FM9999990.00'), "
       "' | ' ORDER BY l.cont) FROM (SELECT l.cont, sum(l.debit) AS debit, sum(l.credit) AS credit FROM zcontalinii_i l JOIN "
       "zconta_capinregistrari h ON h.iddocument = l.document WHERE h.procedura = 'IncasariNc' AND h.sursa = 'TST INV1' "
       "AND l.cont IN ('4111.2', '665', '765') GROUP BY l.cont) l",
       "4111.2 100.00 5000.00 | 765 0.00 100.00"},
      // the same export of 1,000.00 EUR at 4.90 collected at 5.00 in full and booked (765 100.00), its rate then
      // corrected to 4.95 = 4,950.00 lei and its day's sales booked anew: the receipt's note still books 100.00;
      // made again, 1,000.00 x (5.00 - 4.95) = 50.00 of gain (4111.2 = 765 50.00)
      {"an export's rate changed after the note of the receipt that settles it",
       eurReceipt("TST EXP2", "TST INV2", "OP 19", 1000) +
           "; UPDATE capdocinte SET \"curs valutar\" = 4.95, \"valoare neta\" = 4950 WHERE document = 'TST EXP2'; "
           "UPDATE \"linii docinte\" SET pret = 4950 WHERE document = 'TST EXP2'; "
           "SELECT Vanzari('" + y + "-12-04', '" + y + "-12-04', 1, '" + y + "-12-04')",
       "TST INV2 (IncasariNc, nota mai veche decat documentul)",
       "SELECT IncasariNc('" + y + "-12-18', '" + y + "-12-18', 1, '" + y + "-12-18')" + advances,
       "SELECT string_agg(l.cont || ' ' || to_char(l.debit, 'FM9999990.00') || ' ' || to_char(l.credit, 'FM9999990.00'), "
       "' | ' ORDER BY l.cont) FROM (SELECT l.cont, sum(l.debit) AS debit, sum(l.credit) AS credit FROM zcontalinii_i l JOIN "
       "zconta_capinregistrari h ON h.iddocument = l.document WHERE h.procedura = 'IncasariNc' AND h.sursa = 'TST INV2' "
       "AND l.cont IN ('4111.2', '665', '765') GROUP BY l.cont) l",
       "4111.2 50.00 5000.00 | 765 0.00 50.00"},
      // the import of November at 5.00 settled in December by the correction at 5.10, its rate then corrected to 4.90:
      // the correction's note still books 100.00; made again, 1,000.00 x (5.10 - 4.90) = 200.00 of loss (665 = 401.2
      // 200.00), so 401.2 keeps the open items' nil: 4,900.00 owed, 5,100.00 - 200.00 cleared
      {"an import's rate changed in its month after the note of the next month's correction that settles it",
       eurCorrection("TST IMP2", "TST COR2") + "; " + importRateChanged("TST IMP2"),
       "TST COR2 (CorectiiNc, nota mai veche decat documentul)",
       "SELECT CorectiiNc('" + y + "-12-10', '" + y + "-12-10', 1, '" + y + "-12-10')", correctionNote("TST COR2"),
       "401.2 5100.00 200.00 | 665 200.00 0.00 | 7581 0.00 5100.00"},
      // the same correction booked with 400.00 EUR of it set against the import (400.00 x (5.10 - 5.00) = 40.00 of
      // loss), then the whole: 100.00 (665 = 401.2 100.00)
      {"a correction in EUR whose allocation is raised after its note",
       eurCorrection("TST IMP4", "TST COR4", 400) + "; UPDATE platidefalcate SET suma = 1000 WHERE nrdocumentplata = 'TST COR4'",
       "TST COR4 (CorectiiNc, nota mai veche decat documentul)",
       "SELECT CorectiiNc('" + y + "-12-10', '" + y + "-12-10', 1, '" + y + "-12-10')", correctionNote("TST COR4"),
       "401.2 5100.00 100.00 | 665 100.00 0.00 | 7581 0.00 5100.00"},
      {"a pay row changed after the month's payroll note",
       "UPDATE sal_sal SET stimulente = stimulente + 100 WHERE cod = '" + QString::fromStdString(employee) + "' AND t = 12",
       "marca " + employee + " (sal_note, salvat dupa nota de salarii a lunii)", "SELECT sal_note('" + y + "-12-31', 12)"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    const qsizetype never = k.sql.indexOf("-- never ran: ");
    const QString unrun = never < 0 ? QString() : k.sql.mid(never + 14).section(u'\n', 0, 0);
    const QString monthsRun = "FROM rularilunare WHERE procedura = '" + unrun + "' AND luna = '" + y + "-12-01'";
    const std::string ran = unrun.isEmpty() ? std::string() : owner.value("SELECT rulata " + monthsRun);
    if (!unrun.isEmpty()) owner.must("DELETE " + monthsRun);
    s.must("BEGIN");
    s.must(k.sql);
    const bool stock = k.named.find("(Descarcare") != std::string::npos;
    for (const auto& [tip, dep] : {std::pair{"glo", 0}, std::pair{"vod", 0}, std::pair{"vos", 1}}) {
      if (!stock && std::string(tip) == "vos") continue;
      s.must("SAVEPOINT v");
      const std::string e = validate(tip, dep);
      // a run's own, or a document's note older than what it books
      const bool note = k.named.find("nota mai veche decat documentul") != std::string::npos ||
                        k.named.find("a unui document sters") != std::string::npos;
      EXPECT_NE(e.find(note ? "au nota mai veche decat ultima lor salvare" : "notele de sfarsit de luna nu sunt la zi"),
                std::string::npos) << tip << ": " << e;
      EXPECT_NE(e.find(k.named), std::string::npos) << tip << ": " << e;
      s.must("ROLLBACK TO SAVEPOINT v");
    }
    if (!stock) EXPECT_EQ(validate("vos", 1), "") << "the depots' stock operations do not close this run's notes";
    s.must((k.again.isEmpty() ? QString() : k.again + "; ") + closingNotes());
    if (!k.check.isEmpty()) EXPECT_EQ(s.value(k.check), k.want);
    EXPECT_EQ(validate("glo"), "");
    s.run("ROLLBACK");
    if (!unrun.isEmpty() && ran != "-")
      owner.must("INSERT INTO rularilunare (procedura, luna, rulata) VALUES ('" + unrun + "', '" + y + "-12-01', '" +
                 QString::fromStdString(ran) + "')");
  }

  // A receipt or a compensation of such an invoice, or an allocation of a payment in EUR whose note was booked before
  // it, or a storno of the invoice once its receipts and the month's VAT note are in, saved while
  // the validation starts: the validation waits for it, then reads it and refuses naming it; nothing is closed.
  Session save, validation;
  const struct {
    QString committed, saved;
    std::string named;
  } races[] = {
      {invoice74 + receipt, QString(receipt).replace("TST INC1", "TST INC2").replace("-12-28", "-12-29"),
       "TST INC2 (InchidereRate, salvat dupa nota TVA la incasare a lunii)"},
      // a compensation of that invoice saved by another writer once the month's VAT note is in
      {"SELECT InchidereRate('" + y + "-12-31', 12)", compensation("TST CMP2"),
       "TST CMP2 (InchidereRate, salvat dupa nota TVA la incasare a lunii)"},
      {eurPayment, eurAllocation, "TST PLV1 (PlatiNc, nota mai veche decat documentul)"},
      // a storno of that invoice saved by another writer once its receipt and the month's VAT note are in
      {"SELECT InchidereRate('" + y + "-12-31', 12)" + advances, storno74,
       "TST S74 (InchidereRate, salvat dupa nota TVA la incasare a lunii)"},
  };
  for (const auto& r : races) {
    SCOPED_TRACE(r.named);
    save.must("BEGIN");
    save.must(r.committed);
    save.must("COMMIT");
    save.must("BEGIN");
    save.must(r.saved);
    validation.must("BEGIN");
    EXPECT_TRUE(validation.startAndWait("SELECT Validari('" + y + "-12-01', '" + y + "-12-31', 0, 'glo', SocietateCurenta())"))
        << "the validation waits for the save";
    save.must("COMMIT");
    const std::string e = validation.finish();
    EXPECT_NE(e.find(r.named), std::string::npos) << e;
    validation.run("ROLLBACK");
  }
  save.must("DELETE FROM zcontalinii_i WHERE document IN (SELECT iddocument FROM zconta_capinregistrari WHERE sursa IN "
            "('TST PLV1', 'TST IMP1')); DELETE FROM zconta_capinregistrari WHERE sursa IN ('TST PLV1', 'TST IMP1'); "
            "DELETE FROM platidefalcate WHERE nrdocumentplata = 'TST PLV1'; DELETE FROM capplati WHERE document = 'TST PLV1'; "
            "DELETE FROM \"linii docinte\" WHERE document = 'TST IMP1'; DELETE FROM capdocinte WHERE document = 'TST IMP1'");
  save.must("DELETE FROM zcontalinii_i WHERE document IN (SELECT iddocument FROM zconta_capinregistrari WHERE sursa IN "
            "('TST INC1', 'TST INC2', 'TST F74', 'TST S74', 'TST CMP2', 'TST CMP2 F')); DELETE FROM zconta_capinregistrari WHERE "
            "sursa IN ('TST INC1', 'TST INC2', 'TST F74', 'TST S74', 'TST CMP2', 'TST CMP2 F'); DELETE FROM incasaridefalcate "
            "WHERE nrdocumentincasat = 'TST F74'; DELETE FROM liniicorectii WHERE document IN ('TST CMP2', 'TST CMP2 F'); DELETE FROM "
            "capincasari WHERE document IN ('TST INC1', 'TST INC2'); DELETE FROM relatedf WHERE doct = 'TST S74'; DELETE FROM "
            "linii_iesiri WHERE document IN ('TST F74', 'TST S74'); DELETE FROM cap_iesiri WHERE document IN ('TST F74', "
            "'TST S74'); SELECT InchidereRate('" + y + "-12-31', 12)" + advances);
  // A settled document's header saved by one writer while another saves a settlement of it and books the note or
  // run that reads both: the settlement waits for the header to commit, so what it books reads the header committed,
  // never the one replaced unstamped. The import's rate corrected to 4.90 while a correction at 5.10 is set against it
  // and booked: 200.00 of loss, not 100.00; the invoice with VAT on collection corrected to 11 % while its receipt of
  // 121.00 is saved and the month's VAT note run: 121.00 x 22.00 / 222.00 = 11.99 due, not 21.00.
  const QString both = eurCorrection("TST IMP3", "TST COR3");
  const int split = both.indexOf("INSERT INTO liniicorectii");
  const QString vat4427 = "SELECT to_char(coalesce(sum(l.credit - l.debit), 0) - (SELECT v FROM tva_rasa), 'FM9999990.00') FROM "
                          "zcontalinii_i l JOIN zconta_capinregistrari h ON h.iddocument = l.document WHERE h.procedura = "
                          "'InchidereRate' AND h." + december + " AND l.cont = '4427'";
  const struct {
    QString committed, header, settlement, check;
    std::string want;
    QString cleanup;
  } held[] = {
      {both.left(split),
       "UPDATE capdocinte SET \"curs valutar\" = 4.9, \"valoare neta\" = 4900 WHERE document = 'TST IMP3'; "
       "UPDATE \"linii docinte\" SET pret = 4900 WHERE document = 'TST IMP3'",
       both.mid(split), correctionNote("TST COR3"), "401.2 5100.00 200.00 | 665 200.00 0.00 | 7581 0.00 5100.00",
       "DELETE FROM zcontalinii_i WHERE document IN (SELECT iddocument FROM zconta_capinregistrari WHERE sursa IN "
       "('TST COR3', 'TST IMP3')); DELETE FROM zconta_capinregistrari WHERE sursa IN ('TST COR3', 'TST IMP3'); "
       "DELETE FROM platidefalcate WHERE nrdocumentplata = 'TST COR3'; DELETE FROM liniicorectii WHERE document = "
       "'TST COR3'; DELETE FROM \"linii docinte\" WHERE document = 'TST IMP3'; DELETE FROM capdocinte WHERE "
       "document = 'TST IMP3'"},
      {invoice74 + "SELECT 1",
       "UPDATE cap_iesiri SET \"valoare tva\" = 22 WHERE document = 'TST F74'; UPDATE linii_iesiri SET tva = 11 "
       "WHERE document = 'TST F74'",
       receipt + "; SELECT InchidereRate('" + y + "-12-31', 12)", vat4427, "11.99",
       "DELETE FROM zcontalinii_i WHERE document IN (SELECT iddocument FROM zconta_capinregistrari WHERE sursa IN "
       "('TST INC1', 'TST F74')); DELETE FROM zconta_capinregistrari WHERE sursa IN ('TST INC1', 'TST F74'); DELETE FROM "
       "incasaridefalcate WHERE nrdocumentincasat = 'TST F74'; DELETE FROM capincasari WHERE document = 'TST INC1'; "
       "DELETE FROM linii_iesiri WHERE document = 'TST F74'; DELETE FROM cap_iesiri WHERE document = 'TST F74'; "
       "SELECT InchidereRate('" + y + "-12-31', 12)" + advances},
  };
  for (const auto& r : held) {
    SCOPED_TRACE(r.want);
    Session header, settlement;
    header.must("BEGIN");
    header.must(r.committed);
    header.must("COMMIT");
    // December's VAT on collection before the race
    settlement.must("CREATE TEMP TABLE tva_rasa AS SELECT coalesce(sum(l.credit - l.debit), 0) AS v FROM zcontalinii_i l "
                    "JOIN zconta_capinregistrari h ON h.iddocument = l.document WHERE h.procedura = 'InchidereRate' AND h." +
                    december + " AND l.cont = '4427'");
    header.must("BEGIN");
    header.must(r.header);
    settlement.must("BEGIN");
    EXPECT_TRUE(settlement.startAndWait(r.settlement)) << "the settlement waits for the header";
    header.must("COMMIT");
    EXPECT_EQ(settlement.finish(), "");
    settlement.must("COMMIT");
    EXPECT_EQ(settlement.value(r.check), r.want);
    settlement.must(r.cleanup);
  }
  EXPECT_EQ(save.value("SELECT od::date < '" + y + "-12-01' FROM admvarnel.societati WHERE id = SocietateCurenta()"), "t");
}

// A validation closes every day from the first open one to its last day, whatever its first day says: December
// validated while July to November are still open (closed to 30 June) checks them too, so a November save after its
// month's run, or a November document without its note, stops it, named, and nothing closes; once the run or the
// note is made the period validates and November's rows are marked with December's. As the program's role, each
// case rolled back.
TEST_F(ClosedPeriods, AValidationOfALaterMonthChecksTheOpenMonthsBeforeIt) {
  Session s;
  const QString y = QString::number(year());
  const std::string ys = y.toStdString();
  const QString sale =
      "INSERT INTO cap_iesiri (document, ec, \"data documentului\", client, \"denumire client\", depozit, \"valoare neta\", "
      "\"valoare tva\") VALUES ('TST „V11”', 9, '" + y + "-11-20', 'C00003', 'SC CARPAȚI MARKET SA', 2, 100, 21); "
      "INSERT INTO linii_iesiri (document, crt, \"cod produs\", cantitatea, pret, tva) VALUES ('TST „V11”', 1, 'ALI00013', 10, 10, 21); "
      "SELECT Vanzari('" + y + "-11-20', '" + y + "-11-20', 0, '" + y + "-11-20')";
  // November's discharge notes carry the demo's validation mark, which the reopening leaves (as for May and July above)
  const QString discharge = "UPDATE zconta_capinregistrari SET validat = 0 WHERE procedura = 'Descarcare' AND perioadadela = '" +
                            y + "-11-01'; SELECT RefaStatisticiDinCoada(); SELECT Descarcare('" + y + "-11-30', 11)";
  // November's settlement of VAT made again after the run, as the sale's VAT is November's (its demo mark taken off)
  const QString novemberVat = "UPDATE zconta_capinregistrari SET validat = 0 WHERE procedura = 'IncTva' AND perioadadela = '" +
                              y + "-11-01'; SELECT IncTva('" + y + "-11-01', '" + y + "-11-30', 1, '" + y + "-11-30')";
  const struct {
    const char* tip;
    int dep;
    QString sql;          // saved in November, after its month-end runs
    std::string named;    // what the refusal names
    QString again;        // the run or the note made
    QString check;        // once validated: November's row marked, or the depot's closing date moved
    std::string want;
  } cases[] = {
      {"glo", 0, sale, "TST „V11” (Descarcare, salvat dupa descarcarea gestiunii a lunii)", discharge,
       "SELECT validat FROM cap_iesiri WHERE document = 'TST „V11”'", "1"},
      {"vos", 2, sale, "TST „V11” (Descarcare, salvat dupa descarcarea gestiunii a lunii)", discharge,
       "SELECT altele::date FROM depozite WHERE depozit = 2", ys + "-12-31"},
      {"vic", 0,
       "INSERT INTO capincasari (document, documenttert, datadoc, ec, tert, banca, valoare, valini, tipvaluta, cursvalutar, "
       "explicatie) VALUES ('TST INC11', 'OP 11', '" + y + "-11-14', 112, 'C00003', '11', 121, 121, 'ROL', 1, 'Încasare')",
       "TST INC11 (IncasariNc", "SELECT IncasariNc('" + y + "-11-14', '" + y + "-11-14', 0, '" + y + "-11-14')",
       "SELECT validat FROM capincasari WHERE document = 'TST INC11'", "1"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.tip);
    s.must("BEGIN");
    s.must(k.sql);
    s.must("SAVEPOINT v");
    const std::string e =
        s.run(QStringLiteral("SELECT Validari('%1-12-01', '%1-12-31', %2, '%3', SocietateCurenta())").arg(y).arg(k.dep).arg(k.tip));
    EXPECT_EQ(e.rfind("Perioada 01/07/" + ys + " - 31/12/" + ys + " nu se poate valida", 0), 0u) << e;
    EXPECT_NE(e.find(k.named), std::string::npos) << e;
    s.must("ROLLBACK TO SAVEPOINT v");
    s.must(k.again + "; " + novemberVat + "; " + closingNotes());
    EXPECT_EQ(s.run(QStringLiteral("SELECT Validari('%1-12-01', '%1-12-31', %2, '%3', SocietateCurenta())").arg(y).arg(k.dep).arg(k.tip)), "");
    EXPECT_EQ(s.value(k.check), k.want);
    s.run("ROLLBACK");
  }
}

// The month's runs, made twice in one session as the closing-notes window and the VAT return make them, send the
// client no NOTICE (a temporary table made again or dropped when missing is the runs' own business).
TEST_F(ClosedPeriods, TheMonthEndRunsSendTheClientNoNotice) {
  Session s;
  std::vector<std::string> notices;
  PQsetNoticeReceiver(
      s.raw(), [](void* to, const PGresult* r) { static_cast<std::vector<std::string>*>(to)->push_back(PQresultErrorMessage(r)); },
      &notices);
  const QString y = QString::number(year());
  const QString d0 = "'" + y + "-12-01'", d1 = "'" + y + "-12-31'";
  s.must("BEGIN");
  for (int pass = 0; pass < 2; ++pass) {
    for (const char* t : {"Vanzari", "Cumparari", "IncasariNc", "PlatiNc", "CorectiiNc"})
      s.must(QStringLiteral("SELECT %1(%2, %3, 1, %3)").arg(t, d0, d1));
    for (const char* t : {"Descarcare", "InchidereAvansuri", "InchidereRate", "AvansuriClienti", "mf_nc", "sal_note"})
      s.must(QStringLiteral("SELECT %1(%2, 12)").arg(t, d1));
    s.must("SELECT IncTva(" + d0 + ", " + d1 + ", 1, " + d1 + "); SELECT count(*) FROM DecontTVARanduri(" + y + ", 12); "
           "SELECT RefaStructuraFiselor(NULL, false)");
  }
  s.run("ROLLBACK");
  EXPECT_TRUE(notices.empty()) << notices.front();
}

// Two runs of December's clients' advances at once, as two closing-notes windows make them, as the program's role:
// the second waits for the first (the company's lock of note runs), then books the month anew from what the first
// committed: one note per client, account and currency, never two.
TEST_F(ClosedPeriods, TwoRunsOfTheClientsAdvancesAtOnceBookTheMonthOnce) {
  Session first, second;
  const QString y = QString::number(year());
  const QString run = "SELECT AvansuriClienti('" + y + "-12-31', 12)";
  const QString perClient = "SELECT count(*) || ' ' || count(DISTINCT (explicatiedoc, tipvaluta)) FROM zconta_capinregistrari "
                            "WHERE procedura = 'AvansuriClienti' AND perioadadela = '" + y + "-12-01'";
  // the first saves a receipt of 100.00 that settles nothing before it runs: the second books it too
  const QString receipt =
      "INSERT INTO capincasari (document, documenttert, datadoc, ec, tert, banca, valoare, valini, tipvaluta, cursvalutar, "
      "explicatie) VALUES ('TST AVC2', 'OP 10', '" + y + "-12-30', 112, 'C00003', '11', 100, 100, 'ROL', 1, 'Avans')";
  first.must("BEGIN");
  first.must(receipt);
  first.must(run);
  const std::string owed = first.value("SELECT count(*) FROM AvansuriClientiLa('" + y + "-12-31') WHERE lei <> 0");
  ASSERT_NE(owed, "0");
  EXPECT_TRUE(second.startAndWait("BEGIN; " + run)) << "the second run waits for the first";
  first.must("COMMIT");
  EXPECT_EQ(second.finish(), "");
  EXPECT_EQ(second.value(perClient), owed + " " + owed);
  EXPECT_EQ(second.value("SELECT sum(l.credit)::numeric(18, 2) FROM zcontalinii_i l JOIN zconta_capinregistrari h ON h.iddocument = l.document "
                         "WHERE h.procedura = 'AvansuriClienti' AND h.perioadadela = '" + y + "-12-01' AND l.cont = '419' "
                         "AND h.explicatiedoc LIKE '% C00003 %'"),
            second.value("SELECT sum(lei)::numeric(18, 2) FROM AvansuriClientiLa('" + y + "-12-31') WHERE tert = 'C00003'"));
  second.must("COMMIT");
  EXPECT_EQ(first.value(perClient), owed + " " + owed);
  first.must("DELETE FROM capincasari WHERE document = 'TST AVC2'; " + run);
}

// A compensation clears a client's balance and a supplier's through 473, typed as two corrections: the client's
// and the supplier's, of one amount and one day, 473 on opposite sides (201, 473 = 4111, with 202, 401 = 473; or
// 200 with 203, the other way). A period whose compensations do not pair would close with 473 holding a balance:
// every code that closes the corrections refuses it, naming what is left over; a correction of another type does
// not count. Then the interleaving: a lone side saved while the validation waits is what the validation reads.
TEST_F(ClosedPeriods, ACompensationWithoutItsOtherSideStopsTheValidation) {
  Session s;
  const QString y = QString::number(year());
  auto validate = [&](const char* tip) {
    return s.run(QStringLiteral("SELECT Validari('%1-12-01', '%1-12-31', 0, '%2', SocietateCurenta())").arg(y, tip));
  };
  // correction: number, day of December, partner, amount, kind, type ('C' a compensation, 'D' a later discount)
  struct Side {
    const char* doc;
    int day;
    const char* partner;
    const char* amount;
    int ec;
    char type;
  };
  const auto add = [&](const Side& k) {
    return QStringLiteral("INSERT INTO liniicorectii (document, data, \"cod tert\", valoare, ec, tipcorectie) VALUES ('%1', "
                          "'%2-12-%3', '%4', %5, %6, (SELECT idtipcorectie FROM tipcorectie WHERE descriere = '%7')); "
                          "SELECT CorectiiNc('%2-12-%3', '%2-12-%3', 0, '%2-12-%3');")
        .arg(k.doc, y).arg(k.day, 2, 10, QChar('0')).arg(k.partner, k.amount).arg(k.ec)
        .arg(k.type == 'C' ? "Compensare" : "Discount ulterior");
  };
  const struct {
    const char* what;
    std::vector<Side> sides;
    const char* named;  // "" : validates
  } cases[] = {
      {"a client's side alone", {{"TST K1", 21, "C00003", "101.14", 201, 'C'}}, "1 compensare(i)"},
      {"the client's and the supplier's, one amount and day", {{"TST K1", 21, "C00003", "101.14", 201, 'C'},
                                                                 {"TST K2", 21, "F00004", "101.14", 202, 'C'}}, ""},
      {"one ban apart", {{"TST K1", 21, "C00003", "101.14", 201, 'C'}, {"TST K2", 21, "F00004", "101.15", 202, 'C'}},
       "2 compensare(i)"},
      {"a day apart", {{"TST K1", 21, "C00003", "101.14", 201, 'C'}, {"TST K2", 22, "F00004", "101.14", 202, 'C'}},
       "2 compensare(i)"},
      {"two clients' sides against one supplier's: the later number is left over",
       {{"TST K1", 21, "C00003", "53.14", 201, 'C'}, {"TST K2", 21, "C00001", "53.14", 201, 'C'},
        {"TST K3", 21, "F00004", "53.14", 202, 'C'}},
       "TST K2 (21/12/"},
      {"undone the other way, 4111 = 473 with 473 = 401", {{"TST K1", 23, "C00003", "306.08", 200, 'C'},
                                                            {"TST K2", 23, "F00004", "306.08", 203, 'C'}}, ""},
      {"both on one side of 473", {{"TST K1", 23, "C00003", "306.08", 201, 'C'}, {"TST K2", 23, "F00004", "306.08", 203, 'C'}},
       "2 compensare(i)"},
      {"a later discount is no compensation", {{"TST K1", 21, "C00003", "101.14", 201, 'D'}}, ""},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    s.must("BEGIN");
    for (const Side& side : k.sides) s.must(add(side));
    s.must(closingNotes());
    for (const char* tip : {"vot", "vod", "glo"}) {
      s.must("SAVEPOINT v");
      const std::string e = validate(tip);
      if (*k.named)
        EXPECT_TRUE(e.find("compensare(i) nu au cealalta parte") != std::string::npos && e.find(k.named) != std::string::npos)
            << tip << ": " << e;
      else
        EXPECT_EQ(e, "") << tip;
      s.must("ROLLBACK TO SAVEPOINT v");
    }
    s.run("ROLLBACK");
  }
  // the message in full, for one side alone; the corrections are closed to 30 June, so the period that closes, and
  // that the message names, starts on 1 July
  s.must("BEGIN");
  s.must(add({"TST K1", 21, "C00003", "101.14", 201, 'C'}));
  EXPECT_EQ(validate("vot"), "Perioada 01/07/" + y.toStdString() + " - 31/12/" + y.toStdString() +
                                 " nu se poate valida: 1 compensare(i) nu au cealalta parte (o corectie a unui client si una a "
                                 "unui furnizor, de aceeasi valoare, din aceeasi zi), iar contul 473 ramane cu sold: TST K1 "
                                 "(21/12/" + y.toStdString() + ", C00003, 101,14 lei). Introduceti corectia pereche sau stergeti "
                                 "compensarea.");
  s.run("ROLLBACK");

  // A lone side saved first: the validation waits for it, then reads it and refuses; nothing is closed.
  Session save, validation;
  save.must("BEGIN");
  save.must(add({"TST K9", 22, "C00003", "89.17", 201, 'C'}));
  validation.must("BEGIN");
  EXPECT_TRUE(validation.startAndWait("SELECT Validari('" + y + "-12-01', '" + y + "-12-31', 0, 'vot', SocietateCurenta())"))
      << "the validation waits for the save";
  save.must("COMMIT");
  EXPECT_NE(validation.finish().find("TST K9 (22/12/" + y.toStdString()), std::string::npos);
  validation.run("ROLLBACK");
  save.must("DELETE FROM zcontalinii_i WHERE document IN (SELECT iddocument FROM zconta_capinregistrari WHERE "
            "procedura = 'CorectiiNc' AND sursa = 'TST K9'); DELETE FROM zconta_capinregistrari WHERE procedura = 'CorectiiNc' "
            "AND sursa = 'TST K9'; DELETE FROM liniicorectii WHERE document = 'TST K9'");
  EXPECT_EQ(save.value("SELECT corectii::date < '" + y + "-12-01' FROM admvarnel.societati WHERE id = SocietateCurenta()"), "t");
}

// Validari: each code marks the rows of the period of what it closes (only there, only in its depot) and
// moves its date forward to the period's end, never back; an unknown code or depot is refused.
TEST_F(ClosedPeriods, EachCodeMarksItsPeriodAndMovesItsDateForwardOnly) {
  Session s;
  const QString y = QString::number(year());
  struct Case {
    const char* tip;
    int dep;                 // 0: the company
    const char* marked;      // rows of the period (September) that must be marked after the run
    const char* date;        // the date column moved
  };
  const Case cases[] = {
      {"vdf", 1, "SELECT count(*) FILTER (WHERE validat = 0) FROM capdocint WHERE depozit = 1 AND \"data documentului\" >= '@-09-01' AND \"data documentului\" < '@-10-01'", "SELECT furnizori::date FROM depozite WHERE depozit = 1"},
      {"vac", 2, "SELECT count(*) FILTER (WHERE validat = 0) FROM \"cap intrari\" WHERE depozit = 2 AND \"data intrare gestiune\" >= '@-09-01' AND \"data intrare gestiune\" < '@-10-01'", "SELECT furnizori::date FROM depozite WHERE depozit = 2"},
      {"vdc", 1, "SELECT count(*) FILTER (WHERE validat = 0) FROM cap_iesiri WHERE depozit = 1 AND \"data documentului\" >= '@-09-01' AND \"data documentului\" < '@-10-01'", "SELECT clienti::date FROM depozite WHERE depozit = 1"},
      {"vos", 1, "SELECT count(*) FILTER (WHERE validat = 0) FROM captransf WHERE (depozit = 1 OR catredepozit = 1) AND data >= '@-09-01' AND data < '@-10-01'", "SELECT altele::date FROM depozite WHERE depozit = 1"},
      {"vif", 0, "SELECT count(*) FILTER (WHERE validat = 0) FROM capplati WHERE datadoc >= '@-09-01' AND datadoc < '@-10-01'", "SELECT plati::date FROM admvarnel.societati WHERE id = SocietateCurenta()"},
      {"vic", 0, "SELECT count(*) FILTER (WHERE validat = 0) FROM capincasari WHERE datadoc >= '@-09-01' AND datadoc < '@-10-01'", "SELECT incasari::date FROM admvarnel.societati WHERE id = SocietateCurenta()"},
      {"vot", 0, "SELECT count(*) FILTER (WHERE validat = 0) FROM liniicorectii WHERE data >= '@-09-01' AND data < '@-10-01'", "SELECT corectii::date FROM admvarnel.societati WHERE id = SocietateCurenta()"},
      {"vcv", 0, "SELECT count(*) FILTER (WHERE validat = 0) FROM \"curs valutar\" WHERE data >= '@-09-01' AND data < '@-10-01'", "SELECT curs::date FROM admvarnel.societati WHERE id = SocietateCurenta()"},
      {"vrc", 0, "SELECT count(*) FILTER (WHERE validat = 0) FROM capapi WHERE ec < 110 AND datadoc >= '@-09-01' AND datadoc < '@-10-01'", "SELECT ap::date FROM admvarnel.societati WHERE id = SocietateCurenta()"},
      {"vjb", 0, "SELECT count(*) FILTER (WHERE validat = 0) FROM capapi WHERE ec >= 110 AND datadoc >= '@-09-01' AND datadoc < '@-10-01'", "SELECT ai::date FROM admvarnel.societati WHERE id = SocietateCurenta()"},
      {"vjv", 0, "SELECT count(*) FILTER (WHERE validat = 0) FROM zconta_capinregistrari WHERE jurnal = 'JV' AND datadocument >= '@-09-01' AND datadocument < '@-10-01'", "SELECT jv::date FROM admvarnel.societati WHERE id = SocietateCurenta()"},
      {"vjc", 0, "SELECT count(*) FILTER (WHERE validat = 0) FROM zconta_capinregistrari WHERE jurnal = 'JC' AND datadocument >= '@-09-01' AND datadocument < '@-10-01'", "SELECT jc::date FROM admvarnel.societati WHERE id = SocietateCurenta()"},
      {"vod", 0, "SELECT count(*) FILTER (WHERE validat = 0) FROM zconta_capinregistrari WHERE datadocument >= '@-09-01' AND datadocument < '@-10-01'", "SELECT od::date FROM admvarnel.societati WHERE id = SocietateCurenta()"},
      {"vsa", 0, "SELECT 0", "SELECT sal::date FROM admvarnel.societati WHERE id = SocietateCurenta()"},
  };
  const auto sub = [&](const char* sql) { return QString::fromLatin1(sql).replace("@", y); };
  testing_db::reopenValidatedPeriods(*testing_db::applicationConnection(schema()));
  for (const Case& k : cases) {
    SCOPED_TRACE(k.tip);
    s.must("BEGIN");
    s.must("UPDATE capdocint SET validat = 0; UPDATE \"cap intrari\" SET validat = 0; UPDATE cap_iesiri SET validat = 0; "
           "UPDATE captransf SET validat = 0; UPDATE capplati SET validat = 0; UPDATE capincasari SET validat = 0; "
           "UPDATE liniicorectii SET validat = 0; UPDATE \"curs valutar\" SET validat = 0; UPDATE capapi SET validat = 0; "
           "UPDATE zconta_capinregistrari SET validat = 0");
    const std::string before = s.value(sub(k.marked));
    s.must(QStringLiteral("SELECT Validari('%1-09-01', '%1-09-30 00:00', %2, '%3', SocietateCurenta())").arg(y).arg(k.dep).arg(k.tip));
    EXPECT_EQ(s.value(sub(k.marked)), "0") << "left unmarked of " << before;
    EXPECT_EQ(s.value(sub(k.date)), (y + "-09-30").toStdString());
    // Nothing outside the period, nor of another code, was marked.
    EXPECT_EQ(s.value("SELECT count(*) FROM capplati WHERE validat = 1 AND datadoc >= '" + y + "-10-01'"), "0");
    if (std::string(k.tip) != "vif") {
      EXPECT_EQ(s.value("SELECT count(*) FROM capplati WHERE validat = 1"), "0");
    }
    // An earlier period moves no date back.
    s.must(QStringLiteral("SELECT Validari('%1-01-01', '%1-03-31', %2, '%3', SocietateCurenta())").arg(y).arg(k.dep).arg(k.tip));
    EXPECT_EQ(s.value(sub(k.date)), (y + "-09-30").toStdString());
    s.run("ROLLBACK");
  }
  // Another depot's documents of the period stay unmarked, and its date unset.
  s.must("BEGIN");
  s.must(QStringLiteral("UPDATE depozite SET furnizori = NULL, clienti = NULL, altele = NULL; UPDATE cap_iesiri SET validat = 0 "
                        "WHERE \"data documentului\" > '%1'; SELECT Validari('%2-09-01', '%2-09-30', 1, 'vdc', SocietateCurenta())")
             .arg(closed().toString(Qt::ISODate), y));
  EXPECT_EQ(s.value("SELECT count(*) FROM cap_iesiri WHERE depozit <> 1 AND validat = 1 AND \"data documentului\" > '" + y + "-07-01'"), "0");
  EXPECT_EQ(s.value("SELECT count(*) FROM depozite WHERE depozit <> 1 AND clienti IS NOT NULL"), "0");
  s.run("ROLLBACK");

  // A period from 31 December of the year before to 31 December, all at once.
  s.must("BEGIN");
  s.must(QStringLiteral("SELECT Validari('%1-12-31', '%2-12-31', 0, 'glo', SocietateCurenta())").arg(year() - 1).arg(y));
  EXPECT_EQ(s.value("SELECT count(*) FROM depozite WHERE (furnizori, clienti, altele) IS DISTINCT FROM ('" + y + "-12-31'::timestamp, '" + y +
                    "-12-31'::timestamp, '" + y + "-12-31'::timestamp)"), "0");
  EXPECT_EQ(s.value("SELECT concat_ws(' ', curs::date, incasari::date, plati::date, corectii::date, jv::date, jc::date, ai::date, "
                    "ap::date, od::date, sal::date) FROM admvarnel.societati WHERE id = SocietateCurenta()"),
            QString("@ @ @ @ @ @ @ @ @ @").replace("@", y + "-12-31").toStdString());
  EXPECT_EQ(s.value("SELECT count(*) FROM cap_iesiri WHERE validat = 0"), "0");
  s.run("ROLLBACK");

  // Refused: what no code names, a depot that does not exist, a period backwards, another company.
  const QString refused[] = {
      "SELECT Validari('" + y + "-09-01', '" + y + "-09-30', 0, 'xyz', SocietateCurenta())",
      "SELECT Validari('" + y + "-09-01', '" + y + "-09-30', 0, 'VDF''; --', SocietateCurenta())",
      "SELECT Validari('" + y + "-09-01', '" + y + "-09-30', 99, 'vdf', SocietateCurenta())",
      "SELECT Validari('" + y + "-09-30', '" + y + "-09-01', 0, 'vif', SocietateCurenta())",
      "SELECT Validari('" + y + "-09-01', '" + y + "-09-30', 0, 'vif', SocietateCurenta() + 1000)",
  };
  for (const QString& q : refused) EXPECT_NE(s.tryRolledBack(q), "") << q.toStdString();
  EXPECT_EQ(s.tryRolledBack("SELECT Validari('" + y + "-09-01', '" + y + "-09-30', 0, 'xyz', SocietateCurenta())"),
            "Codul de validare \"xyz\" nu este cunoscut.");
  close(s, closed());
}

}  // namespace

// A validation whose session is ended before it commits leaves the marks and the dates as they were.
TEST_F(ClosedPeriods, AValidationKilledBeforeItsEndLeavesNothing) {
  Session s, victim;
  const QString y = QString::number(year());
  const std::string before = s.value("SELECT concat(count(*) FILTER (WHERE validat = 1), ' ', (SELECT plati::date FROM "
                                     "admvarnel.societati WHERE id = SocietateCurenta())) FROM capplati");
  const std::string pid = victim.value("SELECT pg_backend_pid()");
  victim.must("BEGIN");
  victim.must("SELECT Validari('" + y + "-01-01', '" + y + "-12-31', 0, 'glo', SocietateCurenta())");
  s.must("SELECT pg_terminate_backend(" + QString::fromStdString(pid) + ")");
  EXPECT_NE(victim.run("COMMIT"), "");
  EXPECT_EQ(s.value("SELECT concat(count(*) FILTER (WHERE validat = 1), ' ', (SELECT plati::date FROM "
                    "admvarnel.societati WHERE id = SocietateCurenta())) FROM capplati"),
            before);
  EXPECT_EQ(s.value("SELECT count(*) FROM depozite WHERE altele > '" + closed().toString(Qt::ISODate) + "'"), "0");
}

// The program's role owns nothing: it reads and writes rows and runs functions, and every way around the guard
// that ownership gave is refused (insufficient_privilege), the tables' owner being a role that cannot log in.
TEST_F(ClosedPeriods, TheProgramsRoleCannotSwitchOffReplaceOrRemoveTheGuard) {
  Session app;
  const char* const refused[] = {
      "ALTER TABLE capapi DISABLE TRIGGER USER",
      "ALTER TABLE capapi DISABLE TRIGGER validare_upd",
      "DROP TRIGGER validare_upd ON capapi",
      "CREATE OR REPLACE FUNCTION GardaValidare() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RETURN NULL; END $$",
      "DROP FUNCTION GardaValidare() CASCADE",
      "ALTER FUNCTION GardaValidare() RENAME TO garda_veche",
      "CREATE OR REPLACE FUNCTION admvarnel.GardaDateValidare() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RETURN NEW; END $$",
      "ALTER TABLE admvarnel.societati DISABLE TRIGGER date_validare",
      "TRUNCATE yc3",
      "TRUNCATE capapi CASCADE",
      "DROP TABLE capapi CASCADE",
      "DROP SCHEMA demo_2026 CASCADE",
      "ALTER TABLE capapi OWNER TO catastif_app",
      "CREATE TABLE capapi_copie (x int)",
      "CREATE FUNCTION public.SocietateCurenta() RETURNS int LANGUAGE sql AS 'SELECT 1'",
      "INSERT INTO admvarnel.redeschideri (baza, coloana, motiv, utilizator, moment) VALUES ('x', 'ap', 'x', 'x', now())",
      "DELETE FROM admvarnel.redeschideri",
  };
  for (const char* sql : refused)
    EXPECT_EQ(app.stateRolledBack(QString::fromLatin1(sql).replace("demo_2026", schema())), "42501") << sql;
  EXPECT_EQ(app.value("SELECT count(*) FROM pg_class WHERE relowner = current_user::regrole"), "0");
  EXPECT_EQ(app.value("SELECT string_agg(DISTINCT r.rolname || ' ' || r.rolcanlogin, ', ') FROM pg_class c "
                      "JOIN pg_roles r ON r.oid = c.relowner WHERE c.relnamespace IN ('admvarnel'::regnamespace, '" +
                      schema() + "'::regnamespace)"),
            "catastif_owner false");
  // What it uses stays open to it: temporary tables, its rows, the log it may read.
  EXPECT_EQ(app.tryRolledBack("CREATE TEMP TABLE lucru (x int); INSERT INTO lucru VALUES (1); SELECT count(*) FROM "
                              "admvarnel.redeschideri; UPDATE capapi SET explicatie = explicatie WHERE datadoc > '" +
                              closed().toString(Qt::ISODate) + "'"),
            "");
}

// Tables of the program's role named like those the guard and the saves read: empty temporary copies of every
// guarded table, of the depots, the year, the company's Id and the derived tables.
QString shadows() {
  QString sql;
  QStringList names = {"depozite", "an", "idsocietate", "statisticaproduse", "\"statistica terti\"", "ycrperechi"};
  for (const Closed& t : kTables) names << QString::fromLatin1(t.table);
  for (const QString& n : names) sql += QStringLiteral("CREATE TEMP TABLE %1 (LIKE %2.%1) ON COMMIT DROP; ").arg(n, schema());
  return sql;
}

// Neither a table of its own nor the company's name gets the program's role round the guard: with a temporary
// copy of every table the guard reads, and with the company renamed, a row of a closed day of each guarded table
// is still refused with the guard's message. A company that has closed a period keeps its name.
TEST_F(ClosedPeriods, NeitherATemporaryTableNorARenamedCompanyOpensAClosedPeriod) {
  Session app;
  // The rename itself is refused to every role, whatever closed the period: a date of the company or of a depot.
  const std::string y = std::to_string(year());
  EXPECT_EQ(app.tryRolledBack("UPDATE admvarnel.societati SET societate = 'Demo_x' WHERE id = SocietateCurenta()"),
            "Societatea Demo are perioade validate (Curs pana la 30/06/" + y + ") si nu poate fi redenumita.");
  Session admin(testing_db::connectionString());
  EXPECT_EQ(admin.tryRolledBack("ALTER TABLE admvarnel.societati DISABLE TRIGGER date_validare; UPDATE admvarnel.societati SET "
                                "curs = NULL, incasari = NULL, plati = NULL, corectii = NULL, jv = NULL, jc = NULL, ai = NULL, ap = NULL, "
                                "od = NULL, sal = NULL WHERE id = SocietateCurenta(); ALTER TABLE admvarnel.societati ENABLE TRIGGER "
                                "date_validare; UPDATE admvarnel.societati SET societate = 'Demo_x' WHERE id = SocietateCurenta()"),
            "Societatea Demo are perioade validate (depozitul " + app.value("SELECT min(depozit) FROM depozite") + " in " +
                schema().toStdString() + ") si nu poate fi redenumita.");
  EXPECT_EQ(admin.tryRolledBack("UPDATE admvarnel.societati SET denumires = 'SC DEMO COMERȚ ȘI DISTRIBUȚIE SRL', societate = 'DEMO' "
                                "WHERE id = SocietateCurenta()"),
            "")
      << "the same name in other letters, and the other columns, stay free";
  // Nor is the key the guard finds the dates by: a company given another Id, or a depot another number, would
  // carry no closing date, and a closed row of the company or of the depot would be open.
  const std::string depot = app.value("SELECT min(depozit) FROM depozite WHERE furnizori IS NOT NULL");
  const struct {
    const char* moveKey;
    std::string refusal;
  } keys[] = {
      {"UPDATE admvarnel.societati SET id = id + 1000 WHERE id = SocietateCurenta()",
       "Societatea Demo are perioade validate (Curs pana la 30/06/" + y + ") si nu isi poate schimba Id-ul."},
      {"UPDATE depozite SET depozit = depozit + 1000 WHERE depozit = (SELECT min(depozit) FROM depozite WHERE furnizori IS NOT NULL)",
       "Depozitul " + depot + " are perioade validate (Furnizori pana la "},
  };
  for (const auto& k : keys)
    EXPECT_EQ(app.tryRolledBack(QString::fromLatin1(k.moveKey)).substr(0, k.refusal.size()), k.refusal) << k.moveKey;

  const std::string guard = "Data documentului introdus nu poate fi mai mica decit data ultimei validari ";
  const QString closedDay = closed().toString(Qt::ISODate);
  for (const Closed& t : kTables) {
    // The row is found before the copies stand in for the tables its day is read from.
    const QString row = QStringLiteral("(SELECT r.ctid FROM %1 r WHERE %2 <= '%3' ORDER BY %2 DESC LIMIT 1)").arg(t.table, t.day, closedDay);
    const QString ctid = QString::fromStdString(app.value("SELECT " + row));
    ASSERT_NE(ctid, "-") << t.table;
    const QString remove = QStringLiteral("DELETE FROM %1.%2 WHERE ctid = '%3'").arg(schema(), t.table, ctid);
    // The owner's rename, made as the superuser with the trigger off, then the program's role at work.
    const QString renamed = QStringLiteral("ALTER TABLE admvarnel.societati DISABLE TRIGGER date_validare; "
                                           "UPDATE admvarnel.societati SET societate = 'Demo_x' WHERE societate = 'Demo'; "
                                           "SET LOCAL ROLE catastif_app; ");
    // a table of the owner's runs: no row of it at all
    const std::string refused = t.owners ? "permission denied for table " + std::string(t.table) : guard;
    EXPECT_EQ(app.tryRolledBack(shadows() + remove).substr(0, refused.size()), refused) << t.table << " with temporary tables";
    EXPECT_EQ(admin.tryRolledBack(renamed + remove).substr(0, refused.size()), refused) << t.table << " with the company renamed";
  }
}

// A stock document is closed by its company's date whatever its depot says, and names only a depot that exists (or
// none): a copy of a closed day's header of each stock table, written as the program's role with no depot (where
// the column allows it), with a number of no depot, in a depot added after the validation, or in a depot whose own
// date was moved back alone, is refused. A depot added starts with the company's dates and takes open days.
TEST_F(ClosedPeriods, AStockDocumentOfAClosedDayIsClosedWhateverItsDepotSays) {
  Session app;
  const QString d = closed().toString(Qt::ISODate);
  struct Stock {
    const char* table;
    const char* day;
    const char* key;
    const char* depot;
    const char* secondDepot;  // a transfer's receiving depot
    bool nullable;
  } const stock[] = {
      {"cap_iesiri", "\"data documentului\"", "jsonb_build_object('document', 'T' || r.document)", "depozit", nullptr, true},
      {"capdocint", "\"data documentului\"", "jsonb_build_object('document', 'T' || r.document)", "depozit", nullptr, true},
      {"capdocinte", "\"data documentului\"", "jsonb_build_object('document', 'T' || r.document)", "depozit", nullptr, true},
      {"\"cap intrari\"", "\"data intrare gestiune\"", "jsonb_build_object('iddocument', r.iddocument + 100000)", "depozit", nullptr, false},
      {"captransf", "data", "jsonb_build_object('idtransfer', 'T' || r.idtransfer)", "depozit", "catredepozit", false},
      {"capbonconsum", "data", "jsonb_build_object('idbonconsum', 'T' || r.idbonconsum)", "depozit", nullptr, false},
      {"capinventar", "\"data inventar\"", "jsonb_build_object('idinventar', r.idinventar + 100000)", "depozit", nullptr, false},
      {"pnp", "data", "jsonb_build_object('id', r.id + 100000)", "dep", nullptr, true},
  };
  const std::string guard = "Data documentului introdus nu poate fi mai mica decit data ultimei validari ";
  const QString added = "INSERT INTO depozite (depozit, \"denumire depozit\") VALUES (77, 'Depozit adăugat după validare'); ";
  for (const Stock& t : stock) {
    SCOPED_TRACE(t.table);
    // A copy of the row of a closed (or an open) day with its depot (both, for a transfer) set to `depot`.
    const auto copy = [&](const QString& depot, bool open = false) {
      QString with = QStringLiteral("jsonb_build_object('%1', %2)").arg(t.depot, depot);
      if (t.secondDepot) with += QStringLiteral(" || jsonb_build_object('%1', %2)").arg(t.secondDepot, depot);
      return QStringLiteral("INSERT INTO %1 SELECT (jsonb_populate_record(NULL::%1, to_jsonb(r) || %2 || %3)).* FROM %1 r "
                            "WHERE ctid = (SELECT ctid FROM %1 WHERE %4 %5 '%6' ORDER BY %4 %7 LIMIT 1)")
          .arg(t.table, t.key, with, t.day, open ? ">" : "<=", d, open ? "" : "DESC");
    };
    const struct {
      const char* what;
      QString sql;
      std::string refusal;  // its start
      bool applies;
    } cases[] = {
        {"no depot", copy("NULL"), guard, t.nullable},
        {"a number of no depot", copy("999"), "Depozitul 999 al documentului ", true},
        {"a depot added after the validation", added + copy("77"), guard, true},
        {"its depot's date moved back alone",
         QStringLiteral("SELECT RedeschidePerioada(c, (SELECT %1 FROM %2 WHERE %3 <= '%4' ORDER BY %3 DESC LIMIT 1), NULL, "
                        "'Doar depozitul') FROM unnest(ARRAY['vac', 'vdc', 'vos']) AS c; ").arg(t.depot, t.table, t.day, d) + copy(t.depot),
         guard, true},
    };
    for (const auto& k : cases)
      if (k.applies) {
        EXPECT_EQ(app.tryRolledBack(k.sql).substr(0, k.refusal.size()), k.refusal) << k.what;
      }
    EXPECT_EQ(app.tryRolledBack(added + copy("77", true)), "") << "an open day in the depot added";
  }
  // The depot's number itself: a document added or moved into a number of no depot, whatever its day.
  const QString open = QStringLiteral("(SELECT min(document) FROM cap_iesiri WHERE \"data documentului\" > '%1')").arg(d);
  EXPECT_EQ(app.tryRolledBack("UPDATE cap_iesiri SET depozit = 999 WHERE document = " + open),
            "Depozitul 999 al documentului " + app.value("SELECT " + open) + " nu exista: alegeti un depozit din lista Depozite.");
  EXPECT_EQ(app.tryRolledBack("UPDATE cap_iesiri SET depozit = NULL WHERE document = " + open), "") << "a document of no depot";
  app.must("BEGIN");
  app.must(added);
  EXPECT_EQ(app.value("SELECT concat_ws(' ', furnizori::date, clienti::date, altele::date) FROM depozite WHERE depozit = 77"),
            (d + " " + d + " " + d).toStdString())
      << "a depot added starts with the company's dates";
  app.run("ROLLBACK");
}

// A save beside temporary tables named like the ones it derives keeps the schema's own: the stock statistics, the
// VAT shares of the lines and the centre pairs equal what they are made again from (an open month).
TEST_F(ClosedPeriods, ASaveBesideTemporaryTablesNamedLikeWhatItDerivesKeepsTheSchemasOwn) {
  Session app;
  const QString s = schema();
  const std::string line = app.value(QStringLiteral(
      "SELECT l.document || '|' || l.crt || '|' || l.\"cod produs\" FROM %1.linii_iesiri l JOIN %1.cap_iesiri h ON h.document = l.document "
      "WHERE h.\"data documentului\" > '%2' AND l.tva > 0 AND l.cantitatea > 1 ORDER BY h.\"data documentului\" DESC, l.document, l.crt LIMIT 1")
                                         .arg(s, closed().toString(Qt::ISODate)));
  const std::string split = app.value(QStringLiteral(
      "SELECT x.document FROM %1.ycr x WHERE x.document IN (SELECT document FROM %1.ycrperechi) ORDER BY x.document DESC LIMIT 1").arg(s));
  ASSERT_NE(line, "-");
  ASSERT_NE(split, "-");
  const QStringList l = QString::fromStdString(line).split(u'|');
  const QString doc = l[0], crt = l[1], product = l[2], pairs = QString::fromStdString(split);
  const QString stats = QStringLiteral("SELECT md5(string_agg(to_jsonb(t)::text, '|' ORDER BY to_jsonb(t)::text)) FROM %1.statisticaproduse t "
                                       "WHERE t.\"cod produs\" = '%2'").arg(s, product);
  app.must("BEGIN");
  app.must(shadows().replace("ON COMMIT DROP", ""));
  app.must("SET CONSTRAINTS ALL IMMEDIATE");  // the statistics made at the end of each statement, not at the commit
  const std::string before = app.value(stats);
  app.must(QStringLiteral("UPDATE %1.linii_iesiri SET cantitatea = cantitatea - 1, pret = pret * 2 WHERE document = '%2' AND crt = %3")
               .arg(s, doc, crt));
  app.must(QStringLiteral("UPDATE %1.ycr SET valoare = valoare + 1 WHERE ctid = (SELECT ctid FROM %1.ycr WHERE document = '%2' LIMIT 1)")
               .arg(s, pairs));
  EXPECT_EQ(app.value("SELECT (SELECT count(*) FROM pg_temp.statisticaproduse) + (SELECT count(*) FROM pg_temp.linii_iesiri) + "
                      "(SELECT count(*) FROM pg_temp.ycrperechi)"),
            "0")
      << "nothing was written into the temporary tables";
  const std::string saved = app.value(stats);
  EXPECT_NE(saved, before);
  // What they are made again from is read from the schema's tables (the copies stay in the session).
  app.must(QStringLiteral("SET LOCAL search_path TO %1, compat, public, pg_temp").arg(s));
  // Each line's share: its value after discount and excise times its rate, the document's sum at that rate rounded
  // once (the shares of its lines up to this one, rounded, less those before it).
  EXPECT_EQ(app.value(QStringLiteral("SELECT count(*) FROM %1.linii_iesiri l WHERE l.document = '%2' AND l.\"tva linie\" IS DISTINCT FROM "
                                     "(SELECT round(sum(v) FILTER (WHERE q.crt <= l.crt), 2) - round(coalesce(sum(v) FILTER (WHERE q.crt < l.crt), 0), 2) "
                                     "FROM (SELECT crt, tva, (pret * (1 - discount / 100.0) - accize) * tva / 100.0 * cantitatea AS v "
                                     "FROM %1.linii_iesiri WHERE document = '%2') q WHERE q.tva = l.tva)").arg(s, doc)),
            "0");
  EXPECT_EQ(app.value(QStringLiteral("SELECT count(*) FROM ((SELECT * FROM %1.ycrperechi WHERE document = '%2' EXCEPT ALL "
                                     "SELECT * FROM %1.PerechiCentreCalcul(ARRAY['%2']::compat.varchar_20[])) UNION ALL "
                                     "(SELECT * FROM %1.PerechiCentreCalcul(ARRAY['%2']::compat.varchar_20[]) EXCEPT ALL "
                                     "SELECT * FROM %1.ycrperechi WHERE document = '%2')) AS x").arg(s, pairs)),
            "0");
  app.must(QStringLiteral("SELECT %1.RefaStatisticaProduse(ARRAY['%2'])").arg(s, product));
  EXPECT_EQ(app.value(stats), saved) << "the statistics are those made again from the documents";
  app.run("ROLLBACK");
}

// The closing dates move back only through RedeschidePerioada, which records who, when and why; a plain
// update that moves one back (to an earlier day or to none) or removes a depot that carries one is refused,
// forward is free; emptying a closed table or the tables of the dates is refused even to the superuser.
TEST_F(ClosedPeriods, ClosingDatesGoBackOnlyThroughTheRecordedReopening) {
  Session app;
  const std::string y = std::to_string(year());
  struct Case {
    const char* what;
    const char* sql;
    const char* error;  // the start of the refusal, "" when it runs
  };
  const Case cases[] = {
      {"company date to none", "UPDATE admvarnel.societati SET ap = NULL WHERE id = SocietateCurenta()",
       "Societatea Demo: data de validare Ap nu poate fi mutata inapoi (de la 30/06/@ la -)."},
      {"company date a day back", "UPDATE admvarnel.societati SET jv = jv - interval '1 day' WHERE id = SocietateCurenta()",
       "Societatea Demo: data de validare Jv nu poate fi mutata inapoi (de la 30/06/@ la 29/06/@)."},
      {"depot date to none", "UPDATE depozite SET clienti = NULL WHERE depozit = 2",
       "Depozitul 2: data de validare Clienti nu poate fi mutata inapoi (de la 30/06/@ la -)."},
      {"the mark alone, not the owner",
       "SET LOCAL catastif.redeschidere = 'da'; UPDATE depozite SET furnizori = '@-01-31' WHERE depozit = 1",
       "Depozitul 1: data de validare Furnizori nu poate fi mutata inapoi (de la 30/06/@ la 31/01/@)."},
      {"depot deleted", "DELETE FROM depozite WHERE depozit = 3",
       "Depozitul 3 are perioade validate (Furnizori pana la 30/06/@) si nu poate fi sters."},
      {"company deleted", "DELETE FROM admvarnel.societati WHERE id = SocietateCurenta()",
       "Societatea Demo are perioade validate (Curs pana la 30/06/@) si nu poate fi stearsa."},
      {"forward", "UPDATE depozite SET altele = altele + interval '1 month'; UPDATE admvarnel.societati SET od = '@-07-31' "
                  "WHERE id = SocietateCurenta()", ""},
      {"later hour of the same day", "UPDATE admvarnel.societati SET curs = curs + interval '20 hours' WHERE id = SocietateCurenta()", ""},
      {"a depot without dates deleted", "INSERT INTO depozite (depozit, \"denumire depozit\") VALUES (990, 'Depozit gol'); "
                                        "DELETE FROM depozite WHERE depozit = 990", ""},
  };
  for (const Case& k : cases) {
    const std::string got = app.tryRolledBack(QString::fromLatin1(k.sql).replace("@", QString::fromStdString(y)));
    const std::string want = QString::fromLatin1(k.error).replace("@", QString::fromStdString(y)).toStdString();
    EXPECT_EQ(got.substr(0, want.size()), want) << k.what;
    if (want.empty()) {
      EXPECT_EQ(got, "") << k.what;
    }
  }

  // The reopening: only the dates later than the one asked move, each recorded with its reason and who did it.
  app.must("BEGIN");
  const std::string before = app.value("SELECT count(*) FROM admvarnel.redeschideri");
  EXPECT_EQ(app.value("SELECT RedeschidePerioada('vif', NULL, '" + QString::fromStdString(y) + "-03-31', "
                      "'Plata furnizorului Ţăndărei înregistrată greşit')"),
            "1");
  EXPECT_EQ(app.value("SELECT RedeschidePerioada('vdc', 2, NULL, 'Retur client')"), "1");
  EXPECT_EQ(app.value("SELECT RedeschidePerioada('vif', NULL, '" + QString::fromStdString(y) + "-05-31', 'Inainte')"), "0")
      << "a reopening never closes";
  EXPECT_EQ(app.value("SELECT concat_ws(' ', plati::date, incasari::date) FROM admvarnel.societati WHERE id = SocietateCurenta()"),
            y + "-03-31 " + y + "-06-30");
  EXPECT_EQ(app.value("SELECT string_agg(depozit || '=' || coalesce(clienti::date::text, '-'), ' ' ORDER BY depozit) "
                      "FROM depozite WHERE depozit IN (1, 2)"),
            "1=" + y + "-06-30 2=-");
  EXPECT_EQ(app.value("SELECT string_agg(concat_ws(' | ', baza, coalesce(depozit::text, '-'), coloana, dataveche::date, "
                      "coalesce(datanoua::date::text, '-'), motiv, utilizator, moment > now() - interval '1 hour'), ' / ' ORDER BY id) "
                      "FROM admvarnel.redeschideri WHERE id > (SELECT coalesce(max(id), 0) FROM admvarnel.redeschideri) - 2"),
            schema().toStdString() + " | - | plati | " + y + "-06-30 | " + y + "-03-31 | Plata furnizorului Ţăndărei înregistrată greşit"
            " | teste-toate-drepturile (catastif_app) | t / " + schema().toStdString() + " | 2 | clienti | " + y +
            "-06-30 | - | Retur client | teste-toate-drepturile (catastif_app) | t");
  EXPECT_EQ(std::stoi(app.value("SELECT count(*) FROM admvarnel.redeschideri")) - std::stoi(before), 2);
  app.run("ROLLBACK");

  // On the program's connection, where a user signed in, the log names him beside the role, and the program.
  Session(testing_db::connectionString())
      .must("INSERT INTO admvarnel.utilizatori (nume, parola, activ) VALUES ('Ştefan Ţăranu', crypt('Parola-Ş1', gen_salt('bf', 4)), 1)");
  ado::Connection program;
  program.Open(testing_db::applicationConnectionString());
  program.SetCompany(schema());
  program.SetSessionSetting("catastif.jeton", program.Execute("SELECT Jeton FROM AdmVarnel.dbo.Conectare(?, ?)",
                                                             {QStringLiteral("Ştefan Ţăranu"), QStringLiteral("Parola-Ş1")})
                                                  ->fields()[0].Value().toString());
  // Reopening asks its right of the user signed in: nobody signed in, or a user without it (or with the
  // validation's window alone), reopens nothing and the dates stay; granted it, he reopens.
  const std::string noRight = "Redeschiderea unei perioade validate cere un utilizator conectat cu dreptul \"Validare Perioada\" (M) "
                              "in aceasta societate.";
  const std::string dates = app.value("SELECT concat_ws(' ', corectii, plati) FROM admvarnel.societati WHERE id = SocietateCurenta()");
  EXPECT_EQ(Session(testing_db::applicationConnectionString(), false).tryRolledBack("SELECT RedeschidePerioada('vot', NULL, NULL, 'Fara nimeni')"),
            noRight);
  const auto reopen = [&] {
    try {
      program.Execute("SELECT RedeschidePerioada('vot', NULL, NULL, 'Corectie gresita') AS n");
      return std::string();
    } catch (const ado::Error& e) {
      return e.Description.toStdString();
    }
  };
  Session admin0(testing_db::connectionString());
  for (const char* kind : {"", "D"}) {
    if (*kind) {
      admin0.must(QStringLiteral("INSERT INTO admvarnel.drepturi (idutilizator, idsoc, nr, tip, permis) SELECT id, NULL, "
                                 "'Validare Perioada', '%1', 1 FROM admvarnel.utilizatori WHERE nume = 'Ştefan Ţăranu'").arg(kind));
    }
    EXPECT_EQ(reopen(), noRight) << "right: " << kind;
  }
  EXPECT_EQ(app.value("SELECT concat_ws(' ', corectii, plati) FROM admvarnel.societati WHERE id = SocietateCurenta()"), dates);
  admin0.must("UPDATE admvarnel.drepturi SET tip = 'M' WHERE nr = 'Validare Perioada' AND idutilizator = "
              "(SELECT id FROM admvarnel.utilizatori WHERE nume = 'Ştefan Ţăranu')");
  program.BeginTrans();
  EXPECT_EQ(reopen(), "");
  EXPECT_EQ(program.Execute("SELECT Utilizator + ' / ' + Aplicatie AS u FROM AdmVarnel.dbo.Redeschideri "
                            "WHERE Id = (SELECT max(Id) FROM AdmVarnel.dbo.Redeschideri)")
                ->fields()[0].Value().toString(),
            "Ştefan Ţăranu (catastif_app) / " + QCoreApplication::applicationName());
  program.RollbackTrans();
  const char* const refusedCalls[] = {
      "SELECT RedeschidePerioada('vif', NULL, NULL, '   ')",
      "SELECT RedeschidePerioada('vif', NULL, NULL, NULL)",
      "SELECT RedeschidePerioada('xyz', NULL, NULL, 'Motiv')",
      "SELECT RedeschidePerioada('vdc', 99, NULL, 'Motiv')",
      "SELECT RedeschidePerioada('vif', NULL, NULL, repeat('x', 251))",
  };
  for (const char* sql : refusedCalls) EXPECT_NE(app.tryRolledBack(sql), "") << sql;
  EXPECT_EQ(app.tryRolledBack("SELECT RedeschidePerioada('vif', NULL, NULL, '')"), "Scrieti motivul redeschiderii perioadei.");

  // Emptying: a closed table holding a row of a closed day, the dates' tables while they hold a date. The
  // superuser may empty tables; the guard still refuses.
  Session admin(testing_db::connectionString());
    EXPECT_EQ(admin.tryRolledBack("TRUNCATE yc3").substr(0, 76), "Data documentului introdus nu poate fi mai mica decit data ultimei validari ");
  EXPECT_EQ(admin.tryRolledBack("TRUNCATE mf_amortizari").substr(0, 76), "Data documentului introdus nu poate fi mai mica decit data ultimei validari ");
  EXPECT_EQ(admin.tryRolledBack("TRUNCATE depozite CASCADE"), "Tabela depozite tine date de validare: nu poate fi golita.");
  EXPECT_EQ(admin.tryRolledBack("TRUNCATE admvarnel.societati CASCADE"), "Tabela societati tine date de validare: nu poate fi golita.");
  EXPECT_EQ(admin.tryRolledBack("DELETE FROM mf_amortizari WHERE data > '" + closed().toString(Qt::ISODate) + "'; TRUNCATE mf_amortizari")
                .substr(0, 40),
            "Data documentului introdus nu poate fi m");
  EXPECT_EQ(admin.tryRolledBack("SELECT RedeschidePerioada('glo', NULL, NULL, 'Golire'); TRUNCATE mf_amortizari, yc3"), "")
      << "nothing closed: emptied";
}

// This year's books take no day of another year from any writer: a plain INSERT or UPDATE of the program's role into
// the sales, the purchases (receipt notes, internal and import documents), the notes and their lines, the receipts,
// the payments, the other receipts and payments, the balance corrections, the stock counts, vouchers, transfers and
// production notes, the orders, the centre splits, the exchange rates, an asset's depreciation rows, the medical
// certificates and the piecework rows, with a day of the year before, of January
// next (the tail the entry windows' pickers reach) or far out, is refused with the message every window and server
// function gives, naming the field; the year's last day is written, and so is what the maintenance writes. The asset
// register takes no asset entering or acquired after the year, and the assets of the years before are its own. The rates
// take the last day of the year before (the closing rate the year opens at), no other day of it.
// A note's line takes its note's day. What the year's opening carried from the year before (the partners' open
// invoices, the opening note, dated in its December) is changed by the program in its other columns, never moved.
// Each case rolled back.
TEST_F(ClosedPeriods, TheYearsBooksTakeNoDayOfAnotherYearFromAnyWriter) {
  Session s;
  const int y = year();
  const struct {
    const char* table;
    const char* day;
    const char* key;
    const char* newKey;
    bool closingRate = false;  // takes the last day of the year before: the rate the year opens at
    const char* lastDay = nullptr;  // a last day that keeps its distance to the day moved (a certificate's span)
    // the days of the years before are the year's (the asset register carries the assets of earlier years): what
    // such a day meets, "" written or "closed" the closed period's refusal; null: refused as another year's
    const char* earlier = nullptr;
  } tables[] = {{"capincasari", "datadoc", "document", "'TST AN'"},
                {"capplati", "datadoc", "document", "'TST AN'"},
                {"capapi", "datadoc", "document", "'TST AN'"},
                {"liniicorectii", "data", "document", "'TST AN'"},
                {"cap_iesiri", "data documentului", "document", "'TST AN'"},
                {"cap intrari", "data document", "iddocument", "2000000001"},
                // the day its goods entered the depot, which its stock and note read
                {"cap intrari", "data intrare gestiune", "iddocument", "2000000001"},
                {"capdocint", "data documentului", "document", "'TST AN'"},
                {"capdocinte", "data documentului", "document", "'TST AN'"},
                {"capinventar", "data inventar", "idinventar", "2000000001"},
                {"capbonconsum", "data", "idbonconsum", "'TST AN'"},
                {"captransf", "data", "idtransfer", "'TST AN'"},
                {"pnp", "data", "id", "2000000001"},
                {"cc", "data", "document", "'TST AN'"},
                {"yc3", "data", "document", "'TST AN'"},
                {"curs valutar", "data", "data", "NULL", true},  // its key is its day
                {"mf_amortizari", "data", "cod", "r.cod"},
                // an asset's entry into use, which the register and its depreciation start from: one of the year
                // before is in a closed month here; its acquisition, the entry day of an asset without one
                {"mf_coduri", "dataint", "cod", "'TST AN'", false, nullptr, "closed"},
                {"mf_coduri", "dataa", "cod", "'TST AN'", false, nullptr, ""},
                {"sal_cmsal", "data", "idsal", "2000000001", false, "datasfarsit"},
                {"sal_acord", "data", "ida", "2000000001"},
                {"zconta_capinregistrari", "datadocument", "iddocument", "2000000001"}};
  const struct {
    QDateTime day;
    bool written;
  } days[] = {{QDateTime(QDate(y - 1, 12, 31), QTime(0, 0)), false},
              {QDateTime(QDate(y - 1, 12, 30), QTime(0, 0)), false},
              {QDateTime(QDate(y + 1, 1, 5), QTime(9, 30)), false},
              {QDateTime(QDate(2099, 12, 31), QTime(0, 0)), false},
              {QDateTime(QDate(y, 12, 31), QTime(23, 59)), true}};
  const auto refusal = [&](const QDate& d) {
    return "Data " + d.toString("dd/MM/yyyy").toStdString() + " nu este în anul " + std::to_string(y) +
           " al societății: un document al altui an se introduce în societatea acelui an.";
  };
  for (const auto& t : tables) {
    // the year's latest row, in an open month
    const QString last = QStringLiteral("(SELECT r.ctid FROM \"%1\" r ORDER BY r.\"%2\" DESC NULLS LAST, r.\"%3\" LIMIT 1)").arg(t.table, t.day, t.key);
    for (const auto& d : days) {
      const QString day = d.day.toString("yyyy-MM-dd HH:mm");
      SCOPED_TRACE(std::string(t.table) + " " + day.toStdString());
      // the closing rate of the year before passes the year and meets the rates' closing date (30 June here)
      const std::string closedPeriod = "Data documentului introdus nu poate fi mai mica decit data ultimei validari \nData ultimei "
                                       "validari : 30/06/" + std::to_string(y) + "\nData document introdus : " +
                                       d.day.toString("dd/MM/yyyy").toStdString() + "\nAlegeti alta data !";
      const bool before = d.day.date().year() < y;
      const std::string refused =
          d.written ? ""
          : t.closingRate && d.day.date() == QDate(y - 1, 12, 31) ? closedPeriod
          : t.earlier && before ? (*t.earlier ? closedPeriod : std::string())
          : refusal(d.day.date());
      const QString span = t.lastDay ? QStringLiteral("'%1'::timestamp + (r.\"%2\" - r.\"%3\")").arg(day, t.lastDay, t.day) : QString();
      EXPECT_EQ(s.tryRolledBack(QStringLiteral("INSERT INTO \"%1\" SELECT (jsonb_populate_record(NULL::\"%1\", to_jsonb(r) || "
                                               "jsonb_build_object('%5', %6, '%2', '%3'::timestamp%7))).* FROM \"%1\" r "
                                               "WHERE ctid = %4")
                                    .arg(t.table, t.day, day, last, t.key, t.newKey,
                                         t.lastDay ? QStringLiteral(", '%1', %2").arg(t.lastDay, span) : QString())),
                refused)
          << "inserted";
      EXPECT_EQ(s.tryRolledBack(QStringLiteral("UPDATE \"%1\" r SET \"%2\" = '%3'%5 WHERE ctid = %4")
                                    .arg(t.table, t.day, day, last,
                                         t.lastDay ? QStringLiteral(", \"%1\" = %2").arg(t.lastDay, span) : QString())),
                refused)
          << "moved";
    }
    // the maintenance writes what it needs
    EXPECT_EQ(Session(testing_db::connectionString(), false)
                  .tryRolledBack(QStringLiteral("UPDATE \"%1\" r SET \"%2\" = '%3-01-05'%5 WHERE ctid = %4")
                                     .arg(t.table, t.day, QString::number(y + 1), last,
                                          t.lastDay ? QStringLiteral(", \"%1\" = '%2-01-05'::timestamp + (r.\"%1\" - r.\"%3\")")
                                                          .arg(t.lastDay, QString::number(y + 1), t.day)
                                                    : QString())),
              "")
        << "the server's superuser";
  }
  // the month-end runs, which write their notes as the owner, date none of them in another year
  for (const char* run : {"Descarcare", "InchidereAvansuri", "mf_nc", "sal_note"})
    EXPECT_EQ(s.tryRolledBack(QStringLiteral("SELECT %1('%2-01-05', 12)").arg(QLatin1String(run)).arg(y + 1)),
              refusal(QDate(y + 1, 1, 5)))
        << run;
  // A note's lines: one added to the opening note of the year before, or moved into it, is refused naming its day; a
  // line added to a note of the year is written.
  const QString opening =
      QStringLiteral("(SELECT min(iddocument) FROM zconta_capinregistrari WHERE datadocument < '%1-01-01')").arg(y);
  const QString latest =
      QStringLiteral("(SELECT iddocument FROM zconta_capinregistrari ORDER BY datadocument DESC, iddocument DESC LIMIT 1)");
  const QString openingDay =
      QString::fromStdString(s.value("SELECT to_char(datadocument, 'YYYY-MM-DD') FROM zconta_capinregistrari WHERE iddocument = " + opening));
  ASSERT_FALSE(openingDay.isEmpty()) << "the year's opening note";
  const QDate openedOn = QDate::fromString(openingDay, Qt::ISODate);
  EXPECT_EQ(s.tryRolledBack("INSERT INTO zcontalinii_i (document, crt, cont, debit, credit) VALUES (" + opening + ", 9999, '401', 0, 0)"),
            refusal(openedOn))
      << "a line added to the note of the year before";
  EXPECT_EQ(s.tryRolledBack("UPDATE zcontalinii_i SET document = " + opening + ", crt = 9999 WHERE ctid = "
                            "(SELECT ctid FROM zcontalinii_i WHERE document = " + latest + " ORDER BY crt LIMIT 1)"),
            refusal(openedOn))
      << "a line moved into the note of the year before";
  EXPECT_EQ(s.tryRolledBack("INSERT INTO zcontalinii_i (document, crt, cont, debit, credit) VALUES (" + latest + ", 9999, '401', 0, 0)"), "")
      << "a line added to a note of the year";
  // what the opening carried is changed in its other columns
  for (const QString& sql : {QStringLiteral("UPDATE cap_iesiri SET validat = validat WHERE \"data documentului\" < '%1-01-01'"),
                             QStringLiteral("UPDATE capdocinte SET validat = validat WHERE \"data documentului\" < '%1-01-01'"),
                             QStringLiteral("UPDATE zcontalinii_i SET explicatie = explicatie WHERE document IN "
                                            "(SELECT iddocument FROM zconta_capinregistrari WHERE datadocument < '%1-01-01')")})
    EXPECT_EQ(s.tryRolledBack(sql.arg(y)), "") << sql.toStdString();
}

// A save and a month-end run or a transfer in two connections of the program's role: a save counts as read by a run
// only when it committed before the run's moment. Each case in four orders, with a document of its own each:
// 1. the save stamped, the run made and committed in the other connection, then the save committed: the run never
//    read it, and the validation refuses naming it, whatever the saving session set of its stamps' moments or its
//    time zone;
// 2. the save committed, then the run: the month validates (the first document read too, now);
// 3. the run begun, the save made and committed while it is open: refused, naming it;
// 4. the run started while a save commits (its stamp taken, the commit not ended): the run waits for the commit, reads
//    the save, and the month validates.
// December of the demo; the documents removed and the runs made again after each case.
TEST_F(ClosedPeriods, ASaveCountsAsReadByARunOnlyWhenItCommittedBeforeTheRunsMoment) {
  Session s, save, run;
  const QString y = QString::number(year());
  auto validate = [&] { return s.tryRolledBack("SELECT Validari('" + y + "-12-01', '" + y + "-12-31', 0, 'glo', SocietateCurenta())"); };
  const QString service = "(SELECT min(\"cod produs\") FROM coduriprodus WHERE \"tip produs\" = 'SERVICII')";
  const struct {
    const char* what;
    QString before;  // %1: the documents' names (each in turn), committed before the orders
    QString saved;   // %1: the document's name
    QString run;     // what the other connection runs
    QString named;   // %1: the document's name
    QString book;    // what the month lacks to validate beside the run
    QString remove;  // %1: the documents' names, as a list of texts
    QString read;    // %1: the document's name; what the run booked of the save, when it read it
  } cases[] = {
      {"an invoice changed and its day's sales booked (a transfer's notes)",
       "INSERT INTO cap_iesiri (document, ec, \"data documentului\", client, \"denumire client\", depozit, \"valoare neta\", "
       "\"valoare tva\") VALUES ('%1', 9, '" + y + "-12-05', 'C00003', 'SC CARPAȚI MARKET SA', 1, 200, 42); "
       "INSERT INTO linii_iesiri (document, crt, \"cod produs\", cantitatea, pret, tva) VALUES ('%1', 1, " + service + ", 1, 200, 21); "
       "SELECT Vanzari('" + y + "-12-05', '" + y + "-12-05', 0, '" + y + "-12-05')",
       "UPDATE cap_iesiri SET \"valoare neta\" = 300, \"valoare tva\" = 63 WHERE document = '%1'; "
       "UPDATE linii_iesiri SET pret = 300 WHERE document = '%1'",
       "SELECT Vanzari('" + y + "-12-05', '" + y + "-12-05', 1, '" + y + "-12-05')",
       "%1 (Vanzari, nota mai veche decat documentul)", "",
       "DELETE FROM linii_iesiri WHERE document IN (%1); DELETE FROM cap_iesiri WHERE document IN (%1); "
       "SELECT Vanzari('" + y + "-12-05', '" + y + "-12-05', 1, '" + y + "-12-05')",
       // the client's debit as changed: 300.00 + 63.00 (21 %)
       "SELECT to_char(sum(l.debit), 'FM9999990.00') FROM zcontalinii_i l JOIN zconta_capinregistrari h ON h.iddocument = "
       "l.document WHERE h.procedura = 'Vanzari' AND h.sursa = '%1' AND l.cont LIKE '4111%'"},
      {"a receipt that settles nothing and the month's clients' advances", "",
       "INSERT INTO capincasari (document, documenttert, datadoc, ec, tert, banca, valoare, valini, tipvaluta, cursvalutar, "
       "explicatie) VALUES ('%1', 'OP 9', '" + y + "-12-29', 112, 'C00003', '11', 100, 100, 'ROL', 1, 'Avans „comandă”')",
       "SELECT AvansuriClienti('" + y + "-12-31', 12)",
       "%1 (AvansuriClienti, salvat dupa nota avansurilor incasate de la clienti a lunii)",
       "SELECT IncasariNc('" + y + "-12-29', '" + y + "-12-29', 0, '" + y + "-12-29')",
       "DELETE FROM capincasari WHERE document IN (%1); SELECT StergeNote(ARRAY(SELECT iddocument FROM zconta_capinregistrari "
       "WHERE procedura = 'IncasariNc' AND sursa IN (%1))); SELECT AvansuriClienti('" + y + "-12-31', 12)", ""},
      {"a voucher and the month's discharge", "",
       "INSERT INTO capbonconsum (idbonconsum, data, \"tip bon consum\", ec, depozit, valoare) VALUES ('%1', '" + y +
       "-12-17', 2, 1, 1, 50); INSERT INTO liniibonc (document, crt, \"cod produs\", cantitatea, pret) VALUES ('%1', 1, "
       "'ALI00015', 5, 10)",
       "SELECT Descarcare('" + y + "-12-31', 12)",  // the statistics it reads are brought up by the save's commit
       "%1 (Descarcare, salvat dupa descarcarea gestiunii a lunii)", "",
       "DELETE FROM liniibonc WHERE document IN (%1); DELETE FROM capbonconsum WHERE idbonconsum IN (%1); "
       "SELECT RefaStatisticiDinCoada(); SELECT Descarcare('" + y + "-12-31', 12)", ""},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    const QString doc[] = {"TST SR„1”", "TST SR„2”", "TST SR„3”", "TST SR„4”", "TST SR„5”", "TST SR„6”", "TST SR„7”"};
    for (const QString& d : doc)
      if (!k.before.isEmpty()) s.must(QString(k.before).arg(d));
    const auto named = [&](int i) { return QString(k.named).arg(doc[i]).toStdString(); };
    const QString validates = (k.book.isEmpty() ? QString() : k.book + "; ") + closingNotes();

    // 1. stamped, the run committed beside it, then committed; so too where the saving session set the moments its
    //    saves are stamped with at the commit (an older one, or a first run of its own it never made), or its time
    //    zone twelve hours behind the server's
    std::string e;
    const struct {
      int doc;
      QString set;
    } sessions[] = {{0, ""},
                    {4, "SET LOCAL catastif.stampila_commit = '" + y + "-01-01 00:00:00'"},
                    {5, "SET LOCAL catastif.prima_rulare = '" + y + "-01-01 00:00:00'"},
                    {6, "SET LOCAL TimeZone = 'Etc/GMT+12'"}};
    for (const auto& [i, set] : sessions) {
      SCOPED_TRACE(set.toStdString());
      save.must("BEGIN");
      if (!set.isEmpty()) save.must(set);
      save.must(QString(k.saved).arg(doc[i]));
      EXPECT_FALSE(run.startAndWait(k.run)) << "the run does not wait for a save before its commit";
      EXPECT_EQ(run.finish(), "");
      save.must("COMMIT");
      e = validate();
      EXPECT_NE(e.find(named(i)), std::string::npos) << e;
    }

    // 2. committed, then the run
    save.must(QString(k.saved).arg(doc[1]));
    run.must(k.run);
    s.must(validates);
    EXPECT_EQ(validate(), "");

    // 3. made and committed while the run is open
    run.must("BEGIN");
    run.must(k.run);
    EXPECT_FALSE(save.startAndWait(QString(k.saved).arg(doc[2]))) << "the save does not wait for the run";
    EXPECT_EQ(save.finish(), "");
    run.must("COMMIT");
    e = validate();
    EXPECT_NE(e.find(named(2)), std::string::npos) << e;

    // 4. the run started while the save commits
    save.must("BEGIN");
    save.must(QString(k.saved).arg(doc[3]));
    save.must("SET CONSTRAINTS ALL IMMEDIATE");
    EXPECT_TRUE(run.startAndWait(k.run)) << "the run waits for the save's commit";
    save.must("COMMIT");
    EXPECT_EQ(run.finish(), "");
    if (!k.read.isEmpty()) EXPECT_EQ(s.value(QString(k.read).arg(doc[3])), "363.00") << "the run read the save";
    s.must(validates);
    EXPECT_EQ(validate(), "");

    QStringList names;
    for (const QString& d : doc) names << "'" + d + "'";
    s.must(QString(k.remove).arg(names.join(", ")) + "; " + closingNotes());
  }
  EXPECT_EQ(validate(), "");
}

// The stamps the validation sets the notes against are the saves' and the runs' own: the program's role reads them
// and cannot write a row of them by plain SQL (a save's stamp removed or moved back, or a run's moment set forward,
// would let a month close with a save its notes never booked); its saves and runs stamp them as the owner, at the
// commit and at the run's moment, whatever settings of the session it sets. December of the demo, rolled back.
TEST_F(ClosedPeriods, TheProgramsRoleOnlyReadsTheStampsOfSavesAndRuns) {
  Session s;
  const QString y = QString::number(year());
  for (const char* table : {"documentesalvate", "rularilunare"}) {
    SCOPED_TRACE(table);
    const QString t = QString::fromLatin1(table);
    EXPECT_NE(s.value("SELECT count(*) FROM " + t), "0");
    for (const auto& [sql, state] : s.writeStates(t, "procedura")) EXPECT_EQ(state, "42501") << sql;
  }
  // a save asking to keep its statement's stamp (the maintenance's setting) is stamped at its commit all the same
  const QString stamp = "SELECT salvat FROM documentesalvate WHERE procedura = 'Vanzari' AND document = 'TST DR1'";
  s.must("BEGIN");
  s.must("SET LOCAL catastif.stampile = 'salvare'");
  s.must("INSERT INTO cap_iesiri (document, ec, \"data documentului\", client, \"denumire client\", depozit, \"valoare neta\", "
         "\"valoare tva\") VALUES ('TST DR1', 9, '" + y + "-12-05', 'C00003', 'SC CARPAȚI MARKET SA', 1, 100, 21)");
  const std::string statement = s.value(stamp);
  ASSERT_NE(statement, "-");
  s.must("SELECT pg_sleep(0.01); SET CONSTRAINTS ALL IMMEDIATE");
  EXPECT_EQ(s.value("SELECT (" + stamp + ") > '" + QString::fromStdString(statement) + "'"), "t") << "stamped again at the commit";
  // a run records its own moment
  const QString ran = "SELECT rulata FROM rularilunare WHERE procedura = 'InchidereAvansuri' AND luna = '" + y + "-12-01'";
  s.must("SELECT InchidereAvansuri('" + y + "-12-31', 12)");
  EXPECT_EQ(s.value(ran), s.value("SELECT current_setting('catastif.rulare')::timestamp"));
  s.run("ROLLBACK");
}

// A run is recorded, and a note's moment (Generata) set, only by the run that books: the program's role, by plain SQL,
// neither records a month's run without it (the recorder and the start of a month's run are the owner's: alone they
// would remove the month's notes and record a run that booked nothing) nor moves a note's moment past the saves it
// never read, changed or in a copy of the note. December of the demo, rolled back: a sale changed after its note and
// a receipt saved after the month's clients' advances stop the validation before and after each attempt.
TEST_F(ClosedPeriods, TheProgramsRoleNeitherRecordsARunNorMovesANotesMomentPastTheSaves) {
  Session s;
  const QString y = QString::number(year());
  const auto attempt = [&](const QString& sql) {  // its error, rolled back to before it
    s.must("SAVEPOINT incercare");
    const std::string e = s.run(sql);
    s.must("ROLLBACK TO SAVEPOINT incercare");
    return e;
  };
  const auto refused = [&] {  // the validation's refusal, naming both
    const std::string e = attempt("SELECT Validari('" + y + "-12-01', '" + y + "-12-31', 0, 'glo', SocietateCurenta())");
    return e.find("TST GN„1” (Vanzari, nota mai veche decat documentul)") != std::string::npos &&
           e.find("TST GN„2” (AvansuriClienti, salvat dupa nota avansurilor incasate de la clienti a lunii)") != std::string::npos;
  };
  s.must("BEGIN");
  s.must("INSERT INTO cap_iesiri (document, ec, \"data documentului\", client, \"denumire client\", depozit, \"valoare neta\", "
         "\"valoare tva\") VALUES ('TST GN„1”', 9, '" + y + "-12-05', 'C00003', 'SC CARPAȚI MARKET SA', 1, 200, 42); "
         "INSERT INTO linii_iesiri (document, crt, \"cod produs\", cantitatea, pret, tva) VALUES ('TST GN„1”', 1, (SELECT "
         "min(\"cod produs\") FROM coduriprodus WHERE \"tip produs\" = 'SERVICII'), 1, 200, 21); "
         "SELECT Vanzari('" + y + "-12-05', '" + y + "-12-05', 0, '" + y + "-12-05'); "
         "UPDATE linii_iesiri SET pret = 300 WHERE document = 'TST GN„1”'; "
         "SELECT AvansuriClienti('" + y + "-12-31', 12); "
         "INSERT INTO capincasari (document, documenttert, datadoc, ec, tert, banca, valoare, valini, tipvaluta, cursvalutar, "
         "explicatie) VALUES ('TST GN„2”', 'OP 9', '" + y + "-12-29', 112, 'C00003', '11', 100, 100, 'ROL', 1, 'Avans „comandă”'); "
         "SET CONSTRAINTS ALL IMMEDIATE");
  ASSERT_TRUE(refused());
  const QString note = "procedura = 'Vanzari' AND sursa = 'TST GN„1”'";
  const struct {
    const char* what;
    QString sql;
    std::string refusal;  // the start of the error
  } attempts[] = {
      {"the month's run recorded alone (as a transaction of no run would)",
       "SELECT set_config('catastif.rulare', '', true); SELECT InregistreazaRulareLuna('AvansuriClienti', '" + y + "-12-01')",
       "permission denied for function inregistreazarulareluna"},
      {"the month's run started alone", "SELECT IncepeRulareLuna('AvansuriClienti', 12, '" + y + "-12-31')",
       "permission denied for function inceperulareluna"},
      {"the note's moment set a day later", "UPDATE zconta_capinregistrari SET generata = clock_timestamp() + interval '1 day' WHERE " + note,
       "Momentul generarii notei "},
      {"the note written again with a moment a day later",
       "INSERT INTO zconta_capinregistrari SELECT (jsonb_populate_record(NULL::zconta_capinregistrari, to_jsonb(h) || "
       "jsonb_build_object('iddocument', 2000000001, 'generata', clock_timestamp() + interval '1 day'))).* "
       "FROM zconta_capinregistrari h WHERE " + note + "; DELETE FROM zconta_capinregistrari WHERE " + note +
       " AND iddocument <> 2000000001",
       "Nota "},
  };
  for (const auto& a : attempts) {
    SCOPED_TRACE(a.what);
    s.must("SAVEPOINT dupa");
    const std::string e = s.run(a.sql);
    if (!e.empty()) s.must("ROLLBACK TO SAVEPOINT dupa");
    EXPECT_EQ(e.substr(0, a.refusal.size()), a.refusal);
    EXPECT_TRUE(refused()) << "the month still refuses to validate";
    s.must("ROLLBACK TO SAVEPOINT dupa");
  }
  s.run("ROLLBACK");
}

namespace {

// Takes out the notes whose ids `ids` selects, with their lines.
void removeNotes(Session& s, const QString& ids) {
  s.must("DELETE FROM zcontalinii_i WHERE document IN (" + ids + ")");
  s.must("DELETE FROM zconta_capinregistrari WHERE iddocument IN (" + ids + ")");
}

// The refusal of the validation of [first, last] by `code` (of depot `depot`, NULL every one), "" when it validates,
// and the transaction the row began taken back.
std::string validationThenRollback(Session& s, const QDate& first, const QDate& last, const QString& code = "glo",
                                   const QString& depot = "NULL") {
  const std::string said = s.run(QStringLiteral("SELECT Validari('%1', '%2', %3, '%4', SocietateCurenta())")
                                     .arg(first.toString(Qt::ISODate), last.toString(Qt::ISODate), depot, code));
  s.run("ROLLBACK");
  return said;
}

}  // namespace

// A month that ends the company's VAT period (each month; for a company settling by quarter, PerioadaTva 'T', March,
// June, September and December) validates only with its VAT settled: 4426 and 4427 nil at its end (Fiscal Code art.
// 316-323; OMFP 1802/2014, 4423 / 4424), else the refusal names «Nota Contabila TVA» and the period to run; a month
// inside a quarter, or a validation to a day before the month's end, does not ask it. The demo settles each month:
// its months reopened from the row's month on and that month's settlement taken out leave its VAT open at its end.
TEST_F(ClosedPeriods, AMonthThatEndsTheVatPeriodValidatesOnlyWithItsVatSettled) {
  Session s;
  const QString y = QString::number(year());
  struct Case {
    const char* what;
    const char* period;  // PerioadaTva
    int month, lastDay;  // the validation from the 1st to lastDay (0: the month's end)
    bool settled;
    const char* run;  // the period named, "" : validates
  } cases[] = {
      {"monthly, March settled", "L", 3, 0, true, ""},
      {"monthly, March without its settlement", "L", 3, 0, false, "01/03/%1 - 31/03/%1"},
      {"monthly, November without its settlement", "L", 11, 0, false, "01/11/%1 - 30/11/%1"},
      {"monthly, November to the 15th", "L", 11, 15, false, ""},
      {"quarterly, March without its settlement", "T", 3, 0, false, "01/01/%1 - 31/03/%1"},
      {"quarterly, June without its settlement", "T", 6, 0, false, "01/04/%1 - 30/06/%1"},
      {"quarterly, September without its settlement", "T", 9, 0, false, "01/07/%1 - 30/09/%1"},
      {"quarterly, December without its settlement", "T", 12, 0, false, "01/10/%1 - 31/12/%1"},
      {"quarterly, November inside its quarter", "T", 11, 0, false, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const QDate first(year(), k.month, 1), last = k.lastDay ? QDate(year(), k.month, k.lastDay) : first.addMonths(1).addDays(-1);
    s.must("BEGIN");
    s.must(QStringLiteral("UPDATE admvarnel.societati SET perioadatva = '%1' WHERE id = SocietateCurenta()").arg(k.period));
    s.must(QStringLiteral("SELECT RedeschidePerioada('glo', NULL, '%1', 'Proba TVA')").arg(first.addDays(-1).toString(Qt::ISODate)));
    if (!k.settled) {
      const QString notes = QStringLiteral("SELECT iddocument FROM zconta_capinregistrari WHERE procedura = 'IncTva' AND "
                                           "perioadala >= '%1' AND perioadala < '%2'")
                                .arg(first.toString(Qt::ISODate), first.addMonths(1).toString(Qt::ISODate));
      removeNotes(s, notes);
    }
    const std::string said = validationThenRollback(s, first, last);
    if (!*k.run) {
      EXPECT_EQ(said, "");
      continue;
    }
    const std::string end = last.toString("dd/MM/yyyy").toStdString();
    EXPECT_EQ(said.rfind("Perioada ", 0), 0u) << said;
    EXPECT_NE(said.find("nu se poate valida: TVA nu este regularizata la " + end + ", conturile raman cu sold: 4426 (sold "),
              std::string::npos) << said;
    EXPECT_NE(said.find(", 4427 (sold -"), std::string::npos) << said;
    EXPECT_NE(said.find("Generati «Nota Contabila TVA» pentru " + QString::fromLatin1(k.run).arg(y).toStdString() + "."),
              std::string::npos) << said;
  }
}

// The financial year's last day validates only with its expenses and revenues closed in 121 (OMFP 1802/2014,
// account 121 "Profit sau pierdere": classes 6 and 7 closed at the end of the financial year): validated by glo or
// vod to 31/12, a period is refused while an account of classes 6 or 7 keeps a balance at 31/12, naming the first
// five and «Nota Contabila Profit-Pierdere» from the day after the last closing before it; another day, or a code
// that closes no notes, does not ask it. The demo closes its year once (its notes of 01/01 - 31/12 taken out for the
// rows without it); by quarter, its first three quarters closed and the fourth left open.
TEST_F(ClosedPeriods, TheYearsLastDayValidatesOnlyWithItsExpensesAndRevenuesClosed) {
  Session s;
  const QString y = QString::number(year());
  const QString closings = QStringLiteral("SELECT iddocument FROM zconta_capinregistrari WHERE procedura = 'Inchidere'");
  struct Case {
    const char* what;
    int fromMonth, toMonth, toDay;  // the validation from the 1st of fromMonth to toDay of toMonth
    const char* code;
    const char* closing;  // the closing left: "year", "none", "quarters" (01/01 - 30/09)
    const char* run;      // the period named, "" : validates
  } cases[] = {
      {"December, the year closed", 12, 12, 31, "glo", "year", ""},
      {"December without the closing", 12, 12, 31, "glo", "none", "01/01/%1 - 31/12/%1"},
      {"December without the closing, by the notes' code", 12, 12, 31, "vod", "none", "01/01/%1 - 31/12/%1"},
      {"the whole year without the closing", 1, 12, 31, "glo", "none", "01/01/%1 - 31/12/%1"},
      {"December closed by quarter to September", 12, 12, 31, "glo", "quarters", "01/10/%1 - 31/12/%1"},
      {"December to the 15th without the closing", 12, 12, 15, "glo", "none", ""},
      {"November without the closing", 11, 11, 30, "glo", "none", ""},
      {"December without the closing, by the sales' code", 12, 12, 31, "vdc", "none", ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const QDate first(year(), k.fromMonth, 1), last(year(), k.toMonth, k.toDay);
    s.must("BEGIN");
    s.must(QStringLiteral("SELECT RedeschidePerioada('glo', NULL, %1, 'Proba inchiderii anului')")
               .arg(k.fromMonth == 1 ? QStringLiteral("NULL") : QStringLiteral("'%1'").arg(QDate(year(), 8, 31).toString(Qt::ISODate))));
    if (qstrcmp(k.closing, "year") != 0) removeNotes(s, closings);
    if (qstrcmp(k.closing, "quarters") == 0)
      s.must(QStringLiteral("SELECT NrNote FROM Inchidere('%1-01-01', '%1-09-30', 1, '%1-09-30')").arg(y));
    // (a depot's code of its depot 1)
    const std::string said = validationThenRollback(s, first, last, QString::fromLatin1(k.code),
                                                    qstrcmp(k.code, "vdc") == 0 ? QStringLiteral("1") : QStringLiteral("NULL"));
    if (!*k.run) {
      EXPECT_EQ(said, "");
      continue;
    }
    const std::string end = last.toString("dd/MM/yyyy").toStdString();
    // (the period from the first day the validation found open)
    EXPECT_EQ(said.rfind("Perioada ", 0), 0u) << said;
    EXPECT_NE(said.find(" - " + end + " nu se poate valida: conturile de cheltuieli si venituri nu sunt inchise la " + end +
                        ", raman cu sold: 6"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find(" si inca "), std::string::npos) << said;
    EXPECT_NE(said.find("Generati «Nota Contabila Profit-Pierdere» pentru " + QString::fromLatin1(k.run).arg(y).toStdString() + "."),
              std::string::npos)
        << said;
  }
}
