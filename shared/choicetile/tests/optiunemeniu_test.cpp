// The menu option control: its settings, the marker, its size and the events it hands on.
#include "platform/forms/convert.h"
#include "platform/com/invoke.h"
#include "platform/com/registry.h"
#include "shared/choicetile/optiunemeniu.h"

#include <QTest>
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

// GoogleTest picks this overload up for QString, also inside a vector, so a failed comparison
// shows the text in quotes.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

TEST(MenuOption, ANewInstanceAndItsSavedSettings) {
  usrOptiuneMeniu o;
  EXPECT_EQ(o.Descriere(), "Optiune 1");
  EXPECT_EQ(o.ForeColor(), 0xC000u);
  EXPECT_EQ(o.BorderColor(), 0x4000u);
  EXPECT_EQ(o.BackColor(), 0u);
  EXPECT_EQ(o.LungimeControl(), 2745);
  EXPECT_EQ(o.MeniuTata(), 0);
  EXPECT_FALSE(usrOptiuneMeniu::isTrue(o.AreSubMeniu()));
  EXPECT_TRUE(o.imgSubMenu->isVisibleTo(&o));  // as designed, until the saved settings load
  // An empty bag proves that the defaults in WriteProperties agree with the values a new control
  // starts with.
  EXPECT_TRUE(o.WriteProperties().isEmpty());

  usrOptiuneMeniu loaded;
  loaded.ReadProperties(o.WriteProperties());
  // Even an empty bag hides the marker, since ReadProperties falls back to 0 for AreSubMeniu and
  // applies it.
  EXPECT_FALSE(loaded.imgSubMenu->isVisibleTo(&loaded));

  o.setDescriere("Rapoarte");
  o.setAreSubMeniu(true);
  o.setMeniuTata(3);
  o.setForeColor(0x00FFFF);
  usrOptiuneMeniu copy;
  copy.ReadProperties(o.WriteProperties());
  EXPECT_EQ(copy.Descriere(), "Rapoarte");
  EXPECT_EQ(copy.MeniuTata(), 3);
  EXPECT_EQ(copy.ForeColor(), 0x00FFFFu);
  // The border colour was not changed, so it is absent from the bag and comes back as the default.
  EXPECT_EQ(copy.BorderColor(), 0x4000u);
  EXPECT_TRUE(copy.imgSubMenu->isVisibleTo(&copy));
}

TEST(MenuOption, MarkerFollowsAreSubMeniu) {
  struct Case { QVariant value; bool shown; };
  // The rows take isTrue through Booleans, numbers, text, an invalid variant and a typed null.
  const Case cases[] = {{true, true},          {false, false},          {QVariant(short(0)), false},
                        {QVariant(-1), true},  {QVariant(2.5), true},   {QVariant(), false},
                        {QVariant(QMetaType(QMetaType::Int)), false},   {QString("True"), true}};
  for (const Case& c : cases) {
    // A new control starts with its marker showing, so the false rows prove that the setter hides
    // it, while the true rows prove that it leaves it visible.
    usrOptiuneMeniu o;
    o.setAreSubMeniu(c.value);
    EXPECT_EQ(o.imgSubMenu->isVisibleTo(&o), c.shown) << c.value.toString().toStdString();
    EXPECT_EQ(o.AreSubMeniu(), c.value);
  }
}

TEST(MenuOption, SizeFollowsTheCaption) {
  usrOptiuneMeniu o;
  // Qt holds back the resize events of a hidden widget, and resizeEvent is what lays out the
  // children.
  o.show();
  // The height asked for has no effect, because the constructor fixed it to the caption's.
  o.resize(forms::twipsToPixelsX(4000), forms::twipsToPixelsY(1000));
  EXPECT_EQ(o.height(), o.lblOptiuneMeniu->height());
  EXPECT_EQ(o.lblOptiuneMeniu->width(), o.width());
  EXPECT_EQ(o.imgSubMenu->x(), forms::twipsToPixelsX(3490));  // 510 twips from the right edge
}

TEST(MenuOption, HandsMouseAndKeysToTheHost) {
  usrOptiuneMeniu o;
  o.show();
  std::vector<QString> events;
  QObject::connect(&o, &usrOptiuneMeniu::MouseDown, [&](int& Button, int&, float&, float&) {
    events.push_back(QString("down %1").arg(Button));
  });
  QObject::connect(&o, &usrOptiuneMeniu::MouseUp, [&](int& Button, int&, float&, float&) {
    events.push_back(QString("up %1").arg(Button));
  });
  QObject::connect(&o, &usrOptiuneMeniu::KeyDown, [&](int& KeyCode, int& Shift) {
    events.push_back(QString("key %1 %2").arg(KeyCode).arg(Shift));
  });
  // The click goes to the label, so it must pass through the forwarding connections; the key below
  // goes straight to the control.
  QTest::mouseClick(o.lblOptiuneMeniu, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  QTest::keyClick(&o, Qt::Key_Return, Qt::ShiftModifier);
  // Key releases add no entries, as the control overrides only keyPressEvent.
  EXPECT_EQ(events, (std::vector<QString>{"down 1", "up 1", "key 16 1", "key 13 1"}));  // Shift itself first
}

TEST(MenuOption, CreatedByProgIdOnAHostWindow) {
  QWidget window;
  auto* o = qobject_cast<usrOptiuneMeniu*>(com::createObject("men.usrOptiuneMeniu", &window));
  // The cast gives null both when nothing was created and when the object is of another class; the
  // assert then ends the test before o is used.
  ASSERT_NE(o, nullptr);
  com::setProperty(o, "AreSubMeniu", true);
  com::setProperty(o, "Descriere", "Rapoarte");
  EXPECT_TRUE(o->imgSubMenu->isVisibleTo(o));
  EXPECT_EQ(com::getProperty(o, "Descriere").toString(), "Rapoarte");
}
