// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A line of text on the window.  It sizes itself to its text unless told to
// keep its width, in which case it aligns the text within that width.
#pragma once

#include <QGlyphRun>
#include <QList>
#include <QString>
#include <QRawFont>
#include <QTextLayout>
#include <QWidget>

class TextLabel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(bool autoSize READ autoSize WRITE setAutoSize)
    Q_PROPERTY(bool alignRight READ alignRight WRITE setAlignRight)
    // Character height in pixels; 0 keeps the window's font.
    Q_PROPERTY(int pixelSize READ pixelSize WRITE setPixelSize)
    Q_PROPERTY(QString family READ family WRITE setFamily)

public:
    explicit TextLabel(QWidget *parent = nullptr);

    QString text() const { return m_text; }
    // Shows `text`, repainting what changed.
    void setText(const QString &text);
    // Takes `text` without showing it yet: the rod views show their
    // readouts' texts with their frames, and shape each only then.
    void replaceText(const QString &text);
    // Shapes the text taken since it was last shown and returns the area, in
    // the label's coordinates, that now looks different; repaints nothing.
    QRect showText();
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool on);
    bool alignRight() const { return m_alignRight; }
    void setAlignRight(bool on);
    int pixelSize() const;
    void setPixelSize(int pixels);
    QString family() const;
    void setFamily(const QString &family);

    QSize sizeHint() const override;
    // Draws the part of the text that reaches into `area`, with `painter`
    // placed at the label; the background is left as it is.
    void paintText(QPainter &painter, const QRect &area) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void measureFont();
    void layOut();
    void fitToText();
    int textLeft() const;
    int xOf(qsizetype at) const;

    QString m_text;
    // The text shown, shaped once when it is shown, not at every paint: its
    // line, its glyphs placed on the baseline, and its width in pixels.
    QString m_shown;
    QTextLayout m_layout;
    QList<QGlyphRun> m_glyphs;
    QRawFont m_raw;          // the font's own file, for texts it has every glyph of
    QList<qreal> m_starts;   // where each character begins, and the text's end; empty for QTextLayout's

    int m_width = 0;
    int m_ascent = 0;  // whole pixels above and below the baseline, from the font file
    int m_descent = 0;
    bool m_autoSize = true;
    bool m_alignRight = false;
};
