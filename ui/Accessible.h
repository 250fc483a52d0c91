// What a screen reader is told about the program's own controls.
#pragma once

// Installs the descriptions of the pictures (a clickable picture is a
// button) and of the texts (a readout reports its value).  Once, before
// the first window is shown.
void installAccessibility();
