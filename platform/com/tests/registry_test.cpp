/*
 * Checks how components are looked up and created by name through the one shared Registry: by
 * ProgID, by class id, with a host window, and with a factory laid over a ProgID. Each test starts
 * with useSampleComponents, which scans the sample folder on its first call only, so a test can
 * run alone or after the others. What a test adds must be gone when it ends, and the ScopedFactory
 * blocks see to that.
 */
#include "platform/com/registry.h"
#include "platform/com/invoke.h"
#include "sample_env.h"

#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(Registry, ReadsTheMetadataWithoutLoadingAndCreatesByProgIdInAnyCaseOrByClassId) {
  useSampleComponents();
  auto& r = com::Registry::instance();
  const auto info = r.find("SAMPLE.CLSSAMPLE");
  // info is dereferenced below, so an empty result has to stop the test here; the registry's own
  // problem list then says why.
  ASSERT_TRUE(info.has_value()) << r.problems().join("\n").toStdString();
  EXPECT_EQ(info->progId, "Sample.clsSample");
  EXPECT_EQ(info->kind, com::Kind::Class);
  EXPECT_EQ(r.find("SampleServer.clsProgram")->kind, com::Kind::Program);

  // The class id is tried with braces and without, in both letter cases.
  for (const QString& name : {QString("Sample.clsSample"), QString("sample.CLSsample"),
                              QString("{D64F8A71-9D59-4730-A4F9-54CB4C2063F2}"),
                              QString("d64f8a71-9d59-4730-a4f9-54cb4c2063f2")}) {
    std::unique_ptr<QObject> o(com::createObject(name));
    ASSERT_TRUE(o) << name.toStdString();
    EXPECT_STREQ(o->metaObject()->className(), "sample::clsSample") << name.toStdString();
  }
}

TEST(Registry, FailsWith429WhereNothingCanCreateTheClass) {
  useSampleComponents();
  // Nothing registers the ProgID; the metadata lists a class its factory does not know; an unknown id.
  for (const QString& name : {QString("Sample.clsNimic"), QString("Sample.clsMissing"),
                              QString("{00000000-0000-0000-0000-000000000000}"), QString()}) {
    try {
      com::createObject(name);
      // Records the failure and goes on, so the remaining names are still tried.
      ADD_FAILURE() << name.toStdString() << " was created";
    } catch (const com::Error& e) {
      EXPECT_EQ(e.Number, 429) << name.toStdString();
      EXPECT_EQ(e.Description, "ActiveX component can't create object");
    }
  }
  EXPECT_FALSE(com::Registry::instance().isRegistered("Sample.clsNimic"));
}

TEST(Registry, CreatesControlsAsChildrenOfTheHostWindow) {
  useSampleComponents();
  QWidget host;
  // The host owns the control as its Qt parent and deletes it at the end of the test.
  QObject* o = com::createObject("Sample.ctlSample", &host);
  auto* w = qobject_cast<QWidget*>(o);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->parentWidget(), &host);
  // Written as "valoare" and read as "VALOARE": both must reach the property Valoare.
  com::setProperty(w, "valoare", 12.5);
  EXPECT_DOUBLE_EQ(com::getProperty(w, "VALOARE").toDouble(), 12.5);
}

TEST(Registry, AFactoryOverAProgIdWinsUntilItGoesAndTheEarlierOneComesBack) {
  useSampleComponents();
  int outer = 0, inner = 0;
  {
    com::ScopedFactory a("Sample.clsSample", [&](QObject* p) { ++outer; return new QObject(p); });
    {
      com::ScopedFactory b("sample.clssample", [&](QObject* p) { ++inner; return new QObject(p); });
      delete com::createObject("SAMPLE.clsSample");
      // a class id reaches the factory put over its ProgID too
      delete com::createObject("{d64f8a71-9d59-4730-a4f9-54cb4c2063f2}");
    }
    delete com::createObject("Sample.clsSample");
    // a factory also makes a ProgID that no plugin has
    com::ScopedFactory c("Proba.clsNoua", [](QObject* p) { return new QObject(p); });
    EXPECT_TRUE(com::Registry::instance().isRegistered("proba.clsnoua"));
  }
  // inner counts the ProgID call and the class id call; outer counts the one call made after b was
  // gone.
  EXPECT_EQ(inner, 2);
  EXPECT_EQ(outer, 1);
  std::unique_ptr<QObject> real(com::createObject("Sample.clsSample"));
  EXPECT_STREQ(real->metaObject()->className(), "sample::clsSample");
}

}  // namespace
