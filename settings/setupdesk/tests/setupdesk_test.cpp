// The entry point and the rights check: routing by caption, Iesire to every caller, the rights rows
// of Drepturi as Vezi reads them, and the number text of statements.
#include "common.h"
#include "db/tool/dbtool.h"
#include "platform/com/events.h"
#include "platform/com/invoke.h"
#include "platform/com/registry.h"
#include "platform/forms/convert.h"
#include "settings/setupdesk/confdocout.h"
#include "settings/setupdesk/griddetail.h"
#include "settings/setupdesk/gridcomun.h"

#include <QLocale>
#include <libpq-fe.h>
#include <gtest/gtest.h>

using namespace setupdesk;
using namespace sdtest;

namespace {

class EntryPoint : public ::testing::Test {
protected:
  // The message service of an earlier test's Apel answers to that test's double.
  void SetUp() override { delete stare().mesaje.data(); }
  void TearDown() override {
    InchideTot();
    settle();
  }
  outside::FakeMessages messages;
};

}  // namespace

TEST(Routing, CaptionsGoToTheirScreensExactly) {
  struct Case {
    const char* caption;
    const char* ecran;
    const char* catalog;
    const char* cod;
  } cases[] = {
      {"Salarii", "Salarii", "", ""},
      {"salarii", "GridComun", "salarii", ""},
      {"Banca Tert", "GridComun", "Banci", ""},
      {"Parametrii societate", "ParamSocietate", "", ""},
      {"Documente de iesire", "ConfDocOut", "", "4341"},
      {"Serii Avize", "ConfDocOut", "", "4341"},
      {"serii avize", "GridComun", "serii avize", ""},
      {"Rate TVA", "GridComun", "Rate TVA", ""},
      {"Terti", "GridComun", "Terti", ""},
  };
  for (const Case& c : cases) {
    const Ruta r = rutare(c.caption);
    EXPECT_EQ(r.ecran, c.ecran) << c.caption;
    EXPECT_EQ(r.catalog, c.catalog) << c.caption;
    EXPECT_EQ(r.cod, c.cod) << c.caption;
  }
}

TEST_F(EntryPoint, ScreensOpenWithTheirCodesAndTheCatalogsKeepTheirOwn) {
  QStringList opened;
  for (const char* s : {"Salarii", "ParamSocietate", "ConfDocOut"})
    inregistreazaEcran(s, [&opened, s] { opened << s; });
  Caller caller;
  caller.apel("Documente de iesire");
  EXPECT_EQ(stare().codDeschidere, "4341");
  caller.apel("Banca Tert");
  ASSERT_NE(GridComun::current(), nullptr);
  EXPECT_EQ(GridComun::current()->Caption(), "Banci");
  EXPECT_EQ(GridComun::current()->codOperatie(), "4311");
  caller.apel("Salarii");
  caller.apel("Serii Avize");
  EXPECT_EQ(stare().codDeschidere, "4341");
  EXPECT_EQ(GridComun::current()->codOperatie(), "4311");  // the list open meanwhile keeps its own
  caller.apel("Parametrii societate");
  EXPECT_EQ(opened, QStringList({"ConfDocOut", "Salarii", "ConfDocOut", "ParamSocietate"}));
  EXPECT_EQ(stare().idSoc, idDemo());
  EXPECT_EQ(stare().idUser, idTest());
  EXPECT_TRUE(messages.calls().isEmpty());
}

TEST_F(EntryPoint, EveryCallerIsToldOnceWhenTheWindowsClose) {
  Caller first, second;
  first.apel("Banci");
  second.apel("Rate TVA");  // the same list window, now on the VAT rates
  GridComun* w = GridComun::current();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Caption(), "Rate TVA");
  w->cmdAction(3)->click();
  settle();
  EXPECT_EQ(first.iesiri, 1);
  EXPECT_EQ(second.iesiri, 1);
  EXPECT_EQ(GridComun::current(), nullptr);

  // With no window open Iesire still comes, once.
  first.apel("Banci");
  GridComun::current()->UnloadForm();
  settle();
  InchideTot();
  EXPECT_EQ(first.iesiri, 2);
  InchideTot();
  EXPECT_EQ(first.iesiri, 2);
  EXPECT_EQ(second.iesiri, 1);
}

TEST_F(EntryPoint, TheCloseBoxOfTheListClosesTheEditorsToo) {
  Caller caller;
  caller.apel("Coduri vamale");
  GridComun* w = GridComun::current();
  w->cmdAction(0)->click();  // add: the editor opens
  ASSERT_NE(GridDetail::current(), nullptr);
  EXPECT_FALSE(w->isEnabled());
  w->close();
  settle();
  EXPECT_EQ(GridDetail::current(), nullptr);
  EXPECT_EQ(GridComun::current(), nullptr);
  EXPECT_EQ(caller.iesiri, 1);
}

TEST_F(EntryPoint, ACaptionWithoutACatalogSaysSoAndGivesTheCallerItsWindowBack) {
  Caller caller;
  caller.apel("Terti");
  EXPECT_EQ(GridComun::current(), nullptr);
  ASSERT_EQ(messages.calls().size(), 1);
  EXPECT_EQ(messages.last().prompt, "Nu exista o lista de configurare pentru \"Terti\".");
  EXPECT_EQ(caller.iesiri, 1);
}

// The rights of four users over two companies, and what Vezi answers through VerificaDreptul.
TEST_F(EntryPoint, TheMostSpecificRightDecides) {
  ado::Connection* c = db();
  const int demo = idDemo();
  c->Execute("INSERT INTO AdmVarnel.dbo.Utilizatori (Nume, Parola, Activ) VALUES ('ana.mărgărit', 'x', 1), "
             "('ștefan.țurcanu', 'x', 1), ('ion.inactiv', 'x', 0), ('fara.drepturi', 'x', 1)");
  auto id = [&](const char* nume) {
    return c->Execute("SELECT Id FROM AdmVarnel.dbo.Utilizatori WHERE Nume = ?", {QString::fromUtf8(nume)})->fields()[0].toInt();
  };
  const int ana = id("ana.mărgărit"), stefan = id("ștefan.țurcanu"), inactiv = id("ion.inactiv"), fara = id("fara.drepturi");
  const QVariant toate;  // every company, every kind
  testing_db::insertRows(c, "AdmVarnel.dbo.Drepturi", {"IdUtilizator", "IdSoc", "Nr", "Tip", "Permis"},
                         {{ana, toate, "*", toate, 1},
                          {ana, toate, "4311", "S", 0},
                          {ana, demo, "4311", "S", 1},
                          {ana, toate, "4322", toate, 0},
                          {ana, toate, "4322", "M", 1},
                          {stefan, demo, "441", "A", 1},
                          {stefan, demo, "441", "A", 0},
                          {inactiv, toate, "*", toate, 1}});
  struct Case {
    int user;
    int soc;
    const char* cod;
    const char* tip;
    bool allowed;
  } cases[] = {
      {ana, demo, "4311", "S", true},      // the company's row outweighs the denial everywhere
      {ana, 999, "4311", "S", false},      // elsewhere the denial of the code and kind stands
      {ana, 999, "4311", "A", true},       // every other code and kind
      {ana, demo, "4322", "A", false},     // the code's denial outweighs the general right
      {ana, demo, "4322", "M", true},      // the kind's right outweighs the code's denial
      {ana, demo, "", "A", false},         // no code, no right
      {stefan, demo, "441", "A", false},   // two rows of one weight: the denial wins
      {stefan, demo, "441", "M", false},   // no row
      {inactiv, demo, "4311", "A", false}, // an inactive user
      {fara, demo, "4311", "A", false},    // no rights at all
      {idTest(), demo, "4341", "S", true}, // the tests' user may do everything
  };
  for (const Case& k : cases) {
    messages.clear();
    stare().conexiune = app();
    stare().idSoc = k.soc;
    stare().idUser = k.user;
    EXPECT_EQ(VerificaDreptul(k.cod, k.tip), k.allowed) << k.user << " " << k.soc << " " << k.cod << " " << k.tip;
    if (k.allowed) {
      EXPECT_TRUE(messages.calls().isEmpty());
    } else {
      ASSERT_EQ(messages.calls().size(), 1);
      EXPECT_EQ(messages.last().prompt, "Pentru aceasta operatiune nu aveti acces!\r\nContactati administratorul de retea !");
      EXPECT_EQ(messages.last().title, "Cerere respinsa!");
      EXPECT_EQ(messages.last().icon, 64);
      EXPECT_EQ(messages.last().x, 3000);
      EXPECT_EQ(messages.last().y, 4500);
    }
  }
}

TEST_F(EntryPoint, ARefusedAddOpensNothingAndAFailedCheckLetsNothingThrough) {
  ado::Connection* c = db();
  c->Execute("INSERT INTO AdmVarnel.dbo.Utilizatori (Nume, Parola, Activ) VALUES ('doar.citire', 'x', 1)");
  const int user = c->Execute("SELECT Id FROM AdmVarnel.dbo.Utilizatori WHERE Nume = 'doar.citire'")->fields()[0].toInt();
  Caller caller;
  caller.apel("Banci", user);
  GridComun* w = GridComun::current();
  const long rows = w->myGrid->RecordCount();
  w->cmdAction(0)->click();
  EXPECT_EQ(GridDetail::current(), nullptr);
  EXPECT_TRUE(w->isEnabled());
  EXPECT_EQ(messages.last().title, "Cerere respinsa!");
  w->cmdAction(2)->click();
  EXPECT_EQ(w->myGrid->RecordCount(), rows);

  // The procedure cannot be run: the command is refused with the reason.
  messages.clear();
  stare().idUser = idTest();
  stare().conexiune = c;  // the session that hid the procedure in its transaction asks
  c->BeginTrans();
  PQclear(PQexec(c->raw(), "ALTER FUNCTION admvarnel.vezi(text, text, bigint, bigint) RENAME TO vezi_ascunsa"));
  const bool allowed = VerificaDreptul("4311", "A");
  c->RollbackTrans();
  EXPECT_EQ(count("SELECT count(*) FROM pg_proc WHERE proname = 'vezi'"), 1);
  EXPECT_FALSE(allowed);
  ASSERT_EQ(messages.calls().size(), 1);
  EXPECT_TRUE(messages.last().prompt.startsWith("Dreptul de acces nu a putut fi verificat:")) << messages.last().prompt.toStdString();
  EXPECT_TRUE(messages.last().prompt.contains("Vezi")) << messages.last().prompt.toStdString();

  // The procedure answers nothing: that is no right either.
  messages.clear();
  c->BeginTrans();
  PQclear(PQexec(c->raw(), "CREATE OR REPLACE FUNCTION admvarnel.vezi(nr text, tip text, p_utilizator bigint, idsoc bigint) "
                           "RETURNS int LANGUAGE sql AS 'SELECT NULL::int'"));
  const bool unanswered = VerificaDreptul("4311", "A");
  c->RollbackTrans();
  EXPECT_FALSE(unanswered);
  ASSERT_EQ(messages.calls().size(), 1);
  EXPECT_EQ(messages.last().title, "Cerere respinsa!");
  EXPECT_EQ(VerificaDreptul("4311", "A"), true);  // the user of the tests has every right
}

// Two screens open together each check the right they were opened with, whatever was opened after.
TEST_F(EntryPoint, TwoWindowsOpenTogetherNeverLendEachOtherRights) {
  inregistreazaEcran("ConfDocOut", [] { ConfDocOut::Deschide(); });
  ado::Connection* c = db();
  c->Execute("INSERT INTO AdmVarnel.dbo.Utilizatori (Nume, Parola, Activ) VALUES ('doar.serii', 'x', 1), ('doar.banci', 'x', 1)");
  auto id = [&](const char* nume) {
    return c->Execute("SELECT Id FROM AdmVarnel.dbo.Utilizatori WHERE Nume = ?", {QString::fromLatin1(nume)})->fields()[0].toInt();
  };
  testing_db::insertRows(c, "AdmVarnel.dbo.Drepturi", {"IdUtilizator", "IdSoc", "Nr", "Tip", "Permis"},
                         {{id("doar.serii"), QVariant(), "4341", QVariant(), 1}, {id("doar.banci"), QVariant(), "4311", QVariant(), 1}});
  const QString refuz = "Pentru aceasta operatiune nu aveti acces!\r\nContactati administratorul de retea !";
  struct Case {
    const char* user;
    const char* primul;  // the screen opened first; the other one is opened after it
    bool banci, serii;   // what the user may change in each
  } cases[] = {{"doar.serii", "Banca Tert", false, true},
               {"doar.serii", "Documente de iesire", false, true},
               {"doar.banci", "Banca Tert", true, false},
               {"doar.banci", "Documente de iesire", true, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.user) + " " + k.primul);
    messages.clear();
    Caller caller;
    const QString primul = QString::fromLatin1(k.primul);
    caller.apel(primul, id(k.user));
    caller.apel(primul == u"Banca Tert" ? "Documente de iesire" : "Banca Tert", id(k.user));
    GridComun* banci = GridComun::current();
    ConfDocOut* serii = ConfDocOut::current();
    ASSERT_NE(banci, nullptr);
    ASSERT_NE(serii, nullptr);

    banci->cmdAction(0)->click();  // Adauga in the banks' list
    EXPECT_EQ(GridDetail::current() != nullptr, k.banci);
    if (GridDetail::current()) GridDetail::current()->cmdAction(1)->click();
    serii->cmdAction(0)->click();  // Adauga in the series window
    EXPECT_EQ(serii->mod == ConfDocOut::Mod::Adaugare, k.serii);
    if (serii->mod == ConfDocOut::Mod::Adaugare) serii->cmdCancel->click();
    settle();
    ASSERT_EQ(messages.calls().size(), 1);  // one refusal, from the screen without the right
    EXPECT_EQ(messages.last().prompt, refuz);
    InchideTot();
    settle();
  }
}

// The server's technical texts reach the user in Romanian; the refusals the database's own functions raise
// (a guard's, a delete's) as they are, whatever their state. The errors are as the data layer gives them: for
// the server's own words, its Romanian message with the words apart.
TEST(ServerErrors, TechnicalTextsAreToldInRomanian) {
  const struct {
    const char* state;
    const char* server;  // the server's own words; none for a message of the database's functions
    const char* description;
    const char* shown;
  } cases[] = {
      {"22001", "value too long for type character varying(50)", "Adaugarea in Banci nu a reusit: ...",
       "Un text este mai lung decat poate pastra baza de date.\r\nNimic nu a fost salvat."},
      {"23514", "value for domain varchar_50 violates check constraint \"varchar_50_check\"", "Modificarea in Banci nu a reusit: ...",
       "O valoare nu respecta regulile bazei de date (lungime sau domeniu).\r\nNimic nu a fost salvat."},
      {"22003", "numeric field overflow", "Modificarea in Banci nu a reusit: ...", "O valoare numerica este prea mare.\r\nNimic nu a fost salvat."},
      {"23505", "duplicate key value violates unique constraint", "Adaugarea in Banci nu a reusit: ...",
       "Exista deja o inregistrare cu aceasta cheie !"},
      {"42501", "permission denied for table drepturi", "Citirea datelor nu a reusit: programul nu are dreptul la aceasta operatie (cod 42501). ...",
       "Citirea datelor nu a reusit: programul nu are dreptul la aceasta operatie (cod 42501). ..."},
      {"23503", "", "Banca 91 nu poate fi stearsa: o folosesc 1 documente de incasare sau plata.",
       "Banca 91 nu poate fi stearsa: o folosesc 1 documente de incasare sau plata."},
      {"23514", "", "Data documentului introdus nu poate fi mai mica decit data ultimei validari \nData ultimei validari : 31/10/2026",
       "Data documentului introdus nu poate fi mai mica decit data ultimei validari \nData ultimei validari : 31/10/2026"},
  };
  for (const auto& c : cases) {
    ado::Error e(ado::err::SqlError, QString::fromUtf8(c.description), QString::fromLatin1(c.state));
    e.ServerText = QString::fromUtf8(c.server);
    EXPECT_EQ(mesajEroare(e), QString::fromUtf8(c.shown)) << c.state << " " << c.server;
  }
}

TEST(NumberText, DecimalPointWhateverTheLocale) {
  const auto before = forms::regional();
  for (const char* locale : {"ro_RO", "en_US"}) {
    forms::setRegional(forms::regionalFor(QLocale(QString::fromLatin1(locale))));
    EXPECT_EQ(ScrieNumarSql(0.1), "0.1") << locale;
    EXPECT_EQ(ScrieNumarSql(1234.5), "1234.5") << locale;
    EXPECT_EQ(ScrieNumarSql(-19), "-19") << locale;
  }
  forms::setRegional(before);
}

TEST_F(EntryPoint, TheHostCreatesItByProgIdAndCallsItLateBound) {
  std::unique_ptr<QObject> obj(com::createObject("SetupDesk.Parametraj"));
  ASSERT_NE(obj, nullptr);
  int iesiri = 0;
  com::connectEvent(obj.get(), "Iesire", obj.get(), [&](QVariantList&) { ++iesiri; });
  com::invoke(obj.get(), "Apel", {QVariant::fromValue(db()), QStringLiteral("Banca Tert"), idDemo(), idTest()});
  GridComun* w = GridComun::current();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Caption(), "Banci");
  EXPECT_TRUE(w->Topmost());
  w->cmdAction(3)->click();
  EXPECT_EQ(iesiri, 1);
}

// What catastif-db grant and revoke write is what the rights check then answers.
TEST_F(EntryPoint, GrantAndRevokeWriteTheRowsTheCheckReads) {
  ado::Connection* c = db();
  c->Execute("INSERT INTO AdmVarnel.dbo.Utilizatori (Nume, Parola, Activ) VALUES ('contabil.șef', 'x', 1)");
  const int user = c->Execute("SELECT Id FROM AdmVarnel.dbo.Utilizatori WHERE Nume = 'contabil.șef'")->fields()[0].toInt();
  dbtool::Tool tool(testing_db::connectionString());
  auto allowed = [&](const char* cod, const char* tip) {
    stare().conexiune = app();
    stare().idSoc = idDemo();
    stare().idUser = user;
    return VerificaDreptul(cod, tip);
  };
  EXPECT_FALSE(allowed("4311", "A"));
  tool.setRight("contabil.șef", {}, {}, {}, true);
  EXPECT_TRUE(allowed("4311", "S"));
  tool.setRight("contabil.șef", "Demo", "4311", "S", false);
  EXPECT_FALSE(allowed("4311", "S"));
  EXPECT_TRUE(allowed("4311", "M"));
  tool.setRight("contabil.șef", "Demo", "4311", "s", true);  // replaces the denial
  EXPECT_TRUE(allowed("4311", "S"));
  EXPECT_EQ(count("SELECT count(*) FROM AdmVarnel.dbo.Drepturi WHERE IdUtilizator = ?", {user}), 2);
  EXPECT_THROW(tool.setRight("nimeni", {}, {}, {}, true), ado::Error);
  EXPECT_THROW(tool.setRight("contabil.șef", "Nu Exista SRL", {}, {}, true), ado::Error);
  EXPECT_THROW(tool.setRight("contabil.șef", {}, {}, "X", true), ado::Error);
}
