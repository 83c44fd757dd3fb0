// The numeric field as a window places it: by ProgID, its properties set by name.
#include "platform/com/invoke.h"
#include "platform/com/registry.h"
#include "shared/numericfield/numericfield.h"

#include <QWidget>
#include <gtest/gtest.h>

TEST(NumericFieldComponent, CreatedByProgIdOnAWindow) {
  QWidget window;
  QObject* o = com::createObject("NumericField.NumericField", &window);
  auto* field = qobject_cast<NumericField*>(o);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->parentWidget(), &window);
  com::setProperty(field, "NumarZecimale", 4);
  com::setProperty(field, "Forma", "Lei");
  com::setProperty(field, "Valoare", 4.56789);
  EXPECT_EQ(field->txt->Text(), "4,5679 Lei");
  EXPECT_DOUBLE_EQ(com::getProperty(field, "Valoare").toDouble(), 4.5679);
}
