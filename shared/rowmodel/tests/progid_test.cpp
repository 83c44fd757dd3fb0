// The line model as its callers reach it through the component registry: by ProgID or class id,
// late-bound.
#include "platform/com/invoke.h"
#include "platform/com/registry.h"
#include "shared/rowmodel/linemodel.h"

#include <gtest/gtest.h>

#include <memory>

TEST(RowModelComponent, CreatedByProgIdAndCalledLateBound) {
  std::unique_ptr<QObject> col(com::createObject("rowmodel.colliniis"));
  ASSERT_NE(qobject_cast<ColLiniiS*>(col.get()), nullptr);
  std::unique_ptr<QObject> toate(com::createObject("{9f9291a7-8f6d-4ebf-95b7-80d5e69c0b91}"));
  ASSERT_NE(qobject_cast<clsLiniiS*>(toate.get()), nullptr);

  // The net value checked below comes from the 3, 2.5 and 10 here: 3 x 2.5 = 7.5, less 10 percent
  // is 6.75. The 19 has no part in it.
  const QVariant line = com::invoke(col.get(), "Add", {1, "", "A", "Alfa", 3, 2.5, 10, 19, 0, 0, ""});
  QObject* added = line.value<QObject*>();
  ASSERT_NE(added, nullptr);
  EXPECT_DOUBLE_EQ(com::getProperty(added, "ValoareNeta").toDouble(), 6.75);
  EXPECT_EQ(com::invoke(col.get(), "Item", {1}).value<QObject*>(), added);
  EXPECT_EQ(com::getProperty(col.get(), "Count").toInt(), 1);

  com::setProperty(toate.get(), "Cantitate", 4);
  // The price goes in as text, so the late-bound call has to convert it to a number.
  com::setProperty(toate.get(), "Pret", "2.5");
  com::invoke(col.get(), "Update", {QVariant::fromValue(toate.get()), 1});
  // 4 x 2.5 = 10 with no discount left. `added` was fetched before Update, so this also shows that
  // the line is changed in place, not replaced.
  EXPECT_DOUBLE_EQ(com::getProperty(added, "ValoareNeta").toDouble(), 10);
  EXPECT_TRUE(com::invoke(col.get(), "SChange").toBool());

  try {
    com::invoke(col.get(), "Item", {2});
    ADD_FAILURE() << "position 2 of a one-line collection";
  } catch (const com::Error& e) {
    EXPECT_EQ(e.Number, 9);
  }
}
