/*
 * Drives the sample component by name to check how event handlers, escaping errors and report
 * windows behave. An event test connects a handler, then calls a member that raises the event, and
 * reads the effect of the handler's writes from the text the call returns. Errors end up as
 * message boxes, so the tests put a FakeMessages in place before the failing step and read the
 * prompt from it. Tests that create the sample object call useSampleComponents() first, since
 * creation looks the ProgID up in the process-wide registry.
 */
#include "platform/ado/error.h"
#include "platform/com/events.h"
#include "platform/forms/error.h"
#include "platform/com/guard.h"
#include "platform/com/invoke.h"
#include "platform/com/registry.h"
#include "platform/com/singlewindow.h"
#include "platform/outside/fakemessages.h"
#include "sample_env.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace {

TEST(Events, AHandlerKnownOnlyByTheEventsNameAnswersThroughByReferenceArguments) {
  useSampleComponents();
  std::unique_ptr<QObject> s(com::createObject("Sample.clsSample"));
  EXPECT_EQ(com::invoke(s.get(), "Salveaza").toString(), "salvat 1");

  QObject context;
  QVariantList seen;
  // The name differs in case from "Inainte" below, yet reaches the same event. The arguments are
  // copied before the write, so seen[1] keeps the 1.0 that was sent while the caller ends up with
  // 5.5.
  auto c = com::connectEvent(s.get(), "INAINTE", &context, [&](QVariantList& args) {
    seen = args;
    args[1] = 5.5;  // the quantity
  });
  EXPECT_EQ(com::invoke(s.get(), "Salveaza").toString(), "salvat 5.5");
  ASSERT_EQ(seen.size(), 2);
  EXPECT_EQ(seen[0].toBool(), false);
  EXPECT_DOUBLE_EQ(seen[1].toDouble(), 1.0);
  // Without this the first handler would stay connected and run beside the next one.
  QObject::disconnect(c);

  com::connectEvent(s.get(), "Inainte", &context, [](QVariantList& args) { args[0] = true; });
  EXPECT_EQ(com::invoke(s.get(), "Salveaza").toString(), "anulat");

  // An unknown event name is refused while connecting, not when something is raised.
  EXPECT_EQ(errorNumber([&] { com::connectEvent(s.get(), "NuExista", &context, [](QVariantList&) {}); }), 438);
}

TEST(Events, AFailingHandlerIsShownAndTheRaiserCarriesOn) {
  useSampleComponents();
  outside::FakeMessages messages;
  std::unique_ptr<QObject> s(com::createObject("Sample.clsSample"));
  QObject context;
  com::connectEvent(s.get(), "Inainte", &context, [](QVariantList& args) {
    args[0] = true;  // not applied: the handler failed
    throw com::Error(91, "Object variable or With block variable not set");
  });
  // Had the flag been taken, the answer would be "anulat"; a handler that throws loses the writes
  // it made before throwing.
  EXPECT_EQ(com::invoke(s.get(), "Salveaza").toString(), "salvat 1");
  ASSERT_EQ(messages.calls().size(), 1);
  EXPECT_EQ(messages.last().prompt, "91 - Object variable or With block variable not set");
  EXPECT_EQ(messages.last().icon, 16);
  EXPECT_EQ(messages.last().buttons, 0);
  EXPECT_EQ(messages.last().title, "EROARE!");
}

TEST(Events, WholeNumbersAHandlerWritesBackOverflowInsteadOfWrapping) {
  useSampleComponents();
  std::unique_ptr<QObject> s(com::createObject("Sample.clsSample"));
  QObject context;
  struct Case {
    QVariant numar, octet;
    QString result;
    QString prompt;  // empty: nothing shown
  };
  // The arguments start as 1 and 200 and are written back one by one: 70000 does not fit a short,
  // so 1 stays while the 7 is taken; 300 does not fit a byte, so 200 stays beside the new 5.
  const Case cases[] = {
      {-32768, 255, "-32768|255", ""},
      {70000, 7, "1|7", "6 - Overflow"},  // the short stays as it was, the byte is taken
      {5, 300, "5|200", "6 - Overflow"},
  };
  for (const Case& c : cases) {
    outside::FakeMessages messages;
    QVariant seen;
    auto conn = com::connectEvent(s.get(), "Numara", &context, [&](QVariantList& args) {
      seen = args[1];
      args[0] = c.numar;
      args[1] = c.octet;
    });
    EXPECT_EQ(com::invoke(s.get(), "Numaratoare").toString(), c.result);
    EXPECT_EQ(seen.typeId(), QMetaType::Int);  // a byte reaches the handler as a number
    EXPECT_EQ(seen.toInt(), 200);
    EXPECT_EQ(messages.calls().isEmpty() ? QString() : messages.last().prompt, c.prompt);
    // The context outlives this pass, but the handler refers to this pass's locals; left
    // connected, it would run again in the next pass with a dangling reference.
    QObject::disconnect(conn);
  }
}

TEST(Guard, TurnsEveryKindOfEscapingErrorIntoOneMessage) {
  outside::FakeMessages messages;
  struct Case {
    std::function<void()> fn;
    QString prompt;
  } cases[] = {
      {[] { throw com::Error(429, "ActiveX component can't create object"); }, "429 - ActiveX component can't create object"},
      {[] { throw ado::Error(-2147217900, "Sintaxa gresita"); }, "-2147217900 - Sintaxa gresita"},
      {[] { throw forms::Error(380, "Valoare nepermisa"); }, "380 - Valoare nepermisa"},
      {[] { throw std::runtime_error("fisier lipsa"); }, "440 - fisier lipsa"},
      {[] { throw 7; }, "440 - Eroare necunoscuta"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(com::guard(c.fn));
    EXPECT_EQ(messages.last().prompt, c.prompt);
    EXPECT_EQ(messages.last().title, "EROARE!");
  }
  EXPECT_TRUE(com::guard([] {}));
  // One message for each of the five failing cases; the successful call added none.
  EXPECT_EQ(messages.calls().size(), 5);
}

TEST(Guard, ErrorTypesOfOtherLibrariesAreTaughtThroughATranslator) {
  struct FormsError {
    int code;
  };
  // Rethrowing is the way to learn the type behind an exception_ptr. The translator captures
  // nothing, so it can stay registered after the test ends.
  com::addErrorTranslator([](std::exception_ptr e) -> std::optional<com::Error> {
    try {
      std::rethrow_exception(e);
    } catch (const FormsError& f) {
      return com::Error(f.code, "Invalid property value");
    } catch (...) {
      // An empty result declines the exception, as this translator knows only its own type.
      return std::nullopt;
    }
  });
  outside::FakeMessages messages;
  com::guard([] { throw FormsError{380}; });
  EXPECT_EQ(messages.last().prompt, "380 - Invalid property value");
}

TEST(EntryWindow, ASecondEntryCallReloadsTheOneWindowAndAClosedWindowIsMadeAnew) {
  useSampleComponents();
  outside::FakeMessages messages;
  std::unique_ptr<QObject> s(com::createObject("Sample.clsSample"));
  int unloads = 0;
  com::connectEvent(s.get(), "FaUnload", s.get(), [&](QVariantList&) { ++unloads; });

  com::invoke(s.get(), "Incarca", {"Vanzari"});
  QWidget* first = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "frmSample" && w->isVisible()) first = w;
  ASSERT_TRUE(first);
  com::invoke(s.get(), "Incarca", {"Achizitii"});
  int open = 0;
  // Visibility is not checked here, so a hidden second window would be counted too.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "frmSample") ++open;
  EXPECT_EQ(open, 1);
  EXPECT_EQ(first->windowTitle(), "Raport Achizitii");

  // A click whose handler fails shows the error and leaves the window open.
  first->findChild<QPushButton*>("cmdEsec")->click();
  EXPECT_EQ(messages.last().prompt, "-2147217900 - Sintaxa gresita");
  EXPECT_TRUE(first->isVisible());

  QPointer<QWidget> gone(first);
  first->close();
  // Closing only schedules the deletion and no event loop runs here, so the deferred delete has to
  // be delivered by hand before the pointer can turn null.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(gone.isNull());
  EXPECT_EQ(unloads, 1);
  com::invoke(s.get(), "Incarca", {"Vanzari"});
  QWidget* second = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "frmSample" && w->isVisible()) second = w;
  ASSERT_TRUE(second);
  EXPECT_EQ(second->windowTitle(), "Raport Vanzari");
  // Closed while the counter its unload handler increments still exists, and so that no window is
  // left for later tests to find.
  second->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
