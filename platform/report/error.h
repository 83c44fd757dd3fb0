#pragma once
// Errors of the report engine. They derive from the data layer's error so that every guard and
// message of the system that knows a number and a description shows them as they are.
#include "platform/ado/error.h"

#include <QString>

namespace report {

namespace err {
constexpr long NoPrinter = 5;                     // no usable printer: the windows open the printer set-up
constexpr long NoSuchMember = 9;                  // a section, object, group or table that the report lacks
constexpr long FileNotFound = 53;                 // a definition or picture file that is not there
constexpr long FileAccess = 75;                   // a file that cannot be written (export, print to file)
constexpr long InvalidValue = 380;                // a paper size or orientation code the engine does not know
constexpr long InvalidPicture = 481;              // a picture file that is not a picture
constexpr long InvalidDefinition = 20520;         // a file or text that is not a valid report definition
constexpr long MissingColumn = 20530;             // a field bound to a column that the data lacks
constexpr long ExportFailed = 20550;              // export without a destination, or a writer that failed
constexpr long FormatNotAvailable = -2147190548;  // &H800478EC: an export format code that the engine lacks
}  // namespace err

class Error : public ado::Error {
public:
  Error(long number, const QString& description) : ado::Error(number, description, {}, QStringLiteral("Raport")) {}
};

}  // namespace report
