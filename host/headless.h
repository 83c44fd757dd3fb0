#pragma once
// `catastif run`: one entry run without a user at the screen, for scripts and machines without a
// display.
//
//   catastif run <ProgID> --user NAME --password-stdin [--company SOCIETATE] [--date DD/MM/YYYY]
//                [--method NAME] [--arg VALUE]... [--set CONTROL=VALUE]... [--key CONTROL=KEY]...
//                [--click CONTROL]...
//                [--export FILE] [--timeout SECONDS]
//
// Signs in (the password is the first line of standard input), opens the company (the only one, or
// --company) at the working date and runs one command of the menu: the ProgID's first command, or the
// one whose entry method is --method and whose arguments are the --arg values. An argument the
// program gives (a token such as @IdUser, @IdSoc, @Priza) is given as that token: a value in its place
// is refused, and so is a ProgID, a method or an argument no menu command has (no component is handed
// statements or values of the caller's making). The user must have the right to open the command's
// window (mayOpen), as in the menu. Then, in the order given, sets controls by their object names
// (--set: the control's own value: text, checked state, chosen entry, date), presses keys on them
// (--key CONTROL=KEY: Enter, Tab, Esc, F4, Down, Ctrl+S ...) and clicks buttons (--click), waiting after
// each step until no report is loading. "NAME(K)" names the K-th control of a control array. A step
// fails (status 1, a message naming the control and the value) on a control that is hidden or
// disabled, on a value written into a read-only control, and on a value a list does not offer.
// --export writes the report shown to FILE, in the format of its ending. Every message the system
// shows is printed on standard output ("[title] text") and answered with the box's default button.
// Any other dialog that waits for an answer (a printer set-up) is printed the same way and closed,
// and the step that opened it fails.
//
// Exit status: 0 done; 1 the entry, a step or the export failed; 2 wrong use, sign-in or right refused.
#include "host/menu.h"

#include <QList>
#include <QStringList>
#include <QTextStream>

namespace host {

// The command of `menu` that a run names (see above); nullptr with the reason in `why`. `args` is
// nullptr when no --arg was given.
const MenuEntry* menuCommand(const QList<MenuEntry>& menu, const QString& progId, const QString& method,
                             const QStringList* args, QString* why);

int runHeadless(const QStringList& args, QTextStream& in, QTextStream& out, QTextStream& err,
                const QList<MenuEntry>& menu = menuTable());

}  // namespace host
