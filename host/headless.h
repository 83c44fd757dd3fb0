#pragma once
// `catastif run`: one entry run without a user at the screen, for scripts and machines without a
// display.
//
//   catastif run <ProgID> --user NAME --password-stdin [--company SOCIETATE] [--date DD/MM/YYYY]
//                [--method NAME] [--arg VALUE]... [--set CONTROL=VALUE]... [--click CONTROL]...
//                [--export FILE] [--timeout SECONDS]
//
// Signs in (the password is the first line of standard input), opens the company (the only one, or
// --company) at the working date, creates the entry and calls its entry method: the menu's method and
// arguments for the ProgID, or --method with the --arg values (menu tokens such as @Priza allowed).
// Then, in the order given, sets controls by their object names (--set: the control's own value: text,
// checked state, chosen entry, date) and clicks buttons (--click), waiting after each step until no
// report is loading; --export writes the report shown to FILE, in the format of its ending. Every
// message the system shows is printed on standard output ("[title] text") and answered with the
// box's default button. Any other dialog that waits for an answer (a printer set-up) is printed the
// same way and closed, and the step that opened it fails.
//
// Exit status: 0 done; 1 the entry, a step or the export failed; 2 wrong use or sign-in refused.
#include <QStringList>
#include <QTextStream>

namespace host {

int runHeadless(const QStringList& args, QTextStream& in, QTextStream& out, QTextStream& err);

}  // namespace host
