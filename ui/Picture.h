// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A picture control: shows one picture from the program's resources at its
// natural size and sizes itself to it.  It is a button: a click on it, or
// Space while it has the focus, reports `clicked`; it takes the focus only
// where the form lets it.
#pragma once

#include <QAbstractButton>
#include <QImage>
#include <QPointer>
#include <QString>

class Picture : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(QString source READ source WRITE setSource)

public:
    explicit Picture(QWidget *parent = nullptr);
    ~Picture() override;

    // Loads the picture at a resource path such as ":/pictures/banner.jpg",
    // with its double-resolution twin "banner@2x.jpg" where there is one.
    // When either cannot be read, the control keeps the picture it has and
    // `error` says why; `source` is the path as set either way.
    QString source() const { return m_source; }
    void setSource(const QString &path);
    QString error() const { return m_error; }

    // Takes a copy of another control's picture and resizes to it.
    void copyPicture(const Picture &other);

    const QImage &image() const { return m_image; }
    // The picture drawn on screens with twice the pixel density, if any.
    const QImage &doubledImage() const { return m_doubled; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    // Space clicks only on its own: Alt+Space and the like belong to others.
    void keyPressEvent(QKeyEvent *event) override;
    // A focused picture is marked by a ring around it.
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void setImages(const QImage &image, const QImage &doubled);

    QString m_source;
    QString m_error;
    QImage m_image;
    QImage m_doubled;
    class FocusMark;
    QPointer<FocusMark> m_focusMark;
};

// Reads a picture from a resource path: JPEG through libjpeg, other formats
// through Qt.  When it cannot, a null image and, in `error`, a message
// naming the path.
QImage loadPicture(const QString &path, QString *error = nullptr);
