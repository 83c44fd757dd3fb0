// AlteIncasari on the server: the number, the amounts in lei, and what it refuses.
#include "common.h"

#include <QThread>
#include <thread>

using namespace aptest;

namespace {

struct Doc {
  QString docTert = "FCT 1";
  int ec = 102;
  double tva = 21, valoare = 121;
  QString banca = "11";
  qint64 idop = 1;
  QDateTime data = QDateTime(QDate(year(), 12, 10), QTime(0, 0));
  QString denumireBanca = "Banca Comerciala - cont curent lei";
  QString valuta = "ROL";
  double curs = 1;
  QString cont = "612", contTva = "4426", tert = "Tert", cf = "RO123";
  double accize = 0;
};

// Calls the procedure as the window does; returns the number it gave.
QString call(ado::Connection* c, const Doc& d) {
  ado::Command cmd;
  cmd.ActiveConnection = c;
  cmd.CommandText = "AlteIncasari";
  cmd.CommandType = ado::adCmdStoredProc;
  auto in = [&](const char* n, int t, const QVariant& v) { cmd.Append(cmd.CreateParameter(n, t, ado::adParamInput, 50, v)); };
  in("DocTert", ado::adVarWChar, d.docTert);
  in("ec", ado::adInteger, d.ec);
  in("TVA", ado::adDouble, d.tva);
  in("Valoare", ado::adDouble, d.valoare);
  in("Banca", ado::adVarWChar, d.banca);
  in("IdOp", ado::adBigInt, d.idop);
  in("DataDoc", ado::adDBTimeStamp, d.data);
  in("DenumireBanca", ado::adVarWChar, d.denumireBanca);
  in("TipValuta", ado::adVarWChar, d.valuta);
  in("CursValutar", ado::adDouble, d.curs);
  in("Cont", ado::adVarWChar, d.cont);
  in("ContTVA", ado::adVarWChar, d.contTva);
  in("Tert", ado::adVarWChar, d.tert);
  in("CF", ado::adVarWChar, d.cf);
  in("Accize", ado::adDouble, d.accize);
  cmd.Append(cmd.CreateParameter("IntoarceDocument", ado::adVarWChar, ado::adParamOutput, 50));
  cmd.Execute();
  return cmd.Parameter_("IntoarceDocument").Value.toString();
}

int numberOf(const QString& doc) { return doc.mid(3).toInt(); }

}  // namespace

TEST(AlteIncasari, NumbersFollowTheDemoWithoutGapsAndStoreLei) {
  setValidation({}, {});
  const int last = scalar("SELECT max(CAST(SUBSTRING(Document, 4, 6) AS int)) FROM CapApi WHERE Document LIKE 'AP %'").toInt();
  ASSERT_GT(last, 0) << "the demo has its own AP documents";

  Doc eur;
  eur.valuta = "EUR";
  eur.curs = 4.9752;
  eur.valoare = 100.01;
  eur.tva = 17.36;  // 100.01 x 21 / 121 = 17.357
  eur.accize = 0.33;
  eur.banca = "013";  // digits kept as typed: a bank of its own, beside the demo's 13 (a bank payment names a bank)
  db()->Execute("INSERT INTO Banci ([Cod Banca], [Descriere], [Cont]) SELECT '013', [Descriere], [Cont] FROM Banci "
                "WHERE [Cod Banca] = '13' AND NOT EXISTS (SELECT 1 FROM Banci WHERE [Cod Banca] = '013')");
  eur.tert = QString("Ştefănescu \"Ţara\" O'Brien; SRL").leftJustified(50, u'ă');
  const QString first = call(app(), eur);
  EXPECT_EQ(first, QString("AP %1").arg(last + 1, 6, 10, QChar('0')));
  ado::RecordsetPtr row = db()->Execute("SELECT * FROM CapApi WHERE Document = ?", {first});
  ASSERT_FALSE(row->EOF_());
  EXPECT_DOUBLE_EQ((*row)["Valoare"].toDouble(), 497.57);    // 100.01 x 4.9752 = 497.569752
  EXPECT_DOUBLE_EQ((*row)["DinCareTVA"].toDouble(), 86.37);  // 17.36 x 4.9752 = 86.369472
  EXPECT_DOUBLE_EQ((*row)["Accize"].toDouble(), 1.64);       // 1.641816
  EXPECT_DOUBLE_EQ((*row)["CursValutar"].toDouble(), 4.9752);
  EXPECT_EQ((*row)["Banca"].toString(), "013");
  EXPECT_EQ((*row)["Tert"].toString(), eur.tert);
  EXPECT_EQ((*row)["TipValuta"].toString(), "EUR");
  EXPECT_EQ((*row)["Ec"].toInt(), 102);
  EXPECT_EQ((*row)["DocumentTert"].toString(), "FCT 1");
  EXPECT_EQ((*row)["ContOP"].toString(), "612");
  EXPECT_EQ((*row)["ContTva"].toString(), "4426");
  EXPECT_EQ((*row)["CF"].toString(), "RO123");
  EXPECT_EQ((*row)["IdOp"].toInt(), 1);
  EXPECT_EQ((*row)["Validat"].toInt(), 0);
  EXPECT_EQ((*row)["Explicatie"].toString(),
            scalar("SELECT DenumireOp FROM TipuriAPi WHERE IdOp = 1").toString());

  // A save rolled back gives its number back.
  app()->BeginTrans();
  const QString lost = call(app(), Doc{});
  app()->RollbackTrans();
  EXPECT_EQ(numberOf(lost), last + 2);
  EXPECT_EQ(numberOf(call(app(), Doc{})), last + 2);
}

TEST(AlteIncasari, RefusesWholeWhatItCannotHoldNamingTheField) {
  setValidation({}, {});
  struct Case {
    const char* name;
    std::function<void(Doc&)> change;
    const char* message;
  };
  const QString tenThousand(10000, u'x');
  const QList<Case> cases = {
      {"partner document of 21", [](Doc& d) { d.docTert = QString(21, u'9'); }, "Numarul documentului tertului"},
      {"partner of 10,000", [&](Doc& d) { d.tert = tenThousand; }, "Denumirea tertului"},
      {"account of 21", [](Doc& d) { d.cont = QString(21, u'6'); }, "Contul"},
      {"tax code of 21", [](Doc& d) { d.cf = QString(21, u'1'); }, "Codul fiscal"},
      {"bank code of 11", [](Doc& d) { d.banca = QString(11, u'1'); }, "Codul bancii sau casieriei"},
      {"rate 0", [](Doc& d) { d.curs = 0; }, "Cursul valutar"},
      {"negative value", [](Doc& d) { d.valoare = -5; }, "negative"},
      {"NUL in the name", [](Doc& d) { d.tert = QString("Tert") + QChar(0) + "X"; }, ""},
      // this year's books take no day of another year
      {"the next year's February", [](Doc& d) { d.data = QDateTime(QDate(year() + 1, 2, 1), QTime()); },
       "Data 01/02/"},
      {"a day far out", [](Doc& d) { d.data = QDateTime(QDate(2099, 12, 31), QTime()); },
       "Data 31/12/2099 nu este în anul"},
  };
  const long before = count("SELECT COUNT(*) FROM CapApi");
  const int counter = count("SELECT Ultimul FROM ContoareDocumente WHERE Contor = 'AP'");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Doc d;
    c.change(d);
    app()->BeginTrans();
    try {
      call(app(), d);
      ADD_FAILURE() << "accepted";
    } catch (const ado::Error& e) {
      EXPECT_TRUE(e.Description.contains(QString::fromUtf8(c.message))) << e.Description.toStdString();
    }
    app()->RollbackTrans();
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM CapApi"), before);
  EXPECT_EQ(count("SELECT Ultimul FROM ContoareDocumente WHERE Contor = 'AP'"), counter);
}

TEST(AlteIncasari, TwoConnectionsSavingAtOnceGetConsecutiveNumbers) {
  setValidation({}, {});
  ado::Connection* a = app();
  a->BeginTrans();
  const QString first = call(a, Doc{});
  QString second;
  std::thread other([&] {
    ado::Connection b;
    b.Open(testing_db::applicationConnectionString());
    b.SetCompany(schema());
    b.BeginTrans();
    second = call(&b, Doc{});  // waits for the first save's counter row
    b.CommitTrans();
  });
  QThread::msleep(300);
  a->CommitTrans();
  other.join();
  EXPECT_EQ(numberOf(second), numberOf(first) + 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM CapApi WHERE Document IN (?, ?)", {first, second}), 2);
}

// The server's guard of validated periods, once the database has one on CapApi.
TEST(AlteIncasari, APaymentInAValidatedMonthIsRefusedByTheServer) {
  if (count("SELECT COUNT(*) FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid "
            "JOIN pg_namespace n ON n.oid = c.relnamespace WHERE c.relname = 'capapi' AND n.nspname = ? "
            "AND NOT t.tgisinternal",
            {schema()}) == 0)
    GTEST_SKIP() << "no trigger guards CapApi against validated periods in this database yet";
  setValidation(QDateTime(QDate(year(), 11, 30), QTime(0, 0)), QDateTime(QDate(year(), 11, 30), QTime(0, 0)));
  const long before = count("SELECT COUNT(*) FROM CapApi");
  Doc d;
  d.data = QDateTime(QDate(year(), 11, 20), QTime(0, 0));
  EXPECT_THROW(call(app(), d), ado::Error);
  EXPECT_EQ(count("SELECT COUNT(*) FROM CapApi"), before);
  setValidation({}, {});
}
