/*
 * Builds the pieces a financial statement window is assembled from: its key rules and options, its
 * panel layout and the plan of a run. openLayout puts in the viewer and the filter frame, the
 * window then adds its own fields, From and To among them, and closeLayout fills the bottom of
 * that frame, so both must get the same width and height. Shared control names tie the parts
 * together: descriptor routes the keys between these controls, and plan reads the Export box.
 */
#include "reports/frame/statementwindow.h"

#include "reports/frame/company.h"
#include "reports/frame/controller.h"

namespace frame::statements {

WindowDescriptor descriptor(bool fixedStart, const QString& afterTo, const QString& beforeRun) {
  WindowDescriptor d;
  d.options.withoutDepots = true;
  d.options.backToFiltersFocus = From;
  d.dates = {DatePair{From, To, false, true, fixedStart}};
  d.firstFocus = To;
  d.checks = {{Export, {}, {}}};
  const QList<int> press = {key::Enter, key::Space};
  QList<KeyRule>& k = d.keys;
  k << KeyRule{From, {key::Tab, key::Enter}, When::Always, Act::Focus, {To}};
  k << KeyRule{To, {key::Tab, key::Enter}, When::Always, Act::Focus, {afterTo}};
  // The rule without keys stands last for its control and swallows whatever the rules above it did
  // not name; the other three bottom controls end the same way.
  k << KeyRule{ctl::Run, {key::Tab, key::Right}, When::Always, Act::Focus, {ctl::ShowViewer}}
    << KeyRule{ctl::Run, {key::Left, key::Up}, When::Always, Act::Focus, {beforeRun}}
    << KeyRule{ctl::Run, press, When::Always, Act::Press, {}} << KeyRule{ctl::Run, {}, When::Always, Act::Consume, {}};
  k << KeyRule{ctl::ShowViewer, {key::Tab, key::Right}, When::Always, Act::Focus, {Export}}
    << KeyRule{ctl::ShowViewer, {key::Left}, When::Always, Act::Focus, {ctl::Run}}
    << KeyRule{ctl::ShowViewer, {key::Up}, When::Always, Act::Focus, {To}}
    << KeyRule{ctl::ShowViewer, press, When::Always, Act::Press, {}}
    << KeyRule{ctl::ShowViewer, {}, When::Always, Act::Consume, {}};
  // Enter and Space keep their own effect on the check box (Space ticks or clears it).
  k << KeyRule{Export, {key::Tab, key::Right}, When::Always, Act::Focus, {ctl::Exit}}
    << KeyRule{Export, {key::Left, key::Up}, When::Always, Act::Focus, {ctl::ShowViewer}}
    << KeyRule{Export, press, When::Always, Act::Pass, {}} << KeyRule{Export, {}, When::Always, Act::Consume, {}};
  // Exit has no forward rule: Tab and Right fall to the last rule and are swallowed, so the focus
  // stays here.
  k << KeyRule{ctl::Exit, {key::Left}, When::Always, Act::Focus, {Export}}
    << KeyRule{ctl::Exit, {key::Up}, When::Always, Act::Focus, {To}}
    << KeyRule{ctl::Exit, press, When::Always, Act::Press, {}} << KeyRule{ctl::Exit, {}, When::Always, Act::Consume, {}};
  return d;
}

void openLayout(WindowLayout& l, int width, int height) {
  l.width = 14610;
  l.height = 9390;
  l.controls << ControlDef{ControlKind::Viewer, ctl::Viewer, {}, {}, -15, -15, 14580, 9000};
  l.controls << ControlDef{ControlKind::Frame, ctl::Filters, {}, {}, 0, 480, width, height};
}

void closeLayout(WindowLayout& l, int width, int height) {
  QList<ControlDef>& c = l.controls;
  // The buttons are 480 high, which leaves 240 free below them.
  const int bottom = height - 720;
  // Four equal columns with 240 free at both sides and gaps of 120. For a width of 6360 the step
  // is 1500: the controls start at 240, 1740, 3240 and 4740, each 1380 wide, and the last ends at
  // 6120.
  const int step = (width - 360) / 4;
  c << ControlDef{ControlKind::Button, ctl::Run, ctl::Filters, QStringLiteral("  &Raporteaza"), 240, bottom, step - 120, 480};
  c << ControlDef{ControlKind::Button, ctl::ShowViewer, ctl::Filters, QStringLiteral("&VIzualizeaza Raport"), 240 + step,
                  bottom, step - 120, 480};
  c << ControlDef{ControlKind::CheckBox, Export, ctl::Filters, QStringLiteral("Export Date"), 240 + 2 * step, bottom + 50,
                  step - 120, 375};
  c << ControlDef{ControlKind::Button, ctl::Exit, ctl::Filters, QStringLiteral("  &Iesire"), 240 + 3 * step, bottom,
                  step - 120, 480};
  // The banner ends 165 above the buttons (900 less its height of 735), over any fields the window
  // placed there.
  c << ControlDef{ControlKind::Frame, ctl::WaitFrame, ctl::Filters, {}, 240, bottom - 900, width - 480, 735, {}, 0x00C0C0C0};
  c << ControlDef{ControlKind::Label, ctl::WaitLabel, ctl::WaitFrame,
                  QStringLiteral("Asteptati va rog ! Se interogheaza baza de date ..."), 240, 270, width - 960, 270,
                  0x000000FF, 0x00C0C0C0, 12};
  c << ControlDef{ControlKind::ViewerButton, ctl::PrinterSetup, {}, QStringLiteral("&Seteaza Imprimanta"), 5640, 60, 1770, 345};
  c << ControlDef{ControlKind::ViewerButton, ctl::BackToFilters, {}, QStringLiteral("Filtreaza &Date"), 7410, 60, 1770, 345};
}

RunPlan plan(FrameController& fc, const QString& reportObject) {
  RunPlan p;
  p.reportObject = reportObject;
  // Whose statement it is: the company of the window's connection.
  const Company company = readCompany(fc.services(), 0);
  p.texts << qMakePair(QStringLiteral("Societate"), company.name)
          << qMakePair(QStringLiteral("CodFiscal"), QStringLiteral("Cod fiscal: ") + company.fiscalCode);
  // Read when the plan is made, so a change of the box counts from the next run.
  p.exportButton = fc.controls().value(Export) == 1;
  p.groupTree = false;
  return p;
}

}  // namespace frame::statements
