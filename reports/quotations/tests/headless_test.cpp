// The price offer as the menu opens it and a script runs it without a screen (`catastif run`): signed in,
// the entry called with the menu's arguments, the logo path typed, the offer exported to a PDF that carries
// the logo.
#include "db/tests/stockfixture.h"
#include "db/tool/dbtool.h"
#include "platform/testing/testdb.h"
#include "reports/frame/testkit/e2e.h"

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString run(const QString& program, const QStringList& args, const QByteArray& input = {}) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("CATASTIF_DB", testing_db::applicationConnectionString());
  env.insert("QT_QPA_PLATFORM", "offscreen");
  p.setProcessEnvironment(env);
  p.start(program, args);
  p.write(input);
  p.closeWriteChannel();
  if (!p.waitForFinished(120000)) return "timeout";
  return QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError()) +
         (p.exitCode() == 0 ? QString() : QStringLiteral("\nexit %1").arg(p.exitCode()));
}

}  // namespace

TEST(QuotationsHeadless, TheMenuCommandRunsToAPdfWithTheLogo) {
  stockfixture::connection();
  dbtool::Tool tool(testing_db::connectionString());
  tool.addUser("gestionar", "Gestiune-Stoc9");
  tool.setRight("gestionar", {}, {}, {}, true);  // every window of the menu
  QTemporaryDir dir;
  QImage logo(300, 100, QImage::Format_RGB32);
  logo.fill(QColor(0, 90, 160));
  const QString picture = dir.filePath("Sigla firmei 2026.png");
  ASSERT_TRUE(logo.save(picture));
  const QString pdf = dir.filePath("oferta.pdf");
  // No --method: the entry is called as the menu row "Oferta de pret" calls it.
  const QString out = run(CATASTIF_EXE,
                          {"run", "Quotations.clsQuotations", "--user", "gestionar", "--password-stdin", "--company",
                           stockfixture::kCompany, "--date", QString("31/03/%1").arg(stockfixture::year()), "--set",
                           "txtLogo=" + picture, "--set", "chkStoc=1", "--click", "Raport", "--export", pdf},
                          "Gestiune-Stoc9\n");
  EXPECT_FALSE(out.contains("exit ")) << out.toStdString();
  EXPECT_FALSE(out.contains("[EROARE!]")) << out.toStdString();
  const QString text = frame::testkit::pdfText(pdf);
  for (const QString& printed : {QString("Oferta de produse, servicii si mijloace fixe"), QString("SC STOCURI"),
                                 QString("Pâine albă feliată 500 g"), QString("Transport marfă")})
    EXPECT_TRUE(text.contains(printed)) << printed.toStdString() << "\n" << text.toStdString();
  // pdfimages lists the pictures of the file under two header lines.
  const QStringList images = run("pdfimages", {"-list", pdf}).trimmed().split('\n');
  EXPECT_EQ(images.size(), 3) << images.join('\n').toStdString();
}
