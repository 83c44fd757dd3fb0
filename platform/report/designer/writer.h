#pragma once
// Writing a definition back to the JSON the reader takes (docs/reports.md): only the keys the format
// knows, each object kind with its own keys; a picture keeps its file name; a tabular shorthand is
// written out as the sections it made. Reading what was written gives the same definition.
#include "platform/report/definition.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace report::designer {

QByteArray toJson(const Definition& definition);

// Writes the definition to `path` through a temporary file renamed over it, so that a viewer that
// reads the file meanwhile reads the old one or the new one, never half of it. err::FileAccess when
// it cannot be written (the old file is then left as it was).
void save(const Definition& definition, const QString& path);

// Where two definitions differ, as paths into the definition ("sections[2].objects[0].rect"); empty
// when they are the same. Fonts are compared by what the format writes of them.
QStringList differences(const Definition& a, const Definition& b);

}  // namespace report::designer
