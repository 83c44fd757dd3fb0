// The month-end operations driven as the host drives them: the codes of Apel, the stock prices window and the
// validation window over the demo company, as the program's role.
#include "db/tool/dbtool.h"
#include "entry/periodclose/modul.h"
#include "entry/periodclose/windows.h"
#include "platform/ado/ado.h"
#include "platform/com/events.h"
#include "platform/com/invoke.h"
#include "platform/com/registry.h"
#include "platform/outside/fakemessages.h"
#include "platform/testing/testdb.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace periodclose;

namespace {

const int kYear = QDate::currentDate().year();
const QString kCompany = QStringLiteral("demo_%1").arg(kYear);

void settle() {
  for (int i = 0; i < 3; ++i) {
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

ado::Connection* conn() { return testing_db::applicationConnection(kCompany); }

int idDemo() {
  return conn()->Execute("SELECT Id FROM AdmVarnel.dbo.Societati WHERE Societate = 'Demo'")->fields()[0].Value().toInt();
}

QString text(const QString& sql, const QVariantList& p = {}) {
  ado::RecordsetPtr rs = conn()->Execute(sql, p);
  if (rs->EOF_()) return QStringLiteral("(nimic)");
  const QVariant v = rs->fields()[0].Value();
  return v.isNull() ? QStringLiteral("-") : v.toString();
}

// The host's side: the entry object, the exits it saw.
struct Host {
  std::unique_ptr<QObject> closing{com::createObject("PeriodClose.OperSpec")};
  int exits = 0;
  Host() {
    com::connectEvent(closing.get(), "Iesire", closing.get(), [this](QVariantList&) { ++exits; });
  }
  void apel(const QString& code, const QDate& day = QDate(kYear, 3, 10), int idSoc = idDemo()) {
    com::invoke(closing.get(), "Apel", {QVariant::fromValue(conn()), code, kYear, day.startOfDay(), idSoc});
    settle();
  }
};

QStringList items(forms::ComboBox* c) {
  QStringList out;
  for (int i = 0; i < c->ListCount(); ++i) out << c->itemText(i);
  return out;
}

void closeAll() {
  if (auto* w = com::SingleWindow<CalculPump>::current()) w->UnloadForm();
  if (auto* w = com::SingleWindow<ValidareDate>::current()) w->UnloadForm();
  if (auto* w = com::SingleWindow<NC1>::current()) w->UnloadForm();
  if (auto* w = com::SingleWindow<NC>::current()) w->UnloadForm();
  settle();
}

}  // namespace

// The months a company can price, by the last one priced (any letter case), and what "Calculeaza" does when
// there is none left.
TEST(StockPricesWindow, MonthsAfterTheLastPricedOne) {
  outside::FakeMessages messages;
  struct Case {
    QVariant stored;
    QStringList offered;
  };
  const QStringList all{"Ianuarie", "Februarie", "Martie",     "Aprilie",   "Mai",       "Iunie",
                        "Iulie",    "August",    "Septembrie", "Octombrie", "Noiembrie", "Decembrie"};
  const Case cases[] = {
      {QVariant(), all},
      {"MARTIE", all.mid(3)},
      {"noiembrie", {"Decembrie"}},
      {"Decembrie", {"Preturi Deja Calculate!!"}},
      {"Mărţişor", {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.stored.toString().toStdString());
    conn()->Execute("UPDATE AdmVarnel.dbo.Societati SET CalculPump = ? WHERE Id = ?", {k.stored, idDemo()});
    Host host;
    host.apel("FIFO");
    CalculPump* w = com::SingleWindow<CalculPump>::current();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Caption(), "Calcul FIFO");
    EXPECT_EQ(items(w->cmbLuna), k.offered);
    EXPECT_EQ(w->cmbLuna->Text(), k.offered.value(0));
    // A second call brings the same window forward: the months are listed once.
    host.apel("FIFO");
    EXPECT_EQ(com::SingleWindow<CalculPump>::current(), w);
    EXPECT_EQ(items(w->cmbLuna), k.offered);
    messages.clear();
    w->cmdAction(0)->click();
    settle();
    if (k.offered.value(0) == "Preturi Deja Calculate!!") {
      EXPECT_EQ(com::SingleWindow<CalculPump>::current(), nullptr);  // closed, nothing run, nothing said
      EXPECT_TRUE(messages.calls().isEmpty());
      EXPECT_EQ(host.exits, 1);
    } else if (k.offered.isEmpty()) {
      EXPECT_EQ(messages.last().prompt,
                "Nu exista nicio luna de calculat: verificati luna ultimului calcul in datele societatii.");
      EXPECT_NE(com::SingleWindow<CalculPump>::current(), nullptr);
      EXPECT_EQ(host.exits, 0);
    }
    closeAll();
  }
}

// A run prices the chosen month and every one before it not priced, says so under the window's caption and
// closes; a failed run shows "number - description", changes nothing and leaves the window usable.
TEST(StockPricesWindow, RunAndFailure) {
  outside::FakeMessages messages;
  conn()->Execute("UPDATE AdmVarnel.dbo.Societati SET CalculPump = 'august' WHERE Id = ?", {idDemo()});
  {
    Host host;
    host.apel("CUMP");
    CalculPump* w = com::SingleWindow<CalculPump>::current();
    w->cmbLuna->setText("Octombrie");
    int progress = -1;
    messages.onMessage([&](const outside::RecordedMessage&) { progress = w->a->Value(); });
    w->cmdAction(0)->click();
    settle();
    EXPECT_EQ(messages.last().prompt, "Operatiune realizata cu succes!!");
    EXPECT_EQ(messages.last().icon, 64);
    EXPECT_EQ(messages.last().title, "Calcul CUMP");
    EXPECT_EQ(progress, 100);
    messages.onMessage({});
    EXPECT_EQ(text("SELECT CalculPump FROM AdmVarnel.dbo.Societati WHERE Id = ?", {idDemo()}), "octombrie");
    EXPECT_EQ(com::SingleWindow<CalculPump>::current(), nullptr);
    EXPECT_EQ(host.exits, 1);
  }
  // Another company's id (above 32767: ids travel as 32-bit numbers) is refused by the server.
  const int other = dbtool::Tool(testing_db::connectionString()).createCompany(QStringLiteral("Alta"), kYear, QStringLiteral("SC ALTA SRL"));
  conn()->Execute("SELECT setval(pg_get_serial_sequence('admvarnel.societati', 'id'), 40000)");
  const int far = dbtool::Tool(testing_db::connectionString()).createCompany(QStringLiteral("Departe"), kYear, QStringLiteral("SC DEPARTE SRL"));
  EXPECT_GT(far, 32767);
  for (int id : {other, far}) {
    Host host;
    messages.clear();
    host.apel("LIFO", QDate(kYear, 3, 10), id);
    CalculPump* w = com::SingleWindow<CalculPump>::current();
    ASSERT_EQ(w->cmbLuna->ListCount(), 12);
    w->cmdAction(0)->click();
    settle();
    ASSERT_EQ(messages.calls().size(), 1);
    EXPECT_TRUE(messages.last().prompt.contains(QStringLiteral(" - Societatea %1 nu este societatea acestei baze de date.").arg(id)))
        << messages.last().prompt.toStdString();
    EXPECT_EQ(messages.last().icon, 16);
    EXPECT_EQ(messages.last().title, "Calcul LIFO");
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(w->a->Value(), 0);
    EXPECT_EQ(com::SingleWindow<CalculPump>::current(), w);
    EXPECT_EQ(host.exits, 0);
    EXPECT_EQ(text("SELECT CalculPump FROM AdmVarnel.dbo.Societati WHERE Id = ?", {id}), "-");
    closeAll();
  }
}

// The codes of Apel: exact letter case; an unknown code opens nothing and raises nothing but the module state
// is the new call's; "tr-JC" keeps the method and opens the closing notes; "tr-tva" the VAT note, titled so.
TEST(PeriodCloseEntry, OperationCodes) {
  outside::FakeMessages messages;
  Host host;
  host.apel("LIFO");
  closeAll();
  EXPECT_EQ(host.exits, 1);
  for (const QString& code : {QStringLiteral("cump"), QString(), QStringLiteral("Validare")}) {
    Host other;
    other.apel(code, QDate(kYear, 5, 17), 4242);
    EXPECT_EQ(com::SingleWindow<CalculPump>::current(), nullptr);
    EXPECT_EQ(com::SingleWindow<ValidareDate>::current(), nullptr);
    EXPECT_EQ(other.exits, 0);
    EXPECT_EQ(Modul::IdSoc1, 4242);
    EXPECT_EQ(Modul::dataP.date(), QDate(kYear, 5, 17));
    EXPECT_EQ(Modul::Intrare.data(), other.closing.get());
    EXPECT_EQ(Modul::CodOperatie, "LIFO");
  }
  messages.clear();
  Host jc;
  jc.apel("tr-JC");
  EXPECT_EQ(Modul::CodOperatie, "LIFO");
  ASSERT_NE(com::SingleWindow<NC>::current(), nullptr);
  EXPECT_EQ(com::SingleWindow<NC>::current()->Caption(), "Genereaza Nota Contabila");
  Host tva;
  tva.apel("tr-tva");
  EXPECT_EQ(Modul::CodOperatie, "tr-tva");
  ASSERT_NE(com::SingleWindow<NC1>::current(), nullptr);
  EXPECT_EQ(com::SingleWindow<NC1>::current()->lblTitlu->Caption(), "Nota Contabila TVA");
  EXPECT_TRUE(messages.calls().isEmpty());
  closeAll();
  EXPECT_EQ(jc.exits + tva.exits, 2);
}

namespace {

// The validation window's fixture: the demo with its periods open, three depots, and Validari logged by a
// server function over the real one (a code named in `esec` fails there).
struct Validation {
  Validation() {
    testing_db::reopenValidatedPeriods(*conn());
    exec("DELETE FROM depozite WHERE depozit > 3");
    exec("CREATE TABLE IF NOT EXISTS apeluri (n serial, dep int, tip text)");
    exec("CREATE TABLE IF NOT EXISTS esec (tip text)");
    exec("TRUNCATE apeluri; TRUNCATE esec");
    if (text("SELECT count(*) FROM pg_proc WHERE proname = 'validari_server'") == "0") {
      exec("ALTER FUNCTION validari(timestamp, timestamp, int, text, int) RENAME TO validari_server");
      exec("CREATE FUNCTION validari(dela timestamp, la timestamp, dep int, tip text, idsoc int) RETURNS void "
           "LANGUAGE plpgsql AS $$ BEGIN INSERT INTO apeluri (dep, tip) VALUES (dep, tip); "
           "IF EXISTS (SELECT 1 FROM esec e WHERE e.tip = validari.tip) THEN RAISE EXCEPTION 'Esec la %', tip; END IF; "
           "PERFORM validari_server(dela, la, dep, tip, idsoc); END $$");
    }
    // March without negative stock and without documents still to carry through.
    exec("UPDATE statisticaproduse SET \"stoc cantitativ\" = 0 WHERE \"stoc cantitativ\" < 0");
    exec(QStringLiteral("DELETE FROM cap_iesiri WHERE ec IN (5, 6) AND \"data documentului\" < '%1-04-01'").arg(kYear));
    exec(QStringLiteral("DELETE FROM capdocint WHERE (transferat = 'N' OR ec IN (55, 56)) AND \"data documentului\" < '%1-04-01'").arg(kYear));
    exec(QStringLiteral("UPDATE capdocint SET validat = 0; UPDATE cap_iesiri SET validat = 0; UPDATE zconta_capinregistrari SET validat = 0"));
  }
  static void exec(const QString& sql) {
    PGresult* r = PQexec(conn()->raw(), sql.toUtf8().constData());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    const std::string err = PQerrorMessage(conn()->raw());
    PQclear(r);
    if (!ok) throw std::runtime_error(sql.toStdString() + ": " + err);
  }
  static QString calls() {
    QStringList out;
    ado::RecordsetPtr rs = conn()->Execute("SELECT dep, tip FROM apeluri ORDER BY n");
    for (; !rs->EOF_(); rs->MoveNext()) out << rs->fields()[0].Value().toString() + " " + rs->fields()[1].Value().toString();
    return out.join(", ");
  }
  ValidareDate* open(Host& host) {
    host.apel("validare");
    return com::SingleWindow<ValidareDate>::current();
  }
};

QString shortDay(const QDate& d) { return QLocale::system().toString(d, QLocale::ShortFormat); }

}  // namespace

// Three depots, two chosen, two stock families and two journals: the warning, then the families depot by
// depot in list order and the journals with depot 0, in one transaction; the bar ends at 450 of 500.
TEST(ValidationWindow, CallsDepotByDepotThenTheJournals) {
  outside::FakeMessages messages;
  Validation v;
  Host host;
  ValidareDate* w = v.open(host);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Caption(), "Validare Date");
  EXPECT_EQ(w->lstDep->ListCount(), 3);
  EXPECT_EQ(w->lstDep->List(0).section('-', 0, 0), "1");
  EXPECT_EQ(w->a->Max(), 500);
  // The pickers open on the month of the working date; the first accepts the last day of the year before.
  EXPECT_EQ(w->PinaLa(1)->Value(), QDate(kYear, 3, 1));
  EXPECT_EQ(w->PinaLa(0)->Value(), QDate(kYear, 3, 31));
  EXPECT_EQ(w->PinaLa(1)->MinDate(), QDate(kYear - 1, 12, 31));
  EXPECT_EQ(w->PinaLa(0)->MinDate(), QDate(kYear, 1, 1));

  w->lstDep->setSelected(0, true);
  w->lstDep->setSelected(2, true);
  w->lstGest->setSelected(3, true);   // Documente Clienti
  w->lstGest->setSelected(5, true);   // Operatiuni Speciale Stocuri
  w->lstConta->setSelected(1, true);  // Vanzari
  w->lstConta->setSelected(4, true);  // Operatiuni Diverse
  int bar = -1;
  messages.onMessage([&](const outside::RecordedMessage& m) {
    if (m.icon == 64) bar = w->a->Value();
  });
  w->cmdAction(0)->click();
  settle();
  ASSERT_EQ(messages.calls().size(), 2) << messages.prompts().join(" / ").toStdString();
  EXPECT_EQ(messages.calls()[0].prompt,
            "Atentie acesta operatiune duce la imposibilitatea modificarii documentelor  \n Pentru perioada " +
                shortDay(QDate(kYear, 3, 1)) + "-" + shortDay(QDate(kYear, 3, 31)) + "\nDoriti sa continuati ?");
  EXPECT_EQ(messages.calls()[0].buttons, 4);
  EXPECT_EQ(messages.last().prompt, "Operatiune incheiata cu succes ! ");
  EXPECT_EQ(v.calls(), "1 vdc, 1 vos, 3 vdc, 3 vos, 0 vjv, 0 vod");
  EXPECT_EQ(bar, 450);
  messages.onMessage({});
  EXPECT_EQ(w->a->Value(), 0);
  EXPECT_TRUE(w->isEnabled());
  // What the calls closed: the chosen depots' clients and others, the two journals.
  const QString march = QStringLiteral("%1-03-31").arg(kYear);
  const auto days = [](const QString& sql, const QVariantList& p = {}) {
    ado::RecordsetPtr rs = conn()->Execute(sql, p);
    QStringList out;
    for (int i = 0; i < rs->fields().Count(); ++i) {
      const QVariant v = rs->fields()[i].Value();
      out << (v.isNull() ? QStringLiteral("-") : v.toDate().toString(Qt::ISODate));
    }
    return out.join(' ');
  };
  for (int dep : {1, 2, 3})
    EXPECT_EQ(days("SELECT Clienti, Altele, Furnizori FROM Depozite WHERE Depozit = ?", {dep}),
              dep == 2 ? "- - -" : march + " " + march + " -")
        << dep;
  EXPECT_EQ(days("SELECT JV, OD, JC FROM AdmVarnel.dbo.Societati WHERE Id = ?", {idDemo()}), march + " " + march + " -");
  EXPECT_EQ(text("SELECT COUNT(*) FROM Cap_IESIRI WHERE Validat = 0 AND Depozit IN (1, 3) AND [Data Documentului] >= ? "
                 "AND [Data Documentului] < ?", {QDate(kYear, 3, 1).startOfDay(), QDate(kYear, 4, 1).startOfDay()}),
            "0");
  EXPECT_NE(text("SELECT COUNT(*) FROM Cap_IESIRI WHERE Validat = 0 AND Depozit = 2 AND [Data Documentului] >= ? "
                 "AND [Data Documentului] < ?", {QDate(kYear, 3, 1).startOfDay(), QDate(kYear, 4, 1).startOfDay()}),
            "0");

  // The global validation: the warning, then one call for everything.
  Validation again;
  messages.clear();
  w->trGlobal->setValue(1);
  w->cmdAction(0)->click();
  settle();
  EXPECT_EQ(messages.calls().size(), 2);
  EXPECT_EQ(Validation::calls(), "0 glo");
  closeAll();
  EXPECT_EQ(host.exits, 1);
}

// What stops a run before any call: No to the warning, a stock family without a depot, negative stock (one
// message listing the products), documents still to carry through (one message each); a call that fails
// undoes the whole run, says "number - description" and leaves the window usable.
TEST(ValidationWindow, ChecksAndFailures) {
  outside::FakeMessages messages;
  Validation v;
  Host host;
  ValidareDate* w = v.open(host);
  w->lstGest->setSelected(1, true);  // Documente Furnizori
  w->lstConta->setSelected(0, true);  // Cumparari

  // No depot for a stock family.
  w->cmdAction(0)->click();
  EXPECT_EQ(messages.last().prompt, "Alegeti cel putin un depozit pentru documentele de gestiune !");
  w->lstDep->setSelected(1, true);

  // No to the warning.
  messages.clear();
  messages.answer(outside::mb::No);
  w->cmdAction(0)->click();
  EXPECT_EQ(messages.calls().size(), 1);
  EXPECT_TRUE(w->isEnabled());

  // Two products below zero at the end of March.
  const QString two = "(SELECT DISTINCT c.\"cod produs\", c.\"denumire produs\" FROM coduriprodus c JOIN statisticaproduse s "
                      "ON s.\"cod produs\" = c.\"cod produs\" AND s.luna = 3 ORDER BY c.\"denumire produs\" LIMIT 2) AS d";
  Validation::exec("UPDATE statisticaproduse SET \"stoc cantitativ\" = -2 WHERE luna = 3 AND \"cod produs\" IN "
                   "(SELECT d.\"cod produs\" FROM " + two + ")");
  messages.clear();
  w->cmdAction(0)->click();
  ASSERT_EQ(messages.calls().size(), 2);
  QString expected = "ATENTIE !   Nu puteti realiza validarea deoarece urmatoarele produse au stocul negativ : ";
  ado::RecordsetPtr rs = conn()->Execute(
      "SELECT TOP 2 c.[Cod Produs], c.[Denumire Produs] FROM CoduriProdus c WHERE EXISTS (SELECT 1 FROM StatisticaProduse s "
      "WHERE s.[Cod Produs] = c.[Cod Produs] AND s.Luna = 3) ORDER BY c.[Denumire Produs]");
  for (int i = 0; i < 2; ++i, rs->MoveNext())
    expected += "\n - " + rs->fields()[0].Value().toString() + "  " + rs->fields()[1].Value().toString();
  EXPECT_EQ(messages.last().prompt, expected);
  EXPECT_EQ(messages.last().icon, 16);
  Validation::exec("UPDATE statisticaproduse SET \"stoc cantitativ\" = 0 WHERE \"stoc cantitativ\" < 0");

  // An untransferred supplier invoice and a supplier's delivery note in the chosen depot.
  Validation::exec(QStringLiteral("INSERT INTO capdocint (document, ec, \"data documentului\", furnizor, depozit, transferat) VALUES "
                                  "('FA-NETR', 59, '%1-03-12', 'F1', 2, 'N'), ('AV-FURN', 55, '%1-03-13 10:00', 'F1', 2, 'D')")
                       .arg(kYear));
  messages.clear();
  w->cmdAction(0)->click();
  EXPECT_EQ(messages.prompts(),
            (QStringList{messages.calls().value(0).prompt,
                         "Aveti documente de la furnizori interni netransferate in gestiune !\nNu se poate realiza validarea datelor !",
                         "Aveti avize de la furnizori netransferate in facturi !\nNu se poate realiza validarea datelor !"}));
  EXPECT_EQ(Validation::calls(), "");
  Validation::exec("DELETE FROM capdocint WHERE document IN ('FA-NETR', 'AV-FURN')");

  // The journal's call fails after the depot's went through: nothing stays.
  Validation::exec("INSERT INTO esec VALUES ('vjc')");
  messages.clear();
  w->cmdAction(0)->click();
  settle();
  EXPECT_TRUE(messages.last().prompt.endsWith(" - Esec la vjc")) << messages.last().prompt.toStdString();
  EXPECT_EQ(messages.last().icon, 16);
  EXPECT_TRUE(w->isEnabled());
  EXPECT_EQ(w->a->Value(), 0);
  EXPECT_EQ(text("SELECT Furnizori FROM Depozite WHERE Depozit = 2"), "-");
  EXPECT_EQ(text("SELECT COUNT(*) FROM CapDocInt WHERE Validat = 1"), "0");
  EXPECT_EQ(Validation::calls(), "");  // the log went with the transaction
  closeAll();
}
