// What the Qt editors of the edit, combo and list controls share, for the platform's own
// sources only (not installed).
#pragma once

#include "platform/controls/StdCtrls.h"

#include <QtCore/qnamespace.h>

class QLineEdit;
class QWidget;

namespace orvi {

Qt::KeyboardModifiers QtModifiers(TShiftState Shift);
// The Qt key of a navigation or deletion key (0 for the others): the keys an editor or
// a list acts on when they go down, while characters act as WM_CHAR.
int QtEditingKey(uint16_t Key);
TEditSelection LineSelection(const QLineEdit& Line);
void SetLineSelection(QLineEdit& Line, const TEditSelection& Sel);
// The control's font, text colour and background on the widget.
void SetEditorLook(QWidget& Widget, const TFont& Font, TColor Color);

} // namespace orvi
