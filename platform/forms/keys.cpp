/*
 * Translates between Qt's key, modifier and mouse-button values and the numbers VB event handlers
 * expect. Digits, letters and function keys are converted by arithmetic on their ranges; what
 * remains goes through one table, searched by its Qt side in vbKeyCode and by its VB side in
 * qtKey. The functions keep no state, so they can be called in any order.
 */
#include "platform/forms/keys.h"

#include <QKeyEvent>
#include <array>
#include <utility>

namespace forms {

namespace {
// Qt key -> VB key code for the keys that are not letters or digits.
constexpr std::array<std::pair<int, int>, 43> kKeys{{
    {Qt::Key_Backspace, vbKeyBack}, {Qt::Key_Tab, vbKeyTab}, {Qt::Key_Backtab, vbKeyTab},
    {Qt::Key_Return, vbKeyReturn}, {Qt::Key_Enter, vbKeyReturn}, {Qt::Key_Shift, vbKeyShift},
    {Qt::Key_Control, vbKeyControl}, {Qt::Key_Alt, vbKeyMenu}, {Qt::Key_Pause, vbKeyPause},
    {Qt::Key_CapsLock, vbKeyCapital}, {Qt::Key_Escape, vbKeyEscape}, {Qt::Key_Space, vbKeySpace},
    {Qt::Key_PageUp, vbKeyPageUp}, {Qt::Key_PageDown, vbKeyPageDown}, {Qt::Key_End, vbKeyEnd},
    {Qt::Key_Home, vbKeyHome}, {Qt::Key_Left, vbKeyLeft}, {Qt::Key_Up, vbKeyUp},
    {Qt::Key_Right, vbKeyRight}, {Qt::Key_Down, vbKeyDown}, {Qt::Key_Insert, vbKeyInsert},
    {Qt::Key_Delete, vbKeyDelete}, {Qt::Key_Print, 44}, {Qt::Key_Help, 47},
    {Qt::Key_NumLock, 144}, {Qt::Key_ScrollLock, 145},
    // punctuation, as on the US layout
    {Qt::Key_Semicolon, 186}, {Qt::Key_Colon, 186}, {Qt::Key_Equal, 187}, {Qt::Key_Plus, 187},
    {Qt::Key_Comma, 188}, {Qt::Key_Less, 188}, {Qt::Key_Minus, 189}, {Qt::Key_Underscore, 189},
    {Qt::Key_Period, 190}, {Qt::Key_Greater, 190}, {Qt::Key_Slash, 191}, {Qt::Key_Question, 191},
    {Qt::Key_QuoteLeft, 192}, {Qt::Key_BracketLeft, 219}, {Qt::Key_Backslash, 220},
    {Qt::Key_BracketRight, 221}, {Qt::Key_Apostrophe, 222},
}};
}  // namespace

int vbKeyCode(int key, Qt::KeyboardModifiers modifiers) {
  const bool keypad = modifiers & Qt::KeypadModifier;
  // Qt's digits and letters have the same values as VB's, so they pass unchanged; keypad 7 becomes
  // 96 + 7 = 103.
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return keypad ? vbKeyNumpad0 + (key - Qt::Key_0) : key;
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return key;
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return vbKeyF1 + (key - Qt::Key_F1);
  // This has to come before the table, which would turn keypad plus into 187 instead of 107.
  // Keypad keys not listed here, such as Enter, go on to the table.
  if (keypad) {
    switch (key) {
      case Qt::Key_Asterisk: return vbKeyMultiply;
      case Qt::Key_Plus: return vbKeyAdd;
      case Qt::Key_Minus: return vbKeySubtract;
      case Qt::Key_Period: case Qt::Key_Comma: return vbKeyDecimal;
      case Qt::Key_Slash: return vbKeyDivide;
      default: break;
    }
  }
  for (const auto& [qt, vb] : kKeys)
    if (qt == key) return vb;
  return 0;
}

int vbKeyCode(const QKeyEvent* e) { return vbKeyCode(e->key(), e->modifiers()); }

Qt::Key qtKey(int code) {
  if (code >= vbKey0 && code <= vbKey9) return Qt::Key(code);
  if (code >= vbKeyA && code <= vbKeyZ) return Qt::Key(code);
  if (code >= vbKeyF1 && code <= vbKeyF1 + 23) return Qt::Key(Qt::Key_F1 + (code - vbKeyF1));
  if (code >= vbKeyNumpad0 && code <= vbKeyNumpad9) return Qt::Key(Qt::Key_0 + (code - vbKeyNumpad0));
  // Where several Qt keys share a code the first in the table wins: 13 gives Key_Return, not
  // Key_Enter.
  for (const auto& [qt, vb] : kKeys)
    if (vb == code) return Qt::Key(qt);
  return Qt::Key_unknown;
}

int vbShift(Qt::KeyboardModifiers m) {
  // The masks are separate bits, so Shift+Ctrl gives 1 | 2 = 3.
  return ((m & Qt::ShiftModifier) ? vbShiftMask : 0) | ((m & Qt::ControlModifier) ? vbCtrlMask : 0) |
         ((m & Qt::AltModifier) ? vbAltMask : 0);
}

int vbButton(Qt::MouseButtons b) {
  return ((b & Qt::LeftButton) ? vbLeftButton : 0) | ((b & Qt::RightButton) ? vbRightButton : 0) |
         ((b & Qt::MiddleButton) ? vbMiddleButton : 0);
}

int vbKeyAscii(const QKeyEvent* e) {
  const int key = e->key();
  // Ctrl+C gives 67 - 65 + 1 = 3. This must precede the general Ctrl/Alt test below, which would
  // return 0.
  if ((e->modifiers() & Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z) return key - Qt::Key_A + 1;
  switch (key) {
    // Tested before the modifiers, so Ctrl+Enter still gives 13.
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: case Qt::Key_Backtab: case Qt::Key_Delete: return 0;
    default: break;
  }
  if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return 0;
  const QString text = e->text();
  if (text.isEmpty()) return 0;
  const char16_t c = text.at(0).unicode();
  return c >= 32 && c != 127 ? int(c) : 0;
}

}  // namespace forms
