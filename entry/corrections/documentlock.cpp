#include "entry/corrections/documentlock.h"

#include "platform/ado/ado.h"

namespace corrections {

DocumentLock::DocumentLock(ado::Connection* connection, const QString& computer, QObject* parent)
    : QObject(parent), conn_(connection), computer_(computer) {
  token_ = conn_->Execute(QStringLiteral("SELECT JetonBlocare()"))->fields()[0].Value().toInt();
  timer_.setEnabled(false);
  timer_.setInterval(kHeartbeatMs);
  connect(&timer_, &forms::TimerControl::Timer, this, &DocumentLock::signalPresence);
}

DocumentLock::~DocumentLock() {
  try {
    release();
  } catch (...) {
    // the connection is gone: the server freed the token with it
  }
}

bool DocumentLock::request(const QString& document, const QString& partner, QString* refusal) {
  ado::Command cmd;
  cmd.ActiveConnection = conn_;
  cmd.CommandText = QStringLiteral("AlteDoc");
  cmd.CommandType = ado::adCmdStoredProc;
  cmd.Append(cmd.CreateParameter(QStringLiteral("RETURN_VALUE"), ado::adInteger, ado::adParamReturnValue, 0));
  cmd.Append(cmd.CreateParameter(QStringLiteral("Name"), ado::adVarWChar, ado::adParamInput, 50, computer_));
  cmd.Append(cmd.CreateParameter(QStringLiteral("Document"), ado::adVarWChar, ado::adParamInput, 50, document));
  cmd.Append(cmd.CreateParameter(QStringLiteral("Tert"), ado::adVarWChar, ado::adParamInput, 12, partner));
  cmd.Append(cmd.CreateParameter(QStringLiteral("Token"), ado::adInteger, ado::adParamInput, 0, token_));
  cmd.Execute();
  const QVariant answer = cmd.Parameter_(QStringLiteral("RETURN_VALUE")).Value;
  if (answer.isNull() || answer.toInt() != 0) {  // only an explicit 0 grants
    if (refusal) {
      const QString holder = conn_->Execute(QStringLiteral("SELECT DetinatorBlocare(?, ?)"), {document, partner})
                                 ->fields()[0].Value().toString();
      *refusal = QStringLiteral("Unul dintre utilizatori a parasit aplicatia intr-un mod nepermis!\r\n"
                                "Pentru a putea continua trebuie ca toate documentele in lucru sa fie terminate\r\n"
                                "Reveniti!\r\nIn lucru la: %1")
                     .arg(holder.isEmpty() ? QStringLiteral("?") : holder);
    }
    return false;
  }
  held_ = true;
  timer_.setEnabled(true);  // a second grant restarts the same timer
  return true;
}

void DocumentLock::signalPresence() {
  conn_->Execute(QStringLiteral("UPDATE Crashed SET Data = GETDATE() WHERE ComputerName = ?"), {computer_});
}

void DocumentLock::release() {
  timer_.setEnabled(false);
  if (!held_) return;
  held_ = false;
  conn_->Execute(QStringLiteral("SELECT DeblocheazaDocument(?, ?)"), {computer_, token_});
}

SaveRoute routeFor(int tipGrid, int option, const QString& currency) {
  const bool clients = tipGrid == 2;
  SaveRoute r;
  r.allocated = (option == 0 && clients) || (option == 1 && tipGrid == 1);
  if (!r.allocated) {
    r.kind = clients ? 200 : 203;
    return r;
  }
  r.kind = clients ? 201 : 202;
  r.list = clients ? QStringLiteral("Alocare Corectii Clienti") : QStringLiteral("Alocare Corectii Furnizori");
  const bool lei = currency == QStringLiteral("ROL");
  r.function = clients ? (lei ? QStringLiteral("repRetCust") : QStringLiteral("IncasariValuta"))
                       : (lei ? QStringLiteral("repRetSup") : QStringLiteral("PlatiValuta"));
  return r;
}

}  // namespace corrections
