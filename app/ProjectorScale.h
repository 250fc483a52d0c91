// The scale for a projector, chosen on X11 before the application starts.
#pragma once

// On X11, when the monitor under the pointer is at least twice the window's
// size and the user set no scale factor, sets QT_SCREEN_SCALE_FACTORS so
// that Qt draws on that monitor at scale 2.  Decided from the X server
// directly, before Qt connects, so the program need not start itself again.
void chooseProjectorScaleOnX11();
