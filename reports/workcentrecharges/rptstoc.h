#pragma once
// RptStoc: the production centres' cost per minute, a report without filters shown as soon as the window
// opens, in the print viewer window (the viewer, the printer set-up and the close button).
#include "viewers/common/printwindow.h"

namespace ado { class Connection; }
namespace forms {
class Frame;
class Label;
}  // namespace forms

namespace workcentrecharges {

// The report's one statement: every pair of centres with its cost per minute.
extern const QString kStatement;

class RptStoc : public viewers::PrintWindow {
  Q_OBJECT
public:
  explicit RptStoc(QWidget* parent = nullptr);
  // Shows the window and hands the report to the viewer; the working date and company are not used.
  // A failure before the report reaches the viewer is shown (its number followed by its description,
  // icon 16, the caption as title) and leaves the window usable: both buttons enabled.
  void Incarca(const QDate& DataProgam, const QString& argSocietate);

  ado::Connection* Priza = nullptr;  // the host's connection, never closed here

protected:
  void released() override;

private:
  void busyStarted();
  void busyEnded();

  forms::Frame* wait_ = nullptr;
  forms::Label* waitLabel_ = nullptr;
};

}  // namespace workcentrecharges
