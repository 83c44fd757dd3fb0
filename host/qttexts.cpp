#include "host/qttexts.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace host {
namespace {

// Qt's texts that the suite's dialogs show, by context and source.
const QHash<QString, QString>& table() {
  static const QHash<QString, QString> t = [] {
    struct Row { const char* context; const char* source; const char* ro; };
    const Row rows[] = {
        // the buttons of every dialog and message box
        {"QPlatformTheme", "OK", "OK"},
        {"QPlatformTheme", "Save", "Salveaza"},
        {"QPlatformTheme", "Save All", "Salveaza tot"},
        {"QPlatformTheme", "Open", "Deschide"},
        {"QPlatformTheme", "&Yes", "&Da"},
        {"QPlatformTheme", "Yes to &All", "Da la &toate"},
        {"QPlatformTheme", "&No", "&Nu"},
        {"QPlatformTheme", "N&o to All", "N&u la toate"},
        {"QPlatformTheme", "Abort", "Abandoneaza"},
        {"QPlatformTheme", "Retry", "Reincearca"},
        {"QPlatformTheme", "Ignore", "Ignora"},
        {"QPlatformTheme", "Close", "Inchide"},
        {"QPlatformTheme", "Cancel", "Renunta"},
        {"QPlatformTheme", "Discard", "Nu salva"},
        {"QPlatformTheme", "Help", "Ajutor"},
        {"QPlatformTheme", "Apply", "Aplica"},
        {"QPlatformTheme", "Reset", "Reseteaza"},
        {"QPlatformTheme", "Restore Defaults", "Valorile initiale"},
        {"QMessageBox", "Show Details...", "Detalii..."},
        {"QMessageBox", "Hide Details...", "Ascunde detaliile..."},
        {"QInputDialog", "Enter a value:", "Scrieti o valoare:"},
        // the file dialog
        {"QFileDialog", "Look in:", "Cauta in:"},
        {"QFileDialog", "File &name:", "&Numele fisierului:"},
        {"QFileDialog", "File name", "Numele fisierului"},
        {"QFileDialog", "Files of type:", "Fisiere de tipul:"},
        {"QFileDialog", "&Open", "&Deschide"},
        {"QFileDialog", "&Save", "&Salveaza"},
        {"QFileDialog", "&Choose", "&Alege"},
        {"QFileDialog", "Open", "Deschide"},
        {"QFileDialog", "Save As", "Salveaza ca"},
        {"QFileDialog", "Back", "Inapoi"},
        {"QFileDialog", "Forward", "Inainte"},
        {"QFileDialog", "Parent Directory", "Dosarul parinte"},
        {"QFileDialog", "Go back", "Inapoi"},
        {"QFileDialog", "Go forward", "Inainte"},
        {"QFileDialog", "Go to the parent directory", "Mergi in dosarul parinte"},
        {"QFileDialog", "Create New Folder", "Dosar nou"},
        {"QFileDialog", "Create a New Folder", "Creeaza un dosar nou"},
        {"QFileDialog", "New Folder", "Dosar nou"},
        {"QFileDialog", "List View", "Lista"},
        {"QFileDialog", "Change to list view mode", "Afiseaza ca lista"},
        {"QFileDialog", "Detail View", "Detalii"},
        {"QFileDialog", "Change to detail view mode", "Afiseaza cu detalii"},
        {"QFileDialog", "Sidebar", "Locuri"},
        {"QFileDialog", "List of places and bookmarks", "Locuri si semne de carte"},
        {"QFileDialog", "Files", "Fisiere"},
        {"QFileDialog", "All Files (*)", "Toate fisierele (*)"},
        {"QFileDialog", "Directory:", "Dosar:"},
        {"QFileDialog", "My Computer", "Calculatorul meu"},
        {"QFileDialog", "&Rename", "&Redenumeste"},
        {"QFileDialog", "&Delete", "&Sterge"},
        {"QFileDialog", "Show &hidden files", "Arata fisierele &ascunse"},
        {"QFileDialog", "%1 already exists.\nDo you want to replace it?", "%1 exista deja.\nDoriti sa il inlocuiti?"},
        {"QFileDialog",
         "%1\nFile not found.\nPlease verify the correct file name was given.",
         "%1\nFisierul nu exista.\nVerificati numele fisierului."},
        {"QFileDialog", "Are you sure you want to delete '%1'?", "Sigur stergeti '%1'?"},
        {"QFileSystemModel", "Name", "Nume"},
        {"QFileSystemModel", "Size", "Marime"},
        {"QFileSystemModel", "Type", "Tip"},
        {"QFileSystemModel", "Date Modified", "Modificat"},
        {"QFileSystemModel", "Kind", "Fel"},
        // the text fields' context menu
        {"QLineEdit", "&Undo", "&Anuleaza"},
        {"QLineEdit", "&Redo", "&Refa"},
        {"QLineEdit", "Cu&t", "&Taie"},
        {"QLineEdit", "&Copy", "&Copiaza"},
        {"QLineEdit", "&Paste", "&Lipeste"},
        {"QLineEdit", "Delete", "Sterge"},
        {"QLineEdit", "Select All", "Selecteaza tot"},
        {"QWidgetTextControl", "&Undo", "&Anuleaza"},
        {"QWidgetTextControl", "&Redo", "&Refa"},
        {"QWidgetTextControl", "Cu&t", "&Taie"},
        {"QWidgetTextControl", "&Copy", "&Copiaza"},
        {"QWidgetTextControl", "&Paste", "&Lipeste"},
        {"QWidgetTextControl", "Delete", "Sterge"},
        {"QWidgetTextControl", "Select All", "Selecteaza tot"},
        // the print dialogs
        {"QPrintDialog", "Print", "Tipareste"},
        {"QPrintDialog", "&Print", "&Tipareste"},
        {"QPageSetupWidget", "Portrait", "Portret"},
        {"QPageSetupWidget", "Landscape", "Peisaj"},
        {"QPageSetupWidget", "Orientation", "Orientare"},
    };
    QHash<QString, QString> h;
    for (const Row& r : rows) h.insert(QString::fromLatin1(r.context) + QLatin1Char('|') + QString::fromLatin1(r.source), QString::fromUtf8(r.ro));
    return h;
  }();
  return t;
}

class RomanianQtTexts : public QTranslator {
public:
  using QTranslator::QTranslator;
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* source, const char*, int) const override {
    return romanianQtText(context, source);
  }
};

}  // namespace

QString romanianQtText(const char* context, const char* source) {
  if (!context || !source) return {};
  return table().value(QString::fromLatin1(context) + QLatin1Char('|') + QString::fromUtf8(source));
}

void installRomanianQtTexts(QCoreApplication& app) {
  // The last installed is asked first: Qt's own file, where there is one, before the program's.
  app.installTranslator(new RomanianQtTexts(&app));
  auto* qt = new QTranslator(&app);
  if (qt->load(QLocale(QLocale::Romanian, QLocale::Romania), QStringLiteral("qtbase"), QStringLiteral("_"),
               QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    app.installTranslator(qt);
  else
    delete qt;
}

}  // namespace host
