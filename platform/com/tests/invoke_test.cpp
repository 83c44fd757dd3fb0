#include "platform/com/invoke.h"
#include "platform/com/registry.h"
#include "sample_env.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct Sample {
  Sample() {
    useSampleComponents();
    obj.reset(com::createObject("Sample.clsSample"));
  }
  QVariant call(const QString& m, QVariantList args = {}) { return com::invoke(obj.get(), m, args); }
  std::unique_ptr<QObject> obj;
};

TEST(Invoke, FillsOptionalTrailingArgumentsAndMatchesNamesInAnyCase) {
  Sample s;
  struct Case {
    const char* member;
    QVariantList args;
    QString result;
  } cases[] = {
      {"Apel", {"Vanzari"}, "Vanzari|0|False|"},
      {"APEL", {"Vanzari", 7}, "Vanzari|7|False|"},
      {"apel", {"Vanzari", "7", true, "demo_2026.dbo."}, "Vanzari|7|True|demo_2026.dbo."},
      // numbers and flags convert as the callers pass them
      {"Apel", {"Achizitii", 3.0, "True"}, "Achizitii|3|True|"},
      // the call form is chosen by the number of arguments
      {"Forma", {5}, "unu:5"},
      {"forma", {5, "x", QDateTime(QDate(2026, 3, 31), QTime())}, "trei:5,x,31/03/2026"},
      {"Forma", {5, "x", QDate(2026, 1, 2)}, "trei:5,x,02/01/2026"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(s.call(c.member, c.args).toString(), c.result) << c.member << " " << c.args.size();
  }
}

TEST(Invoke, ReportsMissingMembersWrongCallFormsAndTypeMismatches) {
  Sample s;
  struct Case {
    const char* member;
    QVariantList args;
    long number;
  } cases[] = {
      {"NuExista", {}, 438},
      {"Apel", {}, 449},                          // the leading argument is required
      {"Apel", {"a", 1, true, "b", "extra"}, 450},
      {"Forma", {1, 2}, 449},                     // between the two call forms: no form of two
      {"Apel", {"Vanzari", "sapte"}, 13},         // a text that is no number
      {"Forma", {QVariant::fromValue<QObject*>(nullptr)}, 13},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(errorNumber([&] { s.call(c.member, c.args); }), c.number) << c.member;
  }
  try {
    s.call("Inexistent");
  } catch (const com::Error& e) {
    EXPECT_EQ(e.Description, "Object doesn't support this property or method");
  }
  EXPECT_EQ(errorNumber([&] { com::getProperty(s.obj.get(), "Nimic"); }), 438);
  EXPECT_EQ(errorNumber([] { com::invoke(nullptr, "Apel", QVariantList{"x"}); }), 424);
}

TEST(Invoke, PassesNumbersAndObjectsByReference) {
  Sample s;
  QVariantList args{21.5};
  com::invoke(s.obj.get(), "Dubleaza", args);
  EXPECT_DOUBLE_EQ(args[0].toDouble(), 43.0);

  // The callee adds to the caller's own collection.
  std::unique_ptr<QObject> lines(com::createObject("Sample.clsLinii"));
  s.call("PuneLinie", {QVariant::fromValue(lines.get()), "prima"});
  s.call("PuneLinie", {QVariant::fromValue(lines.get()), "a doua"});
  EXPECT_EQ(com::invoke(lines.get(), "Count").toInt(), 2);

  // An object of another class is a type mismatch.
  EXPECT_EQ(errorNumber([&] { s.call("PuneLinie", {QVariant::fromValue(s.obj.get()), "x"}); }), 13);
}

TEST(Invoke, ErrorsOfTheCalleeComeBackWithTheirNumberAndDescription) {
  Sample s;
  try {
    s.call("Esueaza", {1234});
    ADD_FAILURE();
  } catch (const com::Error& e) {
    EXPECT_EQ(e.Number, 1234);
    EXPECT_EQ(e.Description, "Eroare de proba");
  }
  try {
    s.call("EsueazaBaza");
    ADD_FAILURE();
  } catch (const com::Error& e) {
    EXPECT_EQ(e.Number, -2147467259);
    EXPECT_EQ(e.Description, "Conexiunea a cazut");
  }
  EXPECT_EQ(errorNumber([&] { s.call("EsueazaStd"); }), 440);
}

TEST(Invoke, ReadsAndWritesPropertiesByNameInAnyCase) {
  Sample s;
  com::setProperty(s.obj.get(), "titlu", "Raport");
  EXPECT_EQ(com::getProperty(s.obj.get(), "TITLU").toString(), "Raport");
  // a property reached through invoke: no argument reads it, one writes it
  s.call("Titlu", {"Altul"});
  EXPECT_EQ(s.call("titlu").toString(), "Altul");
  EXPECT_TRUE(com::hasMember(s.obj.get(), "SALVEAZA"));
  EXPECT_FALSE(com::hasMember(s.obj.get(), "Salvare"));
}

TEST(Invoke, WholeNumbersOutOfRangeOverflowInsteadOfWrapping) {
  Sample s;
  struct Case {
    QVariantList args;
    long number;     // 0: the call goes through
    QString result;
  } cases[] = {
      {{32767, 255, 2147483647.0}, 0, "32767|255|2147483647"},
      {{-32768, 0, -2147483648.0}, 0, "-32768|0|-2147483648"},
      {{"300", "255", 1}, 0, "300|255|1"},
      {{1, 255.6, 1}, 6, ""},  // rounded first: 256
      {{40000, 1, 1}, 6, ""},
      {{-32769, 1, 1}, 6, ""},
      {{1, 300, 1}, 6, ""},
      {{1, -1, 1}, 6, ""},
      {{1, "256", 1}, 6, ""},
      {{1, 1, 2147483648.0}, 6, ""},
      {{1, 1, qlonglong(1) << 40}, 6, ""},
  };
  for (const Case& c : cases) {
    const long n = errorNumber([&] { EXPECT_EQ(s.call("Add", c.args).toString(), c.result) << c.args[0].toString().toStdString(); });
    EXPECT_EQ(n, c.number) << c.args[0].toString().toStdString() << " " << c.args[1].toString().toStdString();
  }

  // Properties: out of range is refused and the value stays; a byte reads back as a number.
  com::setProperty(s.obj.get(), "Numar", -1200);
  com::setProperty(s.obj.get(), "Octet", 65);
  EXPECT_EQ(errorNumber([&] { com::setProperty(s.obj.get(), "numar", 70000); }), 6);
  EXPECT_EQ(errorNumber([&] { com::setProperty(s.obj.get(), "octet", 300); }), 6);
  EXPECT_EQ(com::getProperty(s.obj.get(), "Numar").toInt(), -1200);
  const QVariant octet = com::getProperty(s.obj.get(), "Octet");
  EXPECT_EQ(octet.typeId(), QMetaType::Int);
  EXPECT_EQ(octet.toString(), "65");  // not "A"

  // A byte by reference comes back as a number too.
  QVariantList args{41};
  com::invoke(s.obj.get(), "Urmator", args);
  EXPECT_EQ(args[0].typeId(), QMetaType::Int);
  EXPECT_EQ(args[0].toInt(), 42);
}

}  // namespace
