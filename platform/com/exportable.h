#pragma once
// The seam between the host's headless mode and whatever shows a report: a widget that can export
// what it shows implements this interface (the report viewer does). `catastif run` waits until no
// such widget is busy, then asks the one that shows something to export.
//
//   class Viewer : public QWidget, public com::Exportable {
//     Q_OBJECT
//     Q_INTERFACES(com::Exportable)
//     ...
//   };
#include <QObject>
#include <QString>

namespace com {

class Exportable {
public:
  virtual ~Exportable() = default;
  // True while the report is still being read or laid out.
  virtual bool busy() const = 0;
  // True when there is something to export (a report was shown).
  virtual bool hasContent() const = 0;
  // Writes what is shown to `path`, the format chosen by the file's ending (.pdf, .xlsx, .csv, .html,
  // .txt). Throws (com::Error or another error the guards know) when it cannot.
  virtual void exportTo(const QString& path) = 0;
};

}  // namespace com

#define CATASTIF_EXPORTABLE_IID "ro.catastif.Exportable/1"
Q_DECLARE_INTERFACE(com::Exportable, CATASTIF_EXPORTABLE_IID)
