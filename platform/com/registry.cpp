#include "platform/com/registry.h"

#include "platform/com/component.h"
#include "platform/com/remote.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibrary>
#include <QPluginLoader>

namespace com {

namespace {

QString normalClsid(QString id) {
  id = id.trimmed().toLower();
  if (id.startsWith('{')) id.remove(0, 1);
  if (id.endsWith('}')) id.chop(1);
  return id.isEmpty() ? QString() : "{" + id + "}";
}

bool looksLikeClsid(const QString& s) {
  const QString id = normalClsid(s);
  return id.size() == 38 && id.count('-') == 4;
}

std::optional<Kind> parseKind(const QString& k) {
  const QString s = k.trimmed().toLower();
  if (s.isEmpty() || s == "class") return Kind::Class;
  if (s == "control") return Kind::Control;
  if (s == "program") return Kind::Program;
  return std::nullopt;
}

}  // namespace

struct Registry::Impl {
  bool scanned = false;
  QList<ClassInfo> classes;
  QHash<QString, int> byProgId;  // lower-case ProgID -> index
  QHash<QString, int> byClsid;   // normalised class id -> index
  QHash<QString, Factory> factories;  // lower-case ProgID
  QHash<QString, QPluginLoader*> loaders;  // by library path; kept loaded for the process' life
  QStringList problems;

  void ensureScanned(Registry* r) {
    if (!scanned) r->scan();
  }

  void addClasses(const QJsonObject& meta, const QString& file, bool program) {
    const QJsonArray list = meta.value("classes").toArray();
    const QString base = QFileInfo(file).absolutePath();
    for (const QJsonValue& v : list) {
      const QJsonObject o = v.toObject();
      ClassInfo ci;
      ci.progId = o.value("progId").toString().trimmed();
      ci.clsid = normalClsid(o.value("clsid").toString());
      ci.iid = normalClsid(o.value("iid").toString());
      ci.className = o.value("class").toString().trimmed();
      const auto kind = parseKind(o.value("kind").toString());
      if (ci.progId.isEmpty() || ci.className.isEmpty() || !kind) {
        problems << QString("%1: intrare de clasa incompleta: %2")
                        .arg(file, QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
        continue;
      }
      ci.kind = *kind;
      if (program || ci.kind == Kind::Program) {
        const QString exe = o.value("program").toString();
        if (!program || exe.isEmpty()) {
          problems << QString("%1: %2 este un program fara cale").arg(file, ci.progId);
          continue;
        }
        ci.kind = Kind::Program;
        ci.file = QDir(base).absoluteFilePath(exe);
      } else {
        ci.file = file;
      }
      const QString key = ci.progId.toLower();
      if (byProgId.contains(key)) {
        problems << QString("%1: ProgID %2 inregistrat deja de %3")
                        .arg(file, ci.progId, classes[byProgId.value(key)].file);
        continue;
      }
      byProgId.insert(key, classes.size());
      if (!ci.clsid.isEmpty() && !byClsid.contains(ci.clsid)) byClsid.insert(ci.clsid, classes.size());
      classes.append(ci);
    }
  }

  const ClassInfo* lookup(const QString& name) const {
    const auto it = byProgId.constFind(name.trimmed().toLower());
    if (it != byProgId.constEnd()) return &classes[*it];
    if (looksLikeClsid(name)) {
      const auto jt = byClsid.constFind(normalClsid(name));
      if (jt != byClsid.constEnd()) return &classes[*jt];
    }
    return nullptr;
  }

  ComponentFactory* factoryOf(const QString& file) {
    QPluginLoader* loader = loaders.value(file);
    if (!loader) {
      loader = new QPluginLoader(file);
      loader->setLoadHints(QLibrary::PreventUnloadHint);
      loaders.insert(file, loader);
    }
    QObject* root = loader->instance();
    if (!root) {
      problems << QString("%1: %2").arg(file, loader->errorString());
      return nullptr;
    }
    return qobject_cast<ComponentFactory*>(root);
  }
};

Registry::Registry() : d(std::make_unique<Impl>()) {}
Registry::~Registry() = default;  // loaders stay: the libraries stay loaded until the process ends

Registry& Registry::instance() {
  static Registry* r = new Registry;  // never destroyed: objects of its libraries may outlive main
  return *r;
}

QString Registry::defaultPluginDir() {
  const QByteArray env = qgetenv("CATASTIF_PLUGIN_DIR");
  if (!env.isEmpty()) return QString::fromLocal8Bit(env);
  return QCoreApplication::applicationDirPath() + "/plugins";
}

void Registry::scan(const QString& dir) {
  d->scanned = true;
  d->classes.clear();
  d->byProgId.clear();
  d->byClsid.clear();
  d->problems.clear();
  const QDir folder(dir.isEmpty() ? defaultPluginDir() : dir);
  const QFileInfoList files = folder.entryInfoList(QDir::Files, QDir::Name);
  for (const QFileInfo& f : files) {
    if (f.fileName().endsWith(".program.json") || QLibrary::isLibrary(f.fileName())) addFile(f.absoluteFilePath());
  }
}

bool Registry::addFile(const QString& path) {
  d->scanned = true;
  if (path.endsWith(".program.json")) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
      d->problems << QString("%1: %2").arg(path, f.errorString());
      return false;
    }
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &pe);
    if (!doc.isObject()) {
      d->problems << QString("%1: %2").arg(path, pe.errorString());
      return false;
    }
    d->addClasses(doc.object(), path, true);
    return true;
  }
  QPluginLoader probe(path);
  const QJsonObject meta = probe.metaData();
  if (meta.value("IID").toString() != QLatin1String(CATASTIF_COMPONENT_IID)) return false;
  d->addClasses(meta.value("MetaData").toObject(), path, false);
  return true;
}

QList<ClassInfo> Registry::classes() {
  d->ensureScanned(this);
  return d->classes;
}

std::optional<ClassInfo> Registry::find(const QString& progIdOrClsid) {
  d->ensureScanned(this);
  if (const ClassInfo* ci = d->lookup(progIdOrClsid)) return *ci;
  return std::nullopt;
}

bool Registry::isRegistered(const QString& progIdOrClsid) {
  return d->factories.contains(progIdOrClsid.trimmed().toLower()) || find(progIdOrClsid).has_value();
}

void Registry::setFactory(const QString& progId, Factory factory) {
  d->factories.insert(progId.trimmed().toLower(), std::move(factory));
}

void Registry::removeFactory(const QString& progId) { d->factories.remove(progId.trimmed().toLower()); }

Registry::Factory Registry::factory(const QString& progId) const {
  return d->factories.value(progId.trimmed().toLower());
}

QObject* Registry::create(const QString& progIdOrClsid, QObject* parent) {
  d->ensureScanned(this);
  const ClassInfo* ci = d->lookup(progIdOrClsid);
  // A factory over the ProgID wins; one may also be put over the ProgID of a class id's class.
  QString key = progIdOrClsid.trimmed().toLower();
  if (!d->factories.contains(key) && ci) key = ci->progId.toLower();
  if (const auto it = d->factories.constFind(key); it != d->factories.constEnd()) {
    if (QObject* o = (*it)(parent)) return o;
    throw Error::cantCreate(progIdOrClsid);
  }
  if (!ci) throw Error::cantCreate(progIdOrClsid);
  if (ci->kind == Kind::Program) return new RemoteObject(ci->file, ci->className, parent);
  ComponentFactory* factory = d->factoryOf(ci->file);
  QObject* o = factory ? factory->create(ci->className, parent) : nullptr;
  if (!o) {
    if (factory) d->problems << QString("%1: clasa %2 necunoscuta fabricii").arg(ci->file, ci->className);
    throw Error::cantCreate(progIdOrClsid);
  }
  return o;
}

QStringList Registry::problems() const { return d->problems; }

QObject* createObject(const QString& progIdOrClsid, QObject* parent) {
  return Registry::instance().create(progIdOrClsid, parent);
}

ScopedFactory::ScopedFactory(const QString& progId, Registry::Factory factory)
    : progId_(progId), previous_(Registry::instance().factory(progId)) {
  Registry::instance().setFactory(progId, std::move(factory));
}

ScopedFactory::~ScopedFactory() {
  if (previous_) Registry::instance().setFactory(progId_, previous_);
  else Registry::instance().removeFactory(progId_);
}

}  // namespace com
