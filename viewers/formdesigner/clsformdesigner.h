#pragma once
// clsFormDesigner: the print template editor's entry class. AvizView shows the editor's window
// modeless with the application folder and returns at once.
#include <QObject>
#include <QString>

namespace formdesigner {

class FrmMain;

class clsFormDesigner : public QObject {
  Q_OBJECT
public:
  Q_INVOKABLE explicit clsFormDesigner(QObject* parent = nullptr);

  // AppPath: the application folder without a closing separator.
  Q_INVOKABLE void AvizView(const QString& AppPath);

  // The editor's window while it is open (one per process), nullptr otherwise.
  static FrmMain* window();
};

}  // namespace formdesigner
