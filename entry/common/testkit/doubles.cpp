#include "entry/common/testkit/doubles.h"

#include "entry/common/entrywindow.h"

#include <QApplication>
#include <QTest>

namespace entry::testkit {

void settle() {
  for (int i = 0; i < 3; ++i) {
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

void press(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers) {
  if (target != QApplication::focusWidget()) {
    target->setFocus();
    settle();
  }
  QTest::keyClick(target, key, modifiers);
  settle();
}

Children::Children(bool allocation) {
  auto add = [this](const char* progId, com::Registry::Factory f) {
    factories_.push_back(std::make_unique<com::ScopedFactory>(QString::fromLatin1(progId), std::move(f)));
  };
  add(progid::kGrid, [this](QObject* p) {
    ++grids;
    return grid = new FakeGrid(p);
  });
  add(progid::kRates, [this](QObject* p) { return rates = new FakeRates(p); });
  add(progid::kSettings, [this](QObject* p) { return settings = new FakeApel(p); });
  add(progid::kUtilities, [this](QObject* p) { return utilities = new FakeApel(p); });
  add(progid::kAccount, [this](QObject* p) { return account = new FakeAccount(p); });
  if (allocation) add("cost.clsCost", [this](QObject* p) { return cost = new FakeCost(p); });
}

Children::~Children() = default;

QStringList FakeGrid::run(ado::Connection* c) const {
  QStringList out;
  ado::RecordsetPtr rs = c->Execute(sql, params);
  for (; !rs->EOF_(); rs->MoveNext()) {
    QString r;
    for (int i = 0; i < rs->fields().Count(); ++i) r += u';' + rs->fields()[i].toString();
    out << r;
  }
  return out;
}

FakeGrids::FakeGrids()
    : factory_(std::make_unique<com::ScopedFactory>(QString::fromLatin1(progid::kGrid), [this](QObject* parent) {
        auto* g = new FakeGrid(parent);
        g->runs = true;
        last_ = g;
        ++opened_;
        return g;
      })) {}

FakeGrids::~FakeGrids() = default;

bool focused(QWidget* window, QWidget* x) {
  QWidget* f = window->focusWidget();
  return f && (f == x || x->isAncestorOf(f));
}

}  // namespace entry::testkit
