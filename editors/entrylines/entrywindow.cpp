#include "editors/entrylines/entrywindow.h"

#include "editors/template/linewindow.h"

#include <cmath>

namespace entry {

using lines::LineControl;
using lines::LineRecord;
using lines::LineWindow;

Sides sides(const lines::LineStore& store) {
  Sides s;
  for (int i = 1; i <= store.count(); ++i) {
    const LineRecord r = store.read(i);
    if (r.quantity != 0) {
      s.credit += r.quantity;
      ++s.creditLines;
    } else {
      s.debit += r.price;
      if (r.price != 0) ++s.debitLines;
    }
  }
  return s;
}

namespace {

void message(LineWindow& w, const QString& text) {
  QVariantList args{text};
  w.host().notify(QStringLiteral("Mesajul"), args);
}

void centre(LineWindow& w, double amount, int key) {
  QVariantList args{amount, key};
  w.host().notify(QStringLiteral("Centre"), args);
}

bool balanced(const Sides& s) { return std::abs(s.debit - s.credit) <= 0.01; }

}  // namespace

lines::LineWindowSpec windowSetup() {
  lines::LineWindowSpec s = lines::LineWindowSpec::goods(21);
  s.draw = [](LineControl& c, const LineRecord& r, int number) {
    c.PuneLinie(QString(), r.code, r.name, r.quantity, r.price, number);
  };
  // Only the four columns are written; the rest of the line stays as it was.
  s.writeBack = [](const LineControl& c, const LineRecord& stored) {
    LineRecord r = stored;
    r.code = c.CodProdus();
    r.name = c.DenumireProdus();
    r.quantity = c.Cantitate();
    r.price = c.Pret();
    return r;
  };
  s.filled = [](const LineControl& c) { return !c.CodProdus().isEmpty(); };
  s.recompute = false;
  s.edit.limited = false;
  s.stock = lines::StockPolicy::None;
  s.esc = lines::EscPolicy::EndEditing;
  s.emptyOnRequest = false;
  s.lockOnEscape = false;

  s.hooks.totals = [](LineWindow& w) {
    const Sides t = sides(w.store());
    QVariantList args{t.credit, t.debit};
    w.host().notify(QStringLiteral("TotalDocument"), args);
  };
  s.hooks.beforeKey = [](LineWindow& w, int I, int& K, int& S, int) {
    LineControl& c = w.line(I);
    if (K == 83 && S == 4 && !c.CodProdus().isEmpty()) {
      // Alt+S balances the entry on this line, then closes it as Esc does.
      c.setCantitate(0);
      c.setPret(0);
      w.updateTotals(I);
      const Sides t = sides(w.store());
      if (t.credit > t.debit)
        c.setPret(c.Pret() + t.credit - t.debit);
      else
        c.setCantitate(c.Cantitate() + t.debit - t.credit);
      K = 27;
      S = 0;
      return false;
    }
    if (K == 67 && S == 4) {
      w.updateTotals(I);
      const LineRecord L = w.store().read(c.Count());
      centre(w, L.quantity > 0 ? L.quantity : L.price, L.key);
      return true;
    }
    return false;
  };
  // Several lines on both sides make a compound entry, which is refused.
  s.hooks.afterWriteBack = [](LineWindow& w, int I, int K) {
    if (w.store().count() <= 3 || K == 46) return false;
    const Sides t = sides(w.store());
    if (t.creditLines < 2 || t.debitLines < 2) return false;
    message(w, QString::fromLatin1(texts::kCompound) +
                   (t.creditLines > t.debitLines ? QStringLiteral(" creditoare") : QStringLiteral("debitoare")) +
                   QStringLiteral(" !!"));
    LineControl& c = w.line(I);
    c.setCantitate(0);
    c.setPret(0);
    c.FocusOn(2);
    return true;
  };
  s.hooks.removing = [](LineWindow& w, int position) { centre(w, -1, w.store().read(position).key); };
  s.hooks.inserting = [](LineWindow& w, int position) { centre(w, -2, w.store().read(position).key); };
  s.hooks.requesting = [](LineWindow& w, int I) { centre(w, -1, w.store().read(w.line(I).Count()).key); };
  s.hooks.escapeGuard = [](LineWindow& w, int I) {
    if (!balanced(sides(w.store()))) {
      message(w, texts::kUnbalanced);
      w.line(I).FocusOn(2);
      return false;
    }
    if (w.store().count() == 1) {
      const LineRecord only = w.store().read(1);
      if (only.price == 0 && only.quantity == 0) {
        message(w, texts::kCancelEntry);
        return false;
      }
    }
    return true;
  };
  s.hooks.escapeChecks = [](LineWindow& w, int I) {
    for (int m = 1; m <= w.store().count(); ++m) {
      const LineRecord r = w.store().read(m);
      if (r.price == 0 && r.quantity == 0) {
        message(w, texts::kNoAmount);
        w.line(I).FocusOn(2);
        return false;
      }
    }
    w.updateTotals(I);
    if (!balanced(sides(w.store()))) {
      message(w, texts::kUnbalancedAfterDrop);
      w.line(I).FocusOn(2);
      return false;
    }
    return true;
  };
  return s;
}

}  // namespace entry
