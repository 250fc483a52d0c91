// TForm2, the backdrop: a black window over the whole screen that hides the
// desktop behind the main window and keeps the main window in front of it.
#pragma once

#include <QWidget>

class TForm1;

class TForm2 : public QWidget {
    Q_OBJECT

public:
    explicit TForm2(QWidget *parent = nullptr);

    // The window the backdrop keeps in front of itself.
    void setFrontWindow(TForm1 *front) { m_front = front; }

    // Covers the screen and shows itself, which brings up the front window.
    void showBackdrop();

public slots:
    void FormActivate();

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void activateLater();

    TForm1 *m_front = nullptr;
};
