#pragma once
// The accounting entry's line area: 21 lines of account, title, debit and credit over the entry's
// line collection; the debit and credit totals, the balancing key Alt+S, cost-centre requests and
// the checks before the entry closes.
#include "editors/entrylines/linieconta.h"
#include "editors/template/lineeditor.h"

class multilineConta : public lines::LineEditor {
  Q_OBJECT
  Q_PROPERTY(bool vizualizeaza READ vizualizeaza WRITE setVizualizeaza)

public:
  Q_INVOKABLE explicit multilineConta(QWidget* parent = nullptr);

  Q_INVOKABLE void DeBlocheaza() { unlockLines(); }
  Q_INVOKABLE void Blocheaza() { lockLines(); }
  Q_INVOKABLE void Initial(bool doardebloc, bool DoarOlinie = false);
  Q_INVOKABLE void Vizul() { viewLines(); }
  // Note the order: the credit before the debit.
  Q_INVOKABLE void PuneLinie(const QString& Cont, const QString& TitluCont, double Credit, double Debit,
                             bool Incarcare);
  Q_INVOKABLE void Foc(short txt) { currentLine().FocusOn(txt); }

  bool vizualizeaza() const { return window_->state.viewOnly; }
  void setVizualizeaza(bool v) { window_->state.viewOnly = v; }
  LinieConta* LinieDoc(int index) const { return lines_.at(index - 1); }  // 1 to 21

signals:
  void Mesajul(const QString& b);
  void TotalDocument(double Credit, double Debit);
  void Centre(double SiCedaca, short Cst);
  void EscapeDocument();
  void ProdusNou(const QString& b);

private:
  void escape() override { emit EscapeDocument(); }
  void productRequest(const QString& filter) override { emit ProdusNou(filter); }
  void notify(const QString& event, QVariantList& args) override;

  QList<LinieConta*> lines_;
};
