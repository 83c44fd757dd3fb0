#pragma once
// clsTaxBooks: the entry of the VAT journals.
#include "platform/ado/ado.h"

#include <QDateTime>
#include <QObject>

namespace taxbooks {

class clsTaxBooks : public QObject {
  Q_OBJECT
public:
  explicit clsTaxBooks(QObject* parent = nullptr);

  // Opens (or loads again) the module's one window: "Jurnal Vanzari" the sales journal, any other kind
  // the purchase journal, on the host's connection at the working date, for the company IdSoc; Soc is
  // the company's own qualifier or nothing.
  Q_INVOKABLE void Apel(const QString& argTipRaport, ado::Connection* bConn, const QDateTime& DataProgram, qint32 IdSoc,
                        const QString& Soc);
};

}  // namespace taxbooks
