/*
 * Hands the host's start call on to the shared Program instance, passing just the connection text,
 * date and folder.
 */
#include "network/program/clsoptexe.h"

#include "network/program/program.h"

namespace network {

void clsOptExe::Incarca(const QString& bconn, const QDateTime& DataP, const QString& soc, qint64 IdSoc,
                        const QString& AppCale) {
  Q_UNUSED(soc);
  Q_UNUSED(IdSoc);
  Program::instance().Incarca(bconn, DataP, AppCale);
}

}  // namespace network
