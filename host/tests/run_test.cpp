// `catastif run` as a script runs it: the program on the tests' sample component, signed in against
// this binary's database clone.
#include "platform/ado/ado.h"
#include "platform/testing/testdb.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <libpq-fe.h>

namespace {

struct Outcome {
  int status = -1;
  QString out, err;
};

Outcome catastif(const QStringList& args, const QByteArray& stdinText,
                 const QString& conninfo = testing_db::applicationConnectionString()) {  // as the program connects
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("CATASTIF_DB", conninfo);
  env.insert("CATASTIF_PLUGIN_DIR", COM_SAMPLE_DIR);
  env.insert("QT_QPA_PLATFORM", "offscreen");
  p.setProcessEnvironment(env);
  p.start(CATASTIF_EXE, QStringList{"run"} + args);
  p.write(stdinText);
  p.closeWriteChannel();
  Outcome r;
  if (!p.waitForFinished(120000)) {
    p.kill();
    p.waitForFinished();
    return r;
  }
  r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = QString::fromUtf8(p.readAllStandardOutput());
  r.err = QString::fromUtf8(p.readAllStandardError());
  return r;
}

struct HeadlessRun : ::testing::Test {
  static void SetUpTestSuite() {
    ado::Connection* c = testing_db::connection();
    for (const char* name : {"operator", "fara.drept"})
      c->Execute("INSERT INTO AdmVarnel.dbo.Utilizatori (Nume, Parola, Activ) VALUES (?, crypt(?, gen_salt('bf')), 1)",
                 QVariantList{name, "Parola-Run7"});
    // The operator may open every window; the other user has no right at all.
    c->Execute("INSERT INTO AdmVarnel.dbo.Drepturi (IdUtilizator, IdSoc, Nr, Tip, Permis) "
               "SELECT Id, NULL, '*', NULL, 1 FROM AdmVarnel.dbo.Utilizatori WHERE Nume = 'operator'");
    c->Execute("INSERT INTO AdmVarnel.dbo.Societati (Societate, DenumireS, Exercitiu) VALUES (?, ?, ?)",
               QVariantList{"Proba", "Proba SRL", 2026});
    PQclear(PQexec(c->raw(), "CREATE SCHEMA proba_2026"));  // DDL goes around the translator
    c->InvalidateCatalog();
  }
  QStringList base(const QString& user = "operator") const {
    return {"Sample.clsSample", "--user", user, "--password-stdin", "--company", "proba", "--date", "31/03/2026"};
  }
  QTemporaryDir dir;
};

// The menu's first command of the ProgID; a list value chosen by its text in any case, the third box of
// a control array ticked, Enter pressed in a field that starts the report.
TEST_F(HeadlessRun, CallsTheEntrySetsControlsPressesKeysWaitsForTheReportAndExportsIt) {
  const QString file = dir.filePath("raport.txt");
  const Outcome r = catastif(base() + QStringList{"--set", "txtNume=Ion", "--set", "cmbLuna=februarie", "--set", "chk(2)=1",
                                                  "--key", "txtNume=Enter", "--export", file},
                             "Parola-Run7\n");
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.contains("[Proba] Salut, Ion!")) << r.out.toStdString();
  EXPECT_TRUE(r.out.contains("Exportat: " + file)) << r.out.toStdString();
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // the viewer was busy for a while after the key: the export waited for it
  EXPECT_EQ(QString::fromUtf8(f.readAll()), "Vanzari: Ion (Proba_2026.dbo.) Februarie 0,00  [001]\n");
}

TEST_F(HeadlessRun, PrintsTheErrorsTheSystemShowsAndFailsWhereAStepCannotBeDone) {
  struct Case {
    QStringList extra;
    QByteArray password;
    int status;
    QStringList out;  // lines printed, in this order
    QString err;
  } cases[] = {
      // wrong password: refused before anything is created
      {{}, "gresita\n", 2, {}, "Nume de utilizator sau parola gresita."},
      // the entry method fails: its error is shown and the run fails
      {{"--method", "Esueaza", "--arg", "3021"}, "Parola-Run7\n", 1, {"[EROARE!] 3021 - Eroare de proba"}, ""},
      // a click whose handler fails is shown; the run goes on, and ends as failed: an error was shown
      {{"--click", "cmdEsec"}, "Parola-Run7\n", 1, {"[EROARE!] -2147217900 - Sintaxa gresita"}, ""},
      // a failure in work the event loop runs later is caught by the application's last guard
      {{"--click", "cmdTarziu", "--set", "txtNume=Ana", "--click", "cmdAfiseaza"},
       "Parola-Run7\n", 1, {"[EROARE!] 91 - Object variable or With block variable not set", "[Proba] Salut, Ana!"}, ""},
      // a message that only informs leaves the run a success
      {{"--set", "txtNume=Ion", "--click", "cmdAfiseaza"}, "Parola-Run7\n", 0, {"[Proba] Salut, Ion!"}, ""},
      {{"--set", "txtLipsa=1"}, "Parola-Run7\n", 1, {}, "Controlul txtLipsa nu exista."},
      // a dialog waiting for an answer is printed, closed, and fails the step, within the time given
      {{"--timeout", "5", "--click", "cmdDialog"}, "Parola-Run7\n", 1, {"[Imprimanta] Alegeti imprimanta"},
       "O fereastra de dialog astepta un raspuns"},
      // nothing shown to export
      {{"--export", "x.pdf"}, "Parola-Run7\n", 1, {}, "Nu este afisat niciun raport"},
  };
  for (const Case& c : cases) {
    const Outcome r = catastif(base() + c.extra, c.password);
    EXPECT_EQ(r.status, c.status) << c.extra.join(' ').toStdString() << "\n" << r.out.toStdString() << r.err.toStdString();
    qsizetype at = 0;
    for (const QString& line : c.out) {
      const qsizetype found = r.out.indexOf(line, at);
      EXPECT_GE(found, 0) << line.toStdString() << " in\n" << r.out.toStdString();
      at = found < 0 ? at : found;
    }
    if (!c.err.isEmpty()) {
      EXPECT_TRUE(r.err.contains(c.err)) << r.err.toStdString();
    }
  }
  // without --password-stdin the program does not start
  EXPECT_EQ(catastif({"Sample.clsSample", "--user", "operator"}, "").status, 2);
  // nor as a superuser of the server
  const Outcome su = catastif(base(), "Parola-Run7\n", testing_db::connectionString());
  EXPECT_EQ(su.status, 1);
  EXPECT_TRUE(su.err.contains("superutilizator")) << su.err.toStdString();
}

// A step does only what a user at the screen could do: choose a value the list offers, type into a
// field that takes typing, reach a control that is shown and enabled. Anything else fails the run,
// naming the control and the value, and the steps after it are not done.
TEST_F(HeadlessRun, AStepAUserCouldNotDoFailsAndNamesTheControl) {
  const struct {
    QStringList steps;
    QString err;
  } cases[] = {
      {{"--set", "cmbLuna=Decembrie"}, "Controlul cmbLuna nu ofera valoarea \"Decembrie\". Valori oferite: Ianuarie, Februarie, Martie"},
      {{"--set", "txtTotal=1.000,00"}, "Controlul txtTotal nu poate fi modificat: valoarea \"1.000,00\" nu a fost scrisa."},
      {{"--set", "txtAscuns=x"}, "Controlul txtAscuns nu este afisat: pasul nu se face."},
      {{"--click", "cmdInactiv"}, "Controlul cmdInactiv nu este activ: pasul nu se face."},
      {{"--set", "chk(3)=1"}, "Controlul chk(3) nu exista."},
  };
  for (const auto& c : cases) {
    const QString file = dir.filePath("raport.txt");
    QFile::remove(file);
    const Outcome r = catastif(base() + c.steps + QStringList{"--click", "cmdAfiseaza", "--export", file}, "Parola-Run7\n");
    EXPECT_EQ(r.status, 1) << c.steps.join(' ').toStdString() << "\n" << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(c.err)) << r.err.toStdString();
    EXPECT_FALSE(r.out.contains("Salut")) << r.out.toStdString();  // the click after it was not done
    EXPECT_FALSE(QFile::exists(file));
  }
}

// Only the menu's commands run, with the arguments the menu gives them: the program's own values
// (the connection, the company's prefix, the user) cannot be replaced by the caller's, and a user
// runs only the windows he may open.
TEST_F(HeadlessRun, RunsOnlyTheMenusCommandsWithTheProgramsOwnValuesForTheUserWithTheRight) {
  const struct {
    QString user;
    QStringList extra;
    QString err;
  } cases[] = {
      {"operator", {"--method", "Incarca", "--arg", "Vanzari", "--arg", "Demo_2026.dbo."},
       "Argumentul 2 al comenzii \"Proba vanzari\" este @SocPrefix, pe care il da programul: \"Demo_2026.dbo.\" nu se poate da"},
      {"operator", {"--method", "Incarca", "--arg", "Vanzari"}, "Comenzile meniului pentru Sample.clsSample"},
      {"operator", {"--method", "Apel", "--arg", "SELECT 1"}, "Metoda Apel nu este o comanda a meniului"},
      {"operator", {"--method", "Esueaza", "--arg", "13"}, "Argumentul 1 al comenzii \"Proba esec\" este \"3021\", nu \"13\"."},
      {"fara.drept", {}, "[Cerere respinsa!] Pentru aceasta operatiune nu aveti acces!"},
      {"fara.drept", {"--method", "Esueaza"}, "[Cerere respinsa!]"},
  };
  for (const auto& c : cases) {
    const Outcome r = catastif(base(c.user) + c.extra + QStringList{"--click", "cmdAfiseaza"}, "Parola-Run7\n");
    EXPECT_EQ(r.status, 2) << c.extra.join(' ').toStdString() << "\n" << r.out.toStdString();
    EXPECT_TRUE(r.err.contains(c.err)) << c.extra.join(' ').toStdString() << "\n" << r.err.toStdString();
    EXPECT_FALSE(r.out.contains("Salut")) << r.out.toStdString();  // no window was opened
  }
  // A ProgID no menu command has is not created at all.
  const Outcome other = catastif({"Sample.clsLinii", "--user", "operator", "--password-stdin", "--company", "proba",
                                  "--method", "Add", "--arg", "x"},
                                 "Parola-Run7\n");
  EXPECT_EQ(other.status, 2);
  EXPECT_TRUE(other.err.contains("Sample.clsLinii nu este in meniu")) << other.err.toStdString();
  // A key no keyboard has is wrong use.
  EXPECT_EQ(catastif(base() + QStringList{"--key", "txtNume=Tasta"}, "Parola-Run7\n").status, 2);
}

}  // namespace
