#pragma once
// Late-bound calls: a member found by name at run time, as the callers of the components make them.
//
// Members are the public Q_INVOKABLE methods, slots and properties of a QObject; names are matched
// without regard to case.
//
// Optional trailing arguments: declare them with C++ default arguments,
//   Q_INVOKABLE void Apel(QString argTipRaport, ado::Connection* bConn, QDateTime DataProgram = {},
//                         QString Soc = QString(), int IdSoc = 0);
// moc makes one callable form per number of arguments, and the caller may pass only the leading ones.
// Several call forms of one member (a caller that calls the same name with 3 or with 5 arguments) are
// overloads; the form whose number of parameters equals the number of arguments given is chosen, and
// among forms of the same count the one whose parameter types take the arguments without conversion.
//
// By-reference arguments:
// - objects (ado::Connection*, ado::Recordset*, collections) travel as QObject pointers in the
//   QVariant; the callee receives the very same object;
// - plain values by reference (a number, a flag, a text the callee writes) are declared as non-const
//   references, `Q_INVOKABLE void Ia(double& Suma)`; invoke() passes the callee the storage of the
//   converted value and writes what the callee left there back into the caller's QVariantList.
//
// Conversions: numbers, texts, flags and dates convert as the automation run time would ("12" to 12,
// a number to text, "True"/"False"); a value that does not convert is error 13 (type mismatch);
// a number outside the range of a whole-number parameter or property (a byte 0-255, a short, an
// int, ...) is error 6 (overflow), never wrapped; bytes come back to the caller as numbers;
// an object of the wrong class is error 13 too. A member the object lacks is error 438; a call form
// that no declaration takes is error 450 (or 449 when fewer than the required arguments came).
// Errors thrown by the callee (com::Error, ado::Error, std::exception) come back as com::Error with
// their number and description (std::exception: number 440 with its text).
#include "platform/com/error.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace com {

// Calls `member` on `obj`; returns its result (an invalid QVariant for a Sub). `args` may be changed
// by the callee where it takes them by reference.
QVariant invoke(QObject* obj, const QString& member, QVariantList& args);
QVariant invoke(QObject* obj, const QString& member, const QVariantList& args = {});

// Properties by name without regard to case (Q_PROPERTY, then a dynamic property of that name
// already set on the object); error 438 when missing. Setting a read-only property is error 438 too.
QVariant getProperty(QObject* obj, const QString& name);
void setProperty(QObject* obj, const QString& name, const QVariant& value);

// The range rule above for one value bound for `target` (error 6 "Overflow"), and a value on its way
// back to a caller (bytes and characters as numbers); the event layer uses them too.
void checkRange(const QVariant& value, QMetaType target, const QString& member);
QVariant outgoing(const QVariant& value);

// Whether the object has a method or property of that name (any case).
bool hasMember(QObject* obj, const QString& member);

}  // namespace com
