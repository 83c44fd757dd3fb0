#pragma once
// The customs declaration's line area ("D.V.I"): the declaration's lines from the outside customs
// collection, 18 at a time, with the customs tax of each line typed in lei. The collection is the
// host's: the editor writes the typed taxes into it and hands it back on Esc.
#include "editors/customslines/div.h"
#include "editors/template/linewindow.h"
#include "platform/outside/customsrows.h"

#include <QFrame>
#include <QPointer>
#include <QWidget>
#include <memory>

class LiniiDvi : public QWidget, private lines::LineHost, private lines::LineListener {
  Q_OBJECT
public:
  Q_INVOKABLE explicit LiniiDvi(QWidget* parent = nullptr);
  ~LiniiDvi() override;

  // Shows the declaration's first lines (currency `valuta`, `curs` lei a unit) and focuses line 1.
  Q_INVOKABLE void PrimesteDvi(outside::ColDvi* a, const QString& valuta, double curs);
  Q_INVOKABLE outside::ColDvi* DaInapoiDvi() const { return collection_; }
  // View only for the rest of the control's life: nothing typed, nothing written.
  Q_INVOKABLE void Vizual();

  Div* line(int index) const { return lines_.at(index - 1); }  // 1 to 19
  int current() const { return window_ ? window_->current() : 0; }

  QFrame* frmDiv;

signals:
  void AmTerminatDvi(outside::ColDvi* Taxe);

private:
  bool ask(const QString&) override { return false; }
  void tell(const QString&) override {}
  void stock(bool, const QString&, double, double&) override {}
  void total(double) override {}
  void escape() override;
  void productRequest(const QString&) override {}
  void lineKeyDown(int i, int& k, int s, int f, bool& sj) override;
  void lineProductRequest(int, int, int, const QString&) override {}
  void lineFocused(int i) override {
    if (window_) window_->lineFocused(i);
  }

  QPointer<outside::ColDvi> collection_;
  std::unique_ptr<lines::LineStore> store_;
  QList<Div*> lines_;
  std::unique_ptr<lines::LineWindow> window_;
  QString currency_;
  double rate_ = 1;
  bool viewOnly_ = false;
};
