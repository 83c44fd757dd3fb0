#include "network/program/loader.h"

#include "platform/ado/ado.h"
#include "platform/com/error.h"

#include <QHash>
#include <QSet>
#include <cmath>
#include <exception>

namespace network {

namespace {

QString orAll(const QString& text) { return text.isEmpty() ? QStringLiteral("%") : text; }
QString day(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

struct Item {
  QString code;
  double quantity = 0;
  double duration = 0;
};

// The y of the p-th (from 1) of n items of a column on a canvas H high: a lone item on the grid line
// at or above the middle, several spread from the top at a whole multiple of 500.
float rowY(double H, int n, int p) {
  if (n < 2) return float(std::floor(H / 2 / 500) * 500);
  return float(std::floor(H / 500 / n) * p * 500);
}

}  // namespace

QString errorText() {
  const com::Error e = com::toError(std::current_exception());
  return QStringLiteral("%1 - %2").arg(e.Number).arg(e.Description);
}

QVariantList OrderChoice::arguments() const {
  return {tipCP,
          tipCC == 2 ? 0 : 1,
          tipCC == 1 ? 0 : 1,
          orAll(cc),
          day(deLaCCE), day(laCCE), day(deLaCCL), day(laCCL),
          orAll(cp),
          day(deLaCP), day(laCP), day(delaCPL), day(laCPL),
          orAll(tipClient), orAll(catClient), orAll(clientCode),
          agentCode.isEmpty() ? -1 : agentCode.toInt(),
          depotCode.isEmpty() ? -1 : depotCode.toInt(),
          orAll(tipProdus), orAll(grupaProdus), orAll(subgrupaProdus), orAll(productCode)};
}

OrderChoice choiceFrom(const frame::orders::OrderFilters& f) {
  OrderChoice c;
  c.tipCP = f.productionKind;
  c.tipCC = f.clientKind;
  c.cc = f.clientOrder;
  c.cp = f.productionOrder;
  c.tipClient = f.clientType;
  c.catClient = f.clientCategory;
  c.clientCode = f.clientTyped ? f.clientCode : QString();
  c.agentCode = f.agentCode;
  c.depotCode = f.depotCode;
  c.tipProdus = f.productType;
  c.grupaProdus = f.productGroup;
  c.subgrupaProdus = f.productSubgroup;
  c.productCode = f.productCode;
  c.deLaCCE = f.clientIssuedFrom;
  c.laCCE = f.clientIssuedTo;
  c.deLaCCL = f.clientDueFrom;
  c.laCCL = f.clientDueTo;
  c.deLaCP = f.productionIssuedFrom;
  c.laCP = f.productionIssuedTo;
  c.delaCPL = f.productionDueFrom;
  c.laCPL = f.productionDueTo;
  return c;
}

LoadOutcome LoadNetwork(ado::Connection& conn, const OrderChoice& choice, Network& net, Canvas& canvas) {
  LoadOutcome out;
  net.ClearNetwork();
  try {
    if (conn.Execute(QStringLiteral("SELECT count(*) FROM dbo.pft"))->fields()[0].Value().toLongLong() == 0) {
      out.kind = LoadOutcome::NoSheets;
      return out;
    }
    const QVariant depth =
        conn.Execute(QStringLiteral("SELECT max(Nivel) FROM dbo.pstrfisat WHERE codpf = ?"), {choice.productCode})
            ->fields()[0].Value();
    if (depth.isNull()) {  // the product has no structure
      out.kind = LoadOutcome::Empty;
      return out;
    }
    const int L = depth.toInt();

    // The structure once, split by level; an item met again adds to its first row.
    QString call = QStringLiteral("SELECT CodS, CantS, Durata, Nivel FROM dbo.OPComenzi(");
    for (int i = 0; i < 22; ++i) call += i ? QStringLiteral(", ?") : QStringLiteral("?");
    call += QStringLiteral(") WHERE Nivel <= ? ORDER BY Nivel, CodS");
    QVariantList args = choice.arguments();
    args << L;
    ado::RecordsetPtr rs = conn.Execute(call, args);
    QList<QList<Item>> levels(L + 1);
    QHash<QString, QPair<int, int>> seen;  // item -> (level, position)
    for (; !rs->EOF_(); rs->MoveNext()) {
      const QString code = rs->fields()[0].Value().toString();
      const double qty = rs->fields()[1].Value().toDouble();
      const int level = rs->fields()[3].Value().toInt();
      if (level < 0 || level > L) continue;
      if (auto it = seen.constFind(code); it != seen.constEnd()) {
        levels[it->first][it->second].quantity += qty;
        continue;
      }
      seen.insert(code, {level, int(levels[level].size())});
      levels[level].append({code, qty, rs->fields()[2].Value().toDouble()});
    }
    if (levels[0].isEmpty() || (L >= 1 && levels[1].isEmpty())) {
      out.kind = LoadOutcome::Empty;
      return out;
    }

    // The products of every item's sheet, in one statement.
    QHash<QString, QStringList> sheetProducts;
    rs = conn.Execute(QStringLiteral("SELECT DISTINCT CodP, Cod FROM dbo.pRecipeLines WITH (NOLOCK) "
                                     "WHERE Tip = 'P' ORDER BY CodP, Cod"));
    for (; !rs->EOF_(); rs->MoveNext()) {
      const QString item = rs->fields()[0].Value().toString();
      if (seen.contains(item)) sheetProducts[item] << rs->fields()[1].Value().toString();
    }

    // Levels read: up to the first empty one after level 1.
    int last = 0;
    while (last < L && !levels[last + 1].isEmpty()) ++last;
    int widest = 0;
    for (int i = 0; i <= last; ++i) widest = std::max(widest, int(levels[i].size()));
    canvas.setCanvasSize(std::max(canvas.canvasWidth(), 2000.0 * last + 4000),
                         std::max(canvas.canvasHeight(), 1500.0 * widest + 1500));
    const double H = canvas.canvasHeight();

    for (int i = 0; i <= last; ++i) {
      const QList<Item>& items = levels[i];
      const float x = i == 0 ? 1500 : float(2000 * i + 2000);
      for (int p = 0; p < items.size(); ++p) {
        const Item& it = items[p];
        Node* nd = net.AddNode(x, rowY(H, int(items.size()), p + 1), it.code, it.quantity, 0);
        if (!nd || i == 0) continue;
        for (const QString& product : sheetProducts.value(it.code))
          if (Node* from = net.node(product)) net.AddLink(from, nd, it.duration);
      }
      canvas.repaintCanvas();
    }
    out.levels = last;
  } catch (...) {
    net.ClearNetwork();
    out.kind = LoadOutcome::Failed;
    out.error = errorText();
  }
  return out;
}

}  // namespace network
