// A line of text on the window.  It sizes itself to its text unless told to
// keep its width, in which case it aligns the text within that width.
#pragma once

#include <QString>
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

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void fitToText();

    QString m_text;
    bool m_autoSize = true;
    bool m_alignRight = false;
};
