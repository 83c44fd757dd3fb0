#pragma once
// clsItemCatalog: the entry of the article list.
#include "platform/ado/ado.h"

#include <QDateTime>
#include <QObject>

namespace itemcatalog {

class clsItemCatalog : public QObject {
  Q_OBJECT
public:
  explicit clsItemCatalog(QObject* parent = nullptr);

  // Opens (or loads again) the module's one window on the host's connection; Soc is the company qualifier
  // of the producer and type lists, IdSoc the company's id. A failure while the window loads is shown in it.
  Q_INVOKABLE void Incarca(ado::Connection* bConn, const QDateTime& DataProgram, const QString& Soc, int IdSoc);
};

}  // namespace itemcatalog
