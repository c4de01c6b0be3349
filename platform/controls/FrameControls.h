// The system's controls drawn on any canvas by the application's style, for cells that
// look like controls without being windows: a check box, a radio button, the arrow
// button of a combo box, a push button and the two halves of a spin button.
//
// A control fills the rectangle it is given and draws nothing outside it. On a canvas
// finer than the screen (a printer's) the style draws at screen size and the result is
// scaled up, so that printed controls look like those on the screen, only sharper.
#pragma once

#include "platform/rtl/Sets.h"
#include "platform/rtl/Types.h"

#include <cstdint>

namespace orvi {

class TCanvas;

enum TFrameControl : uint8_t {
  fcCheckBox,    // the square box; checked shows the mark
  fcRadioButton, // the round button; checked shows the dot
  fcComboButton, // the button with the down arrow at the right of a combo box
  fcPushButton,  // a push button's face, without a caption
  fcSpinUp,      // the upper half of a spin button, arrow up
  fcSpinDown     // the lower half, arrow down
};

enum TFrameControlState : uint8_t {
  fcsChecked,  // check box and radio button marked; a push button latched (drawn pushed)
  fcsPushed,   // held down by the mouse
  fcsDisabled, // greyed, as a control that cannot be used
  fcsHot       // under the mouse, where the style shows it (Fusion: on buttons only)
};
using TFrameControlStates = TSet<TFrameControlState>;

void DrawFrameControl(TCanvas& Canvas, const TRect& Rect, TFrameControl Control,
                      TFrameControlStates State = {});

} // namespace orvi
