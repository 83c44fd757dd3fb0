#pragma once
// The "Documente" menu's entry class: a new document of a kind, or a saved one opened by its
// number, each in its own document window.
#include <QDateTime>
#include <QObject>
#include <QString>

namespace ado {
class Connection;
}

class clsDocumente : public QObject {
  Q_OBJECT
public:
  Q_INVOKABLE explicit clsDocumente(QObject* parent = nullptr);

  // The menu's command: `Actiune` "Nou" (a new document) or "Deschide" (a saved one, its number asked).
  // `CaleAplicatie`: the application folder, whose Rapoarte folder holds the print layouts.
  Q_INVOKABLE void Apel(const QString& Tip, const QString& Actiune, ado::Connection* Priza,
                        const QDateTime& DataProgram, const QString& CaleAplicatie = QString());
  // A new document of kind `Tip` ("Factura", "Aviz de insotire", ...); a sales document takes the
  // series `IdSerie`, or the first series of its kind when 0.
  Q_INVOKABLE void Nou(const QString& Tip, ado::Connection* Priza, const QDateTime& DataProgram, int IdSerie = 0);
  // The saved document `Numar` of kind `Tip`; asked for when empty.
  Q_INVOKABLE void Deschide(const QString& Tip, ado::Connection* Priza, const QDateTime& DataProgram,
                            const QString& Numar = QString());

private:
  QString appFolder_;
};
