#include "reports/frame/testkit/viewerdoubles.h"

#include "platform/ado/ado.h"
#include "reports/frame/readers.h"

#include <QObject>

namespace frame::testkit {

static QList<ViewerCall> gCalls;

class ViewerDouble : public QObject {
  Q_OBJECT
public:
  explicit ViewerDouble(QString progId) : progId_(std::move(progId)) {}
  Q_INVOKABLE void AvizView(QVariant a, QVariant b, QVariant c, QVariant d = {}, QVariant e = {}, QVariant f = {},
                            QVariant g = {}) {
    record("AvizView", {a, b, c, d, e, f, g});
  }
  Q_INVOKABLE void NrView(QVariant a, QVariant b, QVariant c) { record("NrView", {a, b, c}); }
  Q_INVOKABLE void Apel(QVariant a, QVariant b = {}, QVariant c = {}, QVariant d = {}, QVariant e = {}) {
    record("Apel", {a, b, c, d, e});
  }

private:
  void record(const QString& method, const QVariantList& args) {
    ViewerCall call{progId_, method, {}, {}, {}};
    for (const QVariant& a : args) {
      if (!a.isValid()) break;
      if (auto* rs = a.value<ado::Recordset*>()) {
        call.args << "rs";
        for (int i = 0; i < rs->fields().Count(); ++i) call.columns << rs->fields().Item(i).Name();
        for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext()) {
          QVariantMap row;
          for (int i = 0; i < rs->fields().Count(); ++i) {
            const QString name = rs->fields().Item(i).Name().toLower();
            row.insert(name.isEmpty() ? QStringLiteral("#%1").arg(i + 1) : name, rs->fields().Item(i).Value());
          }
          call.rows << row;
        }
      } else if (a.typeId() == QMetaType::Bool) {
        call.args << (a.toBool() ? "True" : "False");
      } else {
        call.args << a.toString();
      }
    }
    gCalls << call;
  }
  QString progId_;
};

QString ViewerCall::cell(int row, const QString& column) const {
  const QVariant v = rows.value(row).value(column.toLower());
  if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble(), 'g', 12);
  bool ok = false;
  const double d = v.toString().toDouble(&ok);
  if (ok && v.typeId() != QMetaType::QString) return QString::number(d, 'g', 12);
  return v.toString().trimmed();
}

ViewerDoubles::ViewerDoubles() {
  gCalls.clear();
  for (const QString& id : {progid::Dispatch, progid::Voucher, progid::Receipt, progid::Count, progid::WorkOrder,
                            progid::Handover, progid::Invoice})
    factories_.push_back(std::make_unique<com::ScopedFactory>(id, [id](QObject*) { return new ViewerDouble(id); }));
}

ViewerDoubles::~ViewerDoubles() = default;

const QList<ViewerCall>& ViewerDoubles::calls() const { return gCalls; }

}  // namespace frame::testkit

#include "viewerdoubles.moc"
