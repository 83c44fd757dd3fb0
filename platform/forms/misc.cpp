/*
 * Gives forms a repeating timer, a range-checked progress bar, a picture list and the common
 * dialogs, as thin layers over Qt classes. Both timer setters store their value and end in
 * apply(), which decides whether the QTimer runs. The picture list keeps pictures in order and
 * maps keys to positions counted from 1. Each dialog is filled from the public members, run
 * modally, and read back into them on acceptance; a cancelled one leaves them as they were and
 * goes through cancelled().
 */
#include "platform/forms/misc.h"

#include "platform/forms/error.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>

namespace forms {

// ================================================================== TimerControl

TimerControl::TimerControl(QObject* parent) : QObject(parent) {
  connect(&timer_, &QTimer::timeout, this, [this] { emit Timer(); });
}

void TimerControl::setInterval(int ms) {
  interval_ = qMax(0, ms);
  apply();
}

void TimerControl::setEnabled(bool on) {
  enabled_ = on;
  apply();
}

// Interval and Enabled may be set in either order: with Interval 0 the timer stays stopped even
// when enabled, and a later setInterval(500) starts it.
void TimerControl::apply() {
  if (enabled_ && interval_ > 0) timer_.start(interval_);  // restarts the count, as the original
  else timer_.stop();
}

// ================================================================== ProgressBar

ProgressBar::ProgressBar(QWidget* parent) : QProgressBar(parent), Control(this) {
  setColorRoles({QPalette::Base}, {QPalette::Highlight}, false, vbWindowBackground, vbHighlight);
  setRange(0, 100);
  // A new QProgressBar holds -1, below its own minimum, so the value is set to 0 here for Value()
  // to start inside the range.
  QProgressBar::setValue(0);
  setTextVisible(false);
}

ProgressBar::ProgressBar(const QString& name, QWidget* parent) : ProgressBar(parent) { setObjectName(name); }

// QProgressBar ignores a value outside its range without a word, hence the check first. Both ends
// are allowed: in 0 to 100, 100 passes and 101 fails.
void ProgressBar::setValue(int v) {
  if (v < minimum() || v > maximum()) fail(err::InvalidPropertyValue);
  QProgressBar::setValue(v);
}

// ================================================================== ImageList

ImageList::ImageList(QObject* parent) : QObject(parent) {}

int ImageList::Add(const QString& key, const QPixmap& picture) {
  images_.append(picture);
  // The size after the append is the new picture's index. Adding a key again points it to the
  // newer picture, while the older one stays reachable by index.
  if (!key.isEmpty()) keys_.insert(key, int(images_.size()));
  return int(images_.size());
}

int ImageList::Add(const QString& key, const QString& path) { return Add(key, QPixmap(path)); }

QPixmap ImageList::ListImage(int index) const {
  if (index < 1 || index > images_.size()) throw Error(35601, QStringLiteral("Elementul nu a fost gasit"));
  return images_.at(index - 1);
}

QPixmap ImageList::ListImage(const QString& key) const {
  const auto it = keys_.constFind(key);
  if (it == keys_.constEnd()) throw Error(35601, QStringLiteral("Elementul nu a fost gasit"));
  // No check is needed here: pictures leave the list only through Clear(), which empties the keys
  // too, so a stored index stays valid.
  return images_.at(*it - 1);
}

void ImageList::Clear() {
  images_.clear();
  keys_.clear();
}

// ================================================================== CommonDialog

CommonDialog::CommonDialog(QWidget* owner) : QObject(owner), owner_(owner) {}

// Takes the parts in pairs, description then patterns: "Nota (*.rtf)|*.rtf|Toate|*.*" becomes
// "Nota (*.rtf);;Toate (*.*)". A last part without a partner is dropped, so an empty filter gives
// an empty text.
QString CommonDialog::qtFilter(const QString& vbFilter) {
  const QStringList parts = vbFilter.split(QLatin1Char('|'));
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    const QString description = parts[i].trimmed();
    const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')).trimmed();
    // Qt takes the patterns from the parentheses of the description
    QString d = description;
    // Patterns already shown at the end of the description are cut off, or "Nota (*.rtf)" would
    // come out as "Nota (*.rtf) (*.rtf)".
    const int open = d.lastIndexOf(QLatin1Char('('));
    if (open >= 0 && d.endsWith(QLatin1Char(')'))) d = d.left(open).trimmed();
    out << QStringLiteral("%1 (%2)").arg(d, patterns);
  }
  return out.join(QLatin1String(";;"));
}

QString CommonDialog::FileTitle() const { return QFileInfo(FileName).fileName(); }

// Returns normally when CancelError is off, so the caller of a Show method then sees no sign of
// the cancelling except unchanged members.
void CommonDialog::cancelled() {
  if (CancelError) fail(err::CancelSelected);
}

namespace {
bool runFileDialog(QFileDialog& dlg, CommonDialog& cd) {
  dlg.setOption(QFileDialog::DontUseNativeDialog);
  const QStringList filters = dlg.nameFilters();
  // FilterIndex counts from 1; a value outside the list leaves the dialog's own choice of filter.
  if (cd.FilterIndex >= 1 && cd.FilterIndex <= filters.size()) dlg.selectNameFilter(filters.at(cd.FilterIndex - 1));
  if (!cd.DefaultExt.isEmpty()) dlg.setDefaultSuffix(cd.DefaultExt);
  if (!cd.FileName.isEmpty()) dlg.selectFile(cd.FileName);
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return false;
  cd.FileName = QDir::toNativeSeparators(dlg.selectedFiles().constFirst());
  cd.FilterIndex = int(filters.indexOf(dlg.selectedNameFilter())) + 1;
  return true;
}
}  // namespace

void CommonDialog::ShowOpen() {
  QFileDialog dlg(owner_, DialogTitle.isEmpty() ? QStringLiteral("Deschide") : DialogTitle, InitDir, qtFilter(Filter));
  dlg.setAcceptMode(QFileDialog::AcceptOpen);
  dlg.setFileMode((Flags & cdlOFNFileMustExist) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  if (!runFileDialog(dlg, *this)) cancelled();
}

void CommonDialog::ShowSave() {
  QFileDialog dlg(owner_, DialogTitle.isEmpty() ? QStringLiteral("Salveaza ca") : DialogTitle, InitDir, qtFilter(Filter));
  dlg.setAcceptMode(QFileDialog::AcceptSave);
  dlg.setFileMode(QFileDialog::AnyFile);
  // Qt asks before overwriting unless told not to, so the flag is turned round.
  dlg.setOption(QFileDialog::DontConfirmOverwrite, !(Flags & cdlOFNOverwritePrompt));
  if (!runFileDialog(dlg, *this)) cancelled();
}

void CommonDialog::ShowColor() {
  QColorDialog dlg(vbColor(Color), owner_);
  dlg.setOption(QColorDialog::DontUseNativeDialog);
  if (!DialogTitle.isEmpty()) dlg.setWindowTitle(DialogTitle);
  if (dlg.exec() != QDialog::Accepted) return cancelled();
  Color = toVbColor(dlg.selectedColor());
}

void CommonDialog::ShowFont() {
  QFont initial = vbFont(FontName.isEmpty() ? QStringLiteral("Arial") : FontName, FontSize, FontBold, FontItalic,
                         FontUnderline, FontStrikethru);
  QFontDialog dlg(initial, owner_);
  dlg.setOption(QFontDialog::DontUseNativeDialog);
  if (!DialogTitle.isEmpty()) dlg.setWindowTitle(DialogTitle);
  if (dlg.exec() != QDialog::Accepted) return cancelled();
  const QFont f = dlg.selectedFont();
  FontName = f.family();
  // pointSizeF keeps fractions of a point such as 8.25, which pointSize would round away.
  FontSize = f.pointSizeF();
  FontBold = f.bold();
  FontItalic = f.italic();
  FontUnderline = f.underline();
  FontStrikethru = f.strikeOut();
}

}  // namespace forms
