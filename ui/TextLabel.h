// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A line of text on the window.  It sizes itself to its text unless told to
// keep its width, in which case it aligns the text within that width.
#pragma once

#include <QRawFont>
#include <QString>
#include <QVarLengthArray>
#include <QWidget>

#include <array>

#include "FramePacer.h"

class TextLabel : public QWidget, public FramePart {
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
    void setText(const QString &text);
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool on);
    bool alignRight() const { return m_alignRight; }
    void setAlignRight(bool on);
    int pixelSize() const;
    void setPixelSize(int pixels);
    QString family() const;
    void setFamily(const QString &family);

    QSize sizeHint() const override;
    void paintPart(QPainter &painter, const QRect &area) const override;
    bool describe(std::string &key, const QRect &area) const override;

    // How many characters the labels know the widths of without shaping.
    static constexpr std::size_t kCharacterCount = 19;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;

private:
    // Draws the text over `columns` of the widget, its background left as it is.
    void paintText(QPainter &painter, const QRect &columns) const;
    template <typename Visit>
    bool forEachGlyph(const QRect &columns, Visit visit) const;
    void fitToText();
    int textWidth() const;
    int advanceTo(const QString &text, qsizetype end) const;
    // The columns to paint again after the text was `before`: one rectangle
    // a changed character, or the whole label.
    void changedColumns(const QString &before, QVarLengthArray<QRect, 4> &columns) const;
    void measureCharacters() const;
    void measureInk() const;

    // The readouts change their text a hundred times a second, and shaping
    // it to learn its width costs more than the rest of a tick.  Where the
    // font puts the characters of numbers and units on whole pixels, and
    // kerns their pairs by whole pixels and nothing more, a text of them is
    // as wide as its characters' advances and its pairs' kerning added up.
    enum class Widths { Unmeasured, Added, Shaped };
    mutable Widths m_widths = Widths::Unmeasured;
    mutable std::array<int, 256> m_slots{};  // by Latin-1 code, -1 for other characters
    mutable std::array<qint16, kCharacterCount> m_advances{};
    mutable std::array<qint16, kCharacterCount * kCharacterCount> m_kerning{};
    mutable int m_inkOverhang = 0;  // how far beyond its advance any glyph's ink may reach
    // Ink of each character's glyph, from and to a column relative to where it stands.
    mutable std::array<qint16, kCharacterCount> m_inkLeft{};
    mutable std::array<qint16, kCharacterCount> m_inkRight{};
    mutable std::array<quint32, kCharacterCount> m_glyphs{};
    mutable QRawFont m_rawFont;
    mutable int m_baseline = 0;
    mutable int m_height = 0;
    mutable quint32 m_measuring = 0;  // counts the measurings, which may place glyphs anew

    QString m_text;
    bool m_autoSize = true;
    bool m_alignRight = false;
};
