#pragma once
// clsQuotations: the entry of the price offer.
#include "platform/ado/ado.h"

#include <QDateTime>
#include <QObject>

namespace quotations {

class clsQuotations : public QObject {
  Q_OBJECT
public:
  explicit clsQuotations(QObject* parent = nullptr);

  // Opens (or loads again) the module's one window on the host's connection; Soc is the company qualifier
  // of its lists, IdSoc the company's id (its header and its logo path). A failure while the window loads
  // is shown in it.
  Q_INVOKABLE void Apel(ado::Connection* bConn, const QDateTime& DataProgram, const QString& Soc, int IdSoc);
};

}  // namespace quotations
