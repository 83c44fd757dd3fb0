#pragma once
#include <optional>
// The report button of the register window: the choice checked, the opening balance computed and
// handed to the report object with the company, the account and the titles.
#include "reports/cashbankbook/query.h"
#include "reports/frame/descriptor.h"

namespace frame { class FrameController; }

namespace cashbankbook {

// Report kinds the host opens the window with (Rc True / False).
inline const QString CashKind = QStringLiteral("Casa");
inline const QString BankKind = QStringLiteral("Banca");
// Chosen-code slots of the lookup field.
inline const QString CodeSlot = QStringLiteral("CodAles");
inline const QString AccountSlot = QStringLiteral("ContAles");

// The window's filters at the click.
Register readRegister(frame::FrameController& fc);

// False (the user told "Alegeti o casierie!" or "Alegeti o banca!", focus in txtCont) without a
// chosen cash desk or bank.
bool checkChoice(frame::FrameController& fc);

// What the report object receives: statement, object, texts and values.
// `closing` is the balance at the end of the period (the opening of the next day), printed as "SOLD FINAL"
// (a currency register's in its currency and in lei); without it, the opening.
frame::RunPlan runPlan(const Register& r, const Opening& opening, const QString& company, bool exportAllowed,
                       const std::optional<Opening>& closing = std::nullopt);

// The whole run: reads the window, the company's name and the opening balance, then the plan.
// Throws ado::Error.
frame::RunPlan plan(frame::FrameController& fc, int idSoc);

}  // namespace cashbankbook
