#pragma once
// What an error says about the statement it happened in: a message box gets a short excerpt around
// the place of the fault; the whole statement goes to the developers' log.
#include <QString>

namespace ado {

// About 80 characters of `statement` around `position` (1-based; 0 = unknown: its beginning), on one
// line, with "..." where it was cut.
QString statementExcerpt(const QString& statement, int position);

// The operation a statement does, named for the user: "Adaugarea in Produse", "Modificarea in Produse",
// "Stergerea din Produse", "Procedura Vezi" (EXEC, CALL, SELECT * FROM f(...), SELECT schema.f(...)),
// "Citirea datelor" (any other query), "Schimbarea structurii bazei de date"; "Operatia cu baza de date"
// when it cannot tell.
QString operationName(const QString& statement);

// What a window shows when the server refused `operation` in words of its own: the operation, the kind of
// failure in Romanian (by the SQLSTATE), and that the server's text is in the error log. The messages the
// database's own functions raise are meant for the user and reach him as they are.
QString serverFailureText(const QString& operation, const QString& sqlState);

// The file the whole statements of failed operations are written to: CATASTIF_ERROR_LOG when set, else
// erori-sql.log in $XDG_STATE_HOME/catastif (~/.local/state/catastif). Readable by its owner only: it
// holds the company's data.
QString statementLogPath();

// Appends an entry: when, the error, the statement as the caller wrote it and as the server ran it.
// Never throws; a log that cannot be written is skipped.
void logFailedStatement(const QString& description, const QString& sqlState, const QString& statement,
                        const QString& serverText = {});

}  // namespace ado
