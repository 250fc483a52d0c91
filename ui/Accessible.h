// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told about the program: its own controls, the
// texts as they change, and the end of a run.
#pragma once

#include <QString>

class QAbstractButton;
class QWidget;
class TextLabel;

// Has the program found by a screen reader whenever one starts, also one
// started after the program.  Before the application object is created.
void followScreenReaders();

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

// `text` with its decimal numbers written as they are read aloud in Czech,
// each with the unit after it as a word: "4,00 s" becomes
// "4 celé 00 sekundy", "99,90 cm" "99 celých 90 centimetru".  A speech
// synthesiser reads a decimal comma as a pause or as "čárka".
QString spokenNumbers(const QString &text);

// Has screen readers speak `message` as a notification of `window` after
// kAnnouncementDelay, with the texts' last changes just before it, so that
// they agree.
void announce(QWidget *window, const QString &message);

// How long the texts' changes are held back at most, in milliseconds: a
// report carries up to ten events, and two of them fit in a second with
// room to spare for the screen reader's own delays.
constexpr int kTextReportInterval = 600;
// How long after the end of a run it is announced, with the texts' last
// report: a second after the report before it, so that the end of a run,
// with the focus and the controls it changes, never crowds one second.
constexpr int kAnnouncementDelay = 1000;
