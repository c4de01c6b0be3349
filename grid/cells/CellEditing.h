// In-place editing shared by the edit cell kinds of both families (TVkProEditCell,
// TQdBaseEditCell): when an edit opens, what ends it, and which keys and clicks start
// one. The kinds forward their hooks here and keep only what differs.
#pragma once

#include "grid/model/Cell.h"

namespace orvi::CellEditing {

// The grid's editor is open on Cell.
bool IsEditing(const TQdCell& Cell);
bool IsCurrent(const TQdCell& Cell);
// The grid's editor over Cell when it may be edited; true when it opened.
bool OpenEditor(TQdCell& Cell);
// Accept stores the editor's text when Cell may be modified.
void CloseEditor(TQdCell& Cell, bool Accept, bool Refocus);
// Focus arrived: the editor opens at design time or with goAlwaysShowEditor.
void Enter(TQdCell& Cell);
// An input method starts composing: true when the message was Cell's to take.
bool StartComposition(TQdCell& Cell, const TMessage& Message);
// Escape cancels, Delete clears, while the editor is closed.
void KeyDown(TQdCell& Cell, uint16_t& Key);
// A typed character replaces the content in a new edit.
void KeyPress(TQdCell& Cell, char32_t& Key);
// A double click on the current cell opens the editor with the caret at the click.
void MouseDown(TQdCell& Cell, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);

} // namespace orvi::CellEditing
