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
    c->Execute("INSERT INTO AdmVarnel.dbo.Utilizatori (Nume, Parola, Activ) VALUES (?, crypt(?, gen_salt('bf')), 1)",
               QVariantList{"operator", "Parola-Run7"});
    c->Execute("INSERT INTO AdmVarnel.dbo.Societati (Societate, DenumireS, Exercitiu) VALUES (?, ?, ?)",
               QVariantList{"Proba", "Proba SRL", 2026});
    PQclear(PQexec(c->raw(), "CREATE SCHEMA proba_2026"));  // DDL goes around the translator
    c->InvalidateCatalog();
  }
  QStringList base() const {
    return {"Sample.clsSample", "--user", "operator", "--password-stdin", "--company", "proba", "--date",
            "31/03/2026"};
  }
  QTemporaryDir dir;
};

TEST_F(HeadlessRun, CallsTheEntrySetsControlsClicksWaitsForTheReportAndExportsIt) {
  const QString file = dir.filePath("raport.txt");
  const Outcome r = catastif(base() + QStringList{"--method", "Incarca", "--arg", "Vanzari", "--arg", "@SocPrefix",
                                              "--set", "txtNume=Ion", "--click", "cmdAfiseaza", "--export", file},
                         "Parola-Run7\n");
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.contains("[Proba] Salut, Ion!")) << r.out.toStdString();
  EXPECT_TRUE(r.out.contains("Exportat: " + file)) << r.out.toStdString();
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // the viewer was busy for a while after the click: the export waited for it
  EXPECT_EQ(QString::fromUtf8(f.readAll()), "Vanzari: Ion (Proba_2026.dbo.)\n");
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
      {{"--method", "Incarca", "--arg", "Vanzari"}, "gresita\n", 2, {}, "Nume de utilizator sau parola gresita."},
      // the entry method fails: its error is shown and the run fails
      {{"--method", "Esueaza", "--arg", "3021"}, "Parola-Run7\n", 1, {"[EROARE!] 3021 - Eroare de proba"}, ""},
      // a click whose handler fails is shown; the run goes on
      {{"--method", "Incarca", "--arg", "Vanzari", "--click", "cmdEsec"}, "Parola-Run7\n", 0,
       {"[EROARE!] -2147217900 - Sintaxa gresita"}, ""},
      // a failure in work the event loop runs later is caught by the application's last guard
      {{"--method", "Incarca", "--arg", "Vanzari", "--click", "cmdTarziu", "--set", "txtNume=Ana", "--click",
        "cmdAfiseaza"},
       "Parola-Run7\n", 0, {"[EROARE!] 91 - Object variable or With block variable not set", "[Proba] Salut, Ana!"}, ""},
      {{"--method", "Incarca", "--arg", "Vanzari", "--set", "txtLipsa=1"}, "Parola-Run7\n", 1, {}, "Controlul txtLipsa nu exista."},
      // a dialog waiting for an answer is printed, closed, and fails the step, within the time given
      {{"--method", "Incarca", "--arg", "Vanzari", "--timeout", "5", "--click", "cmdDialog"}, "Parola-Run7\n", 1,
       {"[Imprimanta] Alegeti imprimanta"}, "O fereastra de dialog astepta un raspuns"},
      // nothing shown to export
      {{"--method", "Incarca", "--arg", "Vanzari", "--export", "x.pdf"}, "Parola-Run7\n", 1, {}, "Nu este afisat niciun raport"},
      // not in the menu and no method given
      {{}, "Parola-Run7\n", 2, {}, "nu este in meniu"},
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
  const Outcome su = catastif(base() + QStringList{"--method", "Incarca"}, "Parola-Run7\n", testing_db::connectionString());
  EXPECT_EQ(su.status, 1);
  EXPECT_TRUE(su.err.contains("superutilizator")) << su.err.toStdString();
}

}  // namespace
