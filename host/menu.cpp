#include "host/menu.h"

#include "host/session.h"
#include "platform/ado/ado.h"
#include "platform/com/error.h"

#include <QDateTime>

namespace host {

const QStringList& argumentTokens() {
  static const QStringList tokens{"@Priza",    "@ConexiuneText", "@DataProgram", "@SocPrefix",    "@SocNume",
                                  "@IdSoc",    "@IdUser",        "@Exercitiu",   "@CaleAplicatie", "@ModalitateCalcul",
                                  "@Nimic", "@LiniiPastrate"};
  return tokens;
}

const MenuEntry* findEntry(const QString& progId) {
  for (const MenuEntry& e : menuTable()) {
    if (e.progId.compare(progId, Qt::CaseInsensitive) == 0) return &e;
  }
  return nullptr;
}

QString withAccessKey(const QString& caption, QSet<QChar>& used) {
  auto freeAt = [&](qsizetype i) { return caption[i].isLetter() && !used.contains(caption[i].toLower()); };
  qsizetype at = -1;
  for (qsizetype i = 0; i < caption.size() && at < 0; ++i)
    if ((i == 0 || caption[i - 1].isSpace()) && freeAt(i)) at = i;
  for (qsizetype i = 0; i < caption.size() && at < 0; ++i)
    if (freeAt(i)) at = i;
  if (at < 0) return caption;
  used.insert(caption[at].toLower());
  QString out = caption;
  out.insert(at, QLatin1Char('&'));
  return out;
}

QVariantList entryArguments(const QStringList& args, const Session& s) {
  QVariantList out;
  for (const QString& a : args) {
    if (!a.startsWith('@')) {
      out << a;
    } else if (a.startsWith("@@")) {
      out << a.mid(1);
    } else if (a == "@Priza") {
      out << QVariant::fromValue(s.connection);
    } else if (a == "@ConexiuneText") {
      out << (s.connection ? s.connection->ConnectionString() : QString());
    } else if (a == "@DataProgram") {
      out << QDateTime(s.workingDate, QTime(0, 0));
    } else if (a == "@SocPrefix") {
      out << s.socPrefix();
    } else if (a == "@SocNume") {
      out << s.company.denumire;
    } else if (a == "@IdSoc") {
      out << s.company.id;
    } else if (a == "@IdUser") {
      out << s.userId;
    } else if (a == "@Exercitiu") {
      out << s.year();
    } else if (a == "@CaleAplicatie") {
      out << s.appFolder;
    } else if (a == "@ModalitateCalcul") {
      out << s.company.modalitateCalcul;
    } else if (a == "@Nimic" || a == "@LiniiPastrate") {  // the launcher puts the kept lines in
      out << QVariant::fromValue<QObject*>(nullptr);
    } else {
      throw com::Error(com::err::InvalidArgument, QString("Argument necunoscut in meniu: %1").arg(a));
    }
  }
  return out;
}

}  // namespace host
