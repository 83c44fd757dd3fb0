#pragma once
// VB key codes (KeyDown/KeyUp), character codes (KeyPress) and shift masks, from Qt key events.
#include <Qt>

class QKeyEvent;

namespace forms {

// Key codes as the windows compare them.
constexpr int vbKeyBack = 8, vbKeyTab = 9, vbKeyReturn = 13, vbKeyShift = 16, vbKeyControl = 17,
              vbKeyMenu = 18, vbKeyPause = 19, vbKeyCapital = 20, vbKeyEscape = 27, vbKeySpace = 32,
              vbKeyPageUp = 33, vbKeyPageDown = 34, vbKeyEnd = 35, vbKeyHome = 36, vbKeyLeft = 37,
              vbKeyUp = 38, vbKeyRight = 39, vbKeyDown = 40, vbKeyInsert = 45, vbKeyDelete = 46,
              vbKey0 = 48, vbKey9 = 57, vbKeyA = 65, vbKeyZ = 90, vbKeyNumpad0 = 96, vbKeyNumpad9 = 105,
              vbKeyMultiply = 106, vbKeyAdd = 107, vbKeySubtract = 109, vbKeyDecimal = 110,
              vbKeyDivide = 111, vbKeyF1 = 112, vbKeyF2 = 113, vbKeyF12 = 123;
// Shift argument of KeyDown/KeyUp/MouseDown: a sum of these.
constexpr int vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4;
// Button argument of the mouse events.
constexpr int vbLeftButton = 1, vbRightButton = 2, vbMiddleButton = 4;

// Key code of a Qt key (0 when VB has none); numeric keypad digits and operators get their own codes.
int vbKeyCode(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
int vbKeyCode(const QKeyEvent* event);
// The Qt key for a key code (for synthesising keys); Qt::Key_unknown when there is none.
Qt::Key qtKey(int vbKeyCode);
int vbShift(Qt::KeyboardModifiers modifiers);
int vbButton(Qt::MouseButtons buttons);
// Character code of KeyPress for a key event, 0 when the key types no character: the typed
// character (its Unicode value), Enter 13, Esc 27, Backspace 8, Ctrl+letter 1..26.
int vbKeyAscii(const QKeyEvent* event);

}  // namespace forms
