#include "host/documents/clsdocumente.h"

#include "host/documents/documentwindow.h"
#include "platform/ado/ado.h"
#include "platform/com/error.h"

#include <QInputDialog>

namespace {
const documents::DocumentKind& kindNamed(const QString& name) {
  const documents::DocumentKind* k = documents::findKind(name);
  if (!k) throw com::Error(5, QStringLiteral("Tip de document necunoscut: %1").arg(name));
  return *k;
}
}  // namespace

clsDocumente::clsDocumente(QObject* parent) : QObject(parent) {}

void clsDocumente::Apel(const QString& Tip, const QString& Actiune, ado::Connection* Priza,
                        const QDateTime& DataProgram) {
  if (Actiune.compare(QLatin1String("Nou"), Qt::CaseInsensitive) == 0)
    Nou(Tip, Priza, DataProgram);
  else if (Actiune.compare(QLatin1String("Deschide"), Qt::CaseInsensitive) == 0)
    Deschide(Tip, Priza, DataProgram);
  else
    throw com::Error(5, QStringLiteral("Comandă necunoscută: %1").arg(Actiune));
}

void clsDocumente::Nou(const QString& Tip, ado::Connection* Priza, const QDateTime& DataProgram, int IdSerie) {
  const documents::DocumentKind& kind = kindNamed(Tip);
  int series = IdSerie;
  if (!kind.seriesType.isEmpty() && series == 0) {
    ado::RecordsetPtr rs =
        Priza->Execute("SELECT TOP 1 [IdSerie] FROM [SeriiDocumente] WHERE [Tip] = ? ORDER BY [IdSerie]",
                       {kind.seriesType});
    if (!rs->EOF_()) series = rs->fields()["IdSerie"].toInt();
  }
  auto* w = new documents::DocumentWindow(kind, Priza, DataProgram);
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->newDocument(series);
  w->show();
}

void clsDocumente::Deschide(const QString& Tip, ado::Connection* Priza, const QDateTime& DataProgram,
                            const QString& Numar) {
  const documents::DocumentKind& kind = kindNamed(Tip);
  QString number = Numar;
  if (number.isEmpty()) {
    bool ok = false;
    // A price list is opened by its code, a technical sheet by its product.
    const QString prompt = kind.numberCaption.isEmpty() ? QStringLiteral("Numărul documentului:") : kind.numberCaption;
    number = QInputDialog::getText(nullptr, kind.name, prompt, QLineEdit::Normal, QString(), &ok);
    if (!ok || number.trimmed().isEmpty()) return;
  }
  auto* w = new documents::DocumentWindow(kind, Priza, DataProgram);
  w->setAttribute(Qt::WA_DeleteOnClose);
  if (!w->open(number.trimmed())) {
    delete w;
    return;
  }
  w->show();
}
