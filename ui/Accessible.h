// What a screen reader is told about the program: its own controls, the
// texts as they change, and the end of a run.
#pragma once

#include <QString>

class QAbstractButton;
class QWidget;
class TextLabel;

// Installs the descriptions of the windows, pictures, texts and sliders (a
// clickable picture is a button, a text offers what it shows as text) and
// the filter that hands name and description changes to screen readers with
// their new text.  Once, as early as possible: before the first window is
// created.
void installAccessibility();

// Return and keypad Enter click `button` when it has the focus, as Space
// does: outside a dialog Qt's buttons take only Space.
void clickOnReturn(QAbstractButton *button);

// Tells screen readers that `label` no longer shows `before`.  Told a few
// times a second at most, always ending with what the label shows last: the
// readouts change a hundred times a second during a run.
void reportTextChange(TextLabel *label, const QString &before);

// Keeps `widget`'s description as `pattern` with `readout`'s text for %1,
// following the readout's changes as screen readers are told of them.
void describeByReadout(QWidget *widget, TextLabel *readout, const QString &pattern);

// Has screen readers speak `message` at once, as a notification of `window`.
// Reports the texts' last changes first, so that they agree with it.
void announce(QWidget *window, const QString &message);

// How long the texts' changes are held back at most, in milliseconds.
constexpr int kTextReportInterval = 500;
