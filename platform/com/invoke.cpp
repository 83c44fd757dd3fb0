#include "platform/com/invoke.h"

#include "platform/com/remote.h"

#include <QDate>
#include <QDateTime>
#include <QMetaMethod>
#include <QMetaProperty>
#include <cmath>
#include <limits>
#include <vector>

namespace com {

namespace {

// What a parameter (or a return value) is, read from the text moc recorded for it.
struct TypeDesc {
  QByteArray name;        // without a trailing '&'
  bool byRef = false;     // a non-const reference: the callee may write into it
  QMetaType meta;         // invalid for object pointers moc could not register
  bool isVariant = false;
  bool isObject = false;  // a pointer to a QObject subclass
  QByteArray className;   // for objects: the class the pointer points to
};

TypeDesc describe(QByteArray name, QMetaType hint = {}) {
  TypeDesc t;
  if (name.endsWith('&')) {
    t.byRef = true;
    name.chop(1);
  }
  t.name = name;
  t.meta = hint.isValid() ? hint : QMetaType::fromName(name);
  t.isVariant = name == "QVariant";
  if (name.endsWith('*') && (!t.meta.isValid() || (t.meta.flags() & QMetaType::PointerToQObject))) {
    t.isObject = true;
    t.className = name.left(name.size() - 1).trimmed();
  }
  return t;
}

bool sameClassName(const char* actual, const QByteArray& wanted) {
  const QByteArray a(actual);
  return a == wanted || a.endsWith("::" + wanted) || wanted.endsWith("::" + a);
}

bool inheritsName(const QObject* o, const QByteArray& wanted) {
  if (wanted == "QObject") return true;
  for (const QMetaObject* m = o->metaObject(); m; m = m->superClass()) {
    if (sameClassName(m->className(), wanted)) return true;
  }
  return false;
}

// A QObject held by a QVariant (any pointer-to-QObject type); `ok` false when it holds something else.
QObject* objectOf(const QVariant& v, bool* ok) {
  *ok = true;
  if (!v.isValid() || v.isNull()) return nullptr;
  if (v.metaType().flags() & QMetaType::PointerToQObject) return *static_cast<QObject* const*>(v.constData());
  *ok = false;
  return nullptr;
}

// The cost of passing `v` for a parameter of type `t`: 0 same type, higher for conversions,
// -1 when it cannot be passed.
int conversionCost(const QVariant& v, const TypeDesc& t) {
  if (t.isVariant) return 0;
  if (t.isObject) {
    bool ok = false;
    QObject* o = objectOf(v, &ok);
    if (!ok) return -1;
    if (!o) return 1;
    return inheritsName(o, t.className) ? 0 : -1;
  }
  if (!t.meta.isValid()) return -1;
  if (!v.isValid()) return 2;  // Empty: the type's zero value
  if (v.metaType() == t.meta) return 0;
  if (!QMetaType::canConvert(v.metaType(), t.meta)) return -1;
  const bool fromText = v.metaType().id() == QMetaType::QString;
  const bool toText = t.meta.id() == QMetaType::QString;
  return (fromText != toText) ? 3 : 1;
}

// Storage for one argument of a call, kept alive until the call returns.
struct Slot {
  TypeDesc type;
  QVariant value;       // plain values and QVariant parameters
  QObject* object = nullptr;
  void* pointer() {
    if (type.isVariant) return &value;
    if (type.isObject) return &object;
    return value.data();
  }
  QVariant result() const {
    if (type.isObject) return QVariant::fromValue(object);
    return value;
  }
};

Slot prepare(const QVariant& arg, const TypeDesc& t, const QString& member) {
  Slot s;
  s.type = t;
  if (t.isVariant) {
    s.value = arg;
    return s;
  }
  if (t.isObject) {
    bool ok = false;
    s.object = objectOf(arg, &ok);
    if (!ok || (s.object && !inheritsName(s.object, t.className))) throw Error::typeMismatch(member);
    return s;
  }
  if (!arg.isValid()) {
    s.value = QVariant(t.meta);
    return s;
  }
  s.value = arg;
  checkRange(arg, t.meta, member);
  if (s.value.metaType() != t.meta) {
    // Texts that read as numbers convert as the automation run time converts them; a text that does
    // not is a type mismatch, not a zero.
    if (!s.value.convert(t.meta)) throw Error::typeMismatch(member);
    if (arg.metaType().id() == QMetaType::QString && arg.toString().trimmed().isEmpty() &&
        t.meta.id() != QMetaType::QString && t.meta.id() != QMetaType::Bool) {
      throw Error::typeMismatch(member);
    }
  }
  return s;
}

bool isPublicCallable(const QMetaMethod& m) {
  return m.access() == QMetaMethod::Public &&
         (m.methodType() == QMetaMethod::Method || m.methodType() == QMetaMethod::Slot);
}

int findProperty(const QMetaObject* mo, const QString& name) {
  for (int i = 0; i < mo->propertyCount(); ++i) {
    if (QString::fromLatin1(mo->property(i).name()).compare(name, Qt::CaseInsensitive) == 0) return i;
  }
  return -1;
}

QByteArray findDynamicProperty(const QObject* obj, const QString& name) {
  for (const QByteArray& n : obj->dynamicPropertyNames()) {
    if (QString::fromUtf8(n).compare(name, Qt::CaseInsensitive) == 0) return n;
  }
  return {};
}

QVariant callMethod(QObject* obj, const QMetaMethod& m, QVariantList& args, const QString& member) {
  std::vector<Slot> storage;
  storage.reserve(args.size());
  for (int i = 0; i < args.size(); ++i) {
    storage.push_back(prepare(args[i], describe(m.parameterTypeName(i), m.parameterMetaType(i)), member));
  }
  Slot ret;
  const QByteArray retName = m.typeName();
  const bool hasResult = !retName.isEmpty() && retName != "void";
  if (hasResult) {
    ret.type = describe(retName, m.returnMetaType());
    if (!ret.type.isVariant && !ret.type.isObject) {
      if (!ret.type.meta.isValid()) throw Error::typeMismatch(member);
      ret.value = QVariant(ret.type.meta);
    }
  }
  std::vector<void*> argv(args.size() + 1);
  argv[0] = hasResult ? ret.pointer() : nullptr;
  for (int i = 0; i < args.size(); ++i) argv[i + 1] = storage[i].pointer();
  try {
    QMetaObject::metacall(obj, QMetaObject::InvokeMetaMethod, m.methodIndex(), argv.data());
  } catch (...) {
    Error e = toError(std::current_exception());
    if (e.Source.isEmpty()) e.Source = member;
    throw e;
  }
  for (int i = 0; i < args.size(); ++i) {
    if (storage[i].type.byRef) args[i] = outgoing(storage[i].result());
  }
  return hasResult ? outgoing(ret.result()) : QVariant();
}

template <typename T>
bool fits(double whole) {
  return whole >= double(std::numeric_limits<T>::min()) && whole <= double(std::numeric_limits<T>::max());
}

}  // namespace

void checkRange(const QVariant& value, QMetaType target, const QString& member) {
  if (!value.isValid() || value.metaType() == target) return;
  bool ok = false;
  const double number = value.toDouble(&ok);
  if (!ok || !std::isfinite(number)) return;  // not a number: the conversion tells
  const double whole = std::nearbyint(number);
  bool inside = true;
  switch (target.id()) {
    case QMetaType::UChar: inside = fits<unsigned char>(whole); break;
    case QMetaType::SChar: case QMetaType::Char: inside = fits<signed char>(whole); break;
    case QMetaType::Short: inside = fits<short>(whole); break;
    case QMetaType::UShort: inside = fits<unsigned short>(whole); break;
    case QMetaType::Int: inside = fits<int>(whole); break;
    case QMetaType::UInt: inside = fits<unsigned int>(whole); break;
    case QMetaType::Long: inside = fits<long>(whole); break;
    case QMetaType::ULong: inside = fits<unsigned long>(whole); break;
    case QMetaType::LongLong: inside = fits<qlonglong>(whole); break;
    case QMetaType::ULongLong: inside = fits<qulonglong>(whole); break;
    default: return;
  }
  if (!inside) throw Error(err::Overflow, QStringLiteral("Overflow"), member);
}

QVariant outgoing(const QVariant& value) {
  switch (value.metaType().id()) {
    case QMetaType::UChar: return QVariant(int(value.value<unsigned char>()));
    case QMetaType::SChar: return QVariant(int(value.value<signed char>()));
    case QMetaType::Char: return QVariant(int(value.value<char>()));
    default: return value;
  }
}

QVariant invoke(QObject* obj, const QString& member, QVariantList& args) {
  if (!obj) throw Error(err::ObjectRequired, QStringLiteral("Object required"), member);
  if (auto* remote = qobject_cast<RemoteObject*>(obj)) return remote->call(member, args);

  const QMetaObject* mo = obj->metaObject();
  QList<QMetaMethod> named;
  for (int i = 0; i < mo->methodCount(); ++i) {
    const QMetaMethod m = mo->method(i);
    if (isPublicCallable(m) && QString::fromLatin1(m.name()).compare(member, Qt::CaseInsensitive) == 0) {
      named.append(m);
    }
  }
  if (named.isEmpty()) {
    if (findProperty(mo, member) >= 0 || !findDynamicProperty(obj, member).isEmpty()) {
      if (args.isEmpty()) return getProperty(obj, member);
      if (args.size() == 1) {
        setProperty(obj, member, args.first());
        return {};
      }
      throw Error(err::WrongArgumentCount, QStringLiteral("Wrong number of arguments or invalid property assignment"), member);
    }
    throw Error::noSuchMember(member);
  }

  const QMetaMethod* best = nullptr;
  int bestCost = std::numeric_limits<int>::max();
  bool countMatched = false;
  bool needsMore = false;
  for (const QMetaMethod& m : named) {
    if (m.parameterCount() != args.size()) {
      if (m.parameterCount() > args.size()) needsMore = true;
      continue;
    }
    countMatched = true;
    int cost = 0;
    for (int i = 0; i < args.size() && cost >= 0; ++i) {
      const int c = conversionCost(args[i], describe(m.parameterTypeName(i), m.parameterMetaType(i)));
      cost = c < 0 ? -1 : cost + c;
    }
    if (cost >= 0 && cost < bestCost) {
      bestCost = cost;
      best = &m;
    }
  }
  if (!countMatched) {
    if (needsMore) throw Error(err::ArgumentNotOptional, QStringLiteral("Argument not optional"), member);
    throw Error(err::WrongArgumentCount, QStringLiteral("Wrong number of arguments or invalid property assignment"), member);
  }
  if (!best) throw Error::typeMismatch(member);
  return callMethod(obj, *best, args, member);
}

QVariant invoke(QObject* obj, const QString& member, const QVariantList& args) {
  QVariantList copy = args;
  return invoke(obj, member, copy);
}

QVariant getProperty(QObject* obj, const QString& name) {
  if (!obj) throw Error(err::ObjectRequired, QStringLiteral("Object required"), name);
  const QMetaObject* mo = obj->metaObject();
  const int i = findProperty(mo, name);
  if (i >= 0) {
    const QMetaProperty p = mo->property(i);
    if (!p.isReadable()) throw Error::noSuchMember(name);
    try {
      return outgoing(p.read(obj));
    } catch (...) {
      throw toError(std::current_exception());
    }
  }
  const QByteArray dyn = findDynamicProperty(obj, name);
  if (!dyn.isEmpty()) return outgoing(obj->property(dyn.constData()));
  throw Error::noSuchMember(name);
}

void setProperty(QObject* obj, const QString& name, const QVariant& value) {
  if (!obj) throw Error(err::ObjectRequired, QStringLiteral("Object required"), name);
  const QMetaObject* mo = obj->metaObject();
  const int i = findProperty(mo, name);
  if (i >= 0) {
    const QMetaProperty p = mo->property(i);
    if (!p.isWritable()) throw Error::noSuchMember(name);
    Slot s = prepare(value, describe(p.typeName(), p.metaType()), name);
    bool ok = false;
    try {
      ok = p.write(obj, s.result());
    } catch (...) {
      throw toError(std::current_exception());
    }
    if (!ok) throw Error::typeMismatch(name);
    return;
  }
  const QByteArray dyn = findDynamicProperty(obj, name);
  if (!dyn.isEmpty()) {
    obj->setProperty(dyn.constData(), value);
    return;
  }
  throw Error::noSuchMember(name);
}

bool hasMember(QObject* obj, const QString& member) {
  if (!obj) return false;
  const QMetaObject* mo = obj->metaObject();
  for (int i = 0; i < mo->methodCount(); ++i) {
    const QMetaMethod m = mo->method(i);
    if (isPublicCallable(m) && QString::fromLatin1(m.name()).compare(member, Qt::CaseInsensitive) == 0) return true;
  }
  return findProperty(mo, member) >= 0 || !findDynamicProperty(obj, member).isEmpty();
}

}  // namespace com
