#pragma once
// The component registry: which ProgIDs exist, where they live, and how to create them.
//
// The registry scans the plugin folder (CATASTIF_PLUGIN_DIR when set, otherwise <app dir>/plugins)
// once: the JSON metadata of every plugin is read without loading the library; a library is loaded
// the first time one of its classes is created (the in-process server). Files named *.program.json in
// the same folder describe classes served by a program of their own (the out-of-process server):
//   {"classes": [{"progId": "OrderNetwork.clsOptExe", "clsid": "{...}", "kind": "program",
//                 "class": "clsOptExe", "program": "catastif-ordernetwork"}]}
// where "program" is a path relative to the folder of the .program.json file (or absolute).
//
// ProgIDs are matched without regard to case; class identifiers with or without braces.
// Tests (and the host's headless mode) can put a factory over any ProgID; it wins over the plugins.
#include "platform/com/error.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace com {

enum class Kind { Class, Control, Program };

struct ClassInfo {
  QString progId;     // as the metadata spells it
  QString clsid;      // "{xxxxxxxx-...}" in lower case, or empty
  QString iid;
  Kind kind = Kind::Class;
  QString className;  // the name the plugin's factory knows it by
  QString file;       // the plugin library, or the server program
};

class Registry {
public:
  using Factory = std::function<QObject*(QObject* parent)>;

  static Registry& instance();

  // The folder scanned: CATASTIF_PLUGIN_DIR, otherwise <application dir>/plugins.
  static QString defaultPluginDir();
  // Scans `dir` (defaultPluginDir() when empty), replacing what an earlier scan found. The first scan
  // happens by itself on first use.
  void scan(const QString& dir = {});
  // Adds the classes of one plugin library or *.program.json file (tests use it for a sample built
  // elsewhere). Returns false when the file holds no component metadata.
  bool addFile(const QString& path);

  QList<ClassInfo> classes();                              // every class found, in scan order
  std::optional<ClassInfo> find(const QString& progIdOrClsid);  // nullopt when nothing registers it
  bool isRegistered(const QString& progIdOrClsid);         // a plugin class or a factory

  // Puts a factory over a ProgID (replacing any earlier one); removeFactory restores the plugin.
  void setFactory(const QString& progId, Factory factory);
  void removeFactory(const QString& progId);
  Factory factory(const QString& progId) const;  // the factory over the ProgID, or an empty one

  // Creates an instance by ProgID or class id. Controls become children of `parent` (a QWidget);
  // other classes take it as their QObject parent. Error 429 when nothing registers the name, the
  // library does not load or its factory does not know the class.
  QObject* create(const QString& progIdOrClsid, QObject* parent = nullptr);

  // The plugin folder's problems met while scanning or loading (unreadable metadata, libraries that
  // failed to load), for diagnostics.
  QStringList problems() const;

private:
  Registry();
  ~Registry();
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;
  struct Impl;
  std::unique_ptr<Impl> d;
};

// Shorthands over Registry::instance().
QObject* createObject(const QString& progIdOrClsid, QObject* parent = nullptr);

// Creates and casts; error 13 (type mismatch) when the object is not a T.
template <class T>
T* createObject(const QString& progIdOrClsid, QObject* parent = nullptr) {
  QObject* o = createObject(progIdOrClsid, parent);
  if (T* t = qobject_cast<T*>(o)) return t;
  if (!o->parent()) delete o;
  throw Error::typeMismatch(progIdOrClsid);
}

// Puts a factory over a ProgID for as long as this object lives (test doubles); the factory that was
// over it before comes back afterwards.
class ScopedFactory {
public:
  ScopedFactory(const QString& progId, Registry::Factory factory);
  ~ScopedFactory();
  ScopedFactory(const ScopedFactory&) = delete;
  ScopedFactory& operator=(const ScopedFactory&) = delete;
private:
  QString progId_;
  Registry::Factory previous_;
};

}  // namespace com
