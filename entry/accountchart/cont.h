#pragma once
// The account editor: a new account under a class and a subclass picked from their lists, its number
// beginning with the subclass's code; or the title, remark and inactive flag of an existing account.
// The save is one transaction; a number already in the chart is refused.
#include "entry/common/entrywindow.h"

namespace forms {
class CheckBox;
class CommandButton;
class Label;
class TextBox;
}  // namespace forms

class Cont : public entry::EntryWindow {
  Q_OBJECT
public:
  explicit Cont(QWidget* parent = nullptr);

  bool Incarcata = false;
  QDateTime DataProgram;
  int IdSocul = 0;
  int IdUser = 0;

  void load();
  void ShowAccount(const QString& clasa, const QString& subClasa, const QString& contul, const QString& titlu,
                   const QString& observatii, bool activ, const QDateTime& deta);
  void cmdSAlveaza_Click();
  void cmdAbandon_Click();

  forms::TextBox* txtC[5] = {};
  forms::CheckBox* chkI = nullptr;
  forms::Label* lblDinData = nullptr;
  forms::CommandButton* cmdSAlveaza = nullptr;
  forms::CommandButton* cmdAbandon = nullptr;

protected:
  void picked(const QString& listName, const QStringList& cells) override;

private:
  void classLookup();
  void subclassLookup();
  bool SaveNewAccount();
  bool SaveAccountChanges();
  bool run(const std::function<long()>& statement);
};
