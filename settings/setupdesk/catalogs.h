#pragma once
// The registry of the master-data catalogs the list window knows: per caption its rights code, table,
// list query, grid header and widths, editor, filter and deletion. One table, read by the list window,
// the editors and the tests.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

namespace setupdesk {

enum class Editor { GridDetail, GridDetailMare, TipuriProdus };

// A column of another table that holds a catalog row's key.
struct Folosire {
  QString tabela, coloana;
  QString numara() const;  // the count of the rows that use a key (one marker: the key)
};

struct Catalog {
  QString caption;
  QString cod;         // the rights code (CodOperatie)
  QString tabela;      // the table as the editors and the deletions name it
  QString interogare;  // the list query; it fixes the column order the editors read
  QString antet;       // the grid's header: "<Cod|<Denumire" ("<" left, ">" right, "^" centred)
  QVector<int> latimi; // one width in twips per query column (0 hides it)
  Editor editor = Editor::GridDetail;
  // The two-field filter: the labels of txt(0) and txt(1) and the list query with two LIKE markers,
  // the pattern of txt(1) first and that of txt(0) second. Empty: no filter.
  QString eticheta0, eticheta1, filtru;
  bool stergere = true;  // the delete button is shown
  // Deletion: by the server's Sterge (its `what`), else by the statement with one marker for the key
  // taken from the row's column coloanaCheie (a number when cheieNumerica).
  int stergeServer = 0;
  QString stergeSql;
  int coloanaCheie = 0;
  bool cheieNumerica = false;
  // The columns that name a row of the catalog by its key: a used row is not deleted and its key is
  // not changed. docs/rules/guard.md lists them.
  QList<Folosire> folosit;

  // The deletion statement with every use as a NOT EXISTS inside it, so the check and the delete are
  // one statement: its markers are the key, once for the row and once per use.
  QString stergereCuVerificare() const;
};

const QList<Catalog>& registru();
const Catalog* catalog(const QString& caption);  // nullptr for a caption the registry does not know

struct ColoanaAntet {
  int aliniere = 1;  // flex grid alignment: 1 left, 4 centre, 7 right
  QString text;
};
QList<ColoanaAntet> citesteAntet(const QString& antet);

// The LIKE pattern of a filter field: its text with every "/" made "%", or "%" when it is blank.
QString tiparFiltru(const QString& text);

// The message of a row that is still used elsewhere.
QString mesajLegaturi();
// The message of a row another user deleted while it was shown.
QString mesajSters();

}  // namespace setupdesk
