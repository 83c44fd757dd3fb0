#pragma once
// What an error says about the statement it happened in: a message box gets a short excerpt around
// the place of the fault; the whole statement goes to the developers' log.
#include <QString>

namespace ado {

// About 80 characters of `statement` around `position` (1-based; 0 = unknown: its beginning), on one
// line, with "..." where it was cut.
QString statementExcerpt(const QString& statement, int position);

// The file the whole statements of failed operations are written to: CATASTIF_ERROR_LOG when set, else
// erori-sql.log in $XDG_STATE_HOME/catastif (~/.local/state/catastif). Readable by its owner only: it
// holds the company's data.
QString statementLogPath();

// Appends an entry: when, the error, the statement as the caller wrote it and as the server ran it.
// Never throws; a log that cannot be written is skipped.
void logFailedStatement(const QString& description, const QString& sqlState, const QString& statement,
                        const QString& serverText = {});

}  // namespace ado
