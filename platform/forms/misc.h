#pragma once
// Timer, progress bar, image list, the common dialog (open, save, colour, font).
#include "platform/forms/control.h"

#include <QColor>
#include <QFont>
#include <QMap>
#include <QObject>
#include <QPixmap>
#include <QProgressBar>
#include <QTimer>

namespace forms {

// Raises Timer every Interval milliseconds while Enabled; Interval 0 stops it.
class TimerControl : public QObject {
  Q_OBJECT
public:
  explicit TimerControl(QObject* parent = nullptr);
  int Interval() const { return interval_; }
  void setInterval(int ms);
  bool Enabled() const { return enabled_; }
  void setEnabled(bool on);

signals:
  void Timer();

private:
  void apply();
  QTimer timer_;
  int interval_ = 0;
  bool enabled_ = true;
};

// Value between Min and Max (error 380 outside).
class ProgressBar : public QProgressBar, public Control {
  Q_OBJECT
public:
  explicit ProgressBar(QWidget* parent = nullptr);
  ProgressBar(const QString& name, QWidget* parent);
  int Min() const { return minimum(); }
  void setMin(int v) { setMinimum(v); }
  int Max() const { return maximum(); }
  void setMax(int v) { setMaximum(v); }
  int Value() const { return value(); }
  void setValue(int v);
};

// Pictures by index (from 1) or key, for the pictures of buttons and images.
class ImageList : public QObject {
  Q_OBJECT
public:
  explicit ImageList(QObject* parent = nullptr);
  // Adds a picture (a file or resource path, or a pixmap) and returns its index.
  int Add(const QString& key, const QPixmap& picture);
  int Add(const QString& key, const QString& path);
  int Count() const { return int(images_.size()); }
  // Error 35601 when there is no such picture.
  QPixmap ListImage(int index) const;
  QPixmap ListImage(const QString& key) const;
  void Clear();

private:
  QList<QPixmap> images_;
  QMap<QString, int> keys_;
};

// The common dialog. Filter takes the original's form "Nota (*.rtf)|*.rtf|Toate|*.*"; FileName
// holds the full path chosen. With CancelError a cancelled dialog fails with error 32755.
class CommonDialog : public QObject {
  Q_OBJECT
public:
  explicit CommonDialog(QWidget* owner = nullptr);

  enum : long {
    cdlOFNReadOnly = 0x1, cdlOFNOverwritePrompt = 0x2, cdlOFNHideReadOnly = 0x4, cdlOFNNoChangeDir = 0x8,
    cdlOFNPathMustExist = 0x800, cdlOFNFileMustExist = 0x1000
  };

  QString Filter;
  int FilterIndex = 1;
  QString InitDir;
  QString FileName;
  QString DialogTitle;
  QString DefaultExt;
  long Flags = 0;
  bool CancelError = false;
  // colour and font dialogs
  quint32 Color = 0;
  QString FontName;
  double FontSize = 8.25;
  bool FontBold = false, FontItalic = false, FontUnderline = false, FontStrikethru = false;

  QString FileTitle() const;  // the file name without its folder
  void ShowOpen();
  void ShowSave();
  void ShowColor();
  void ShowFont();

  // Qt's filter text for the original's form.
  static QString qtFilter(const QString& vbFilter);

private:
  void cancelled();
  QWidget* owner_;
};

}  // namespace forms
