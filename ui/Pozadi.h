// TForm2, the backdrop: the program's one top-level window, black and over
// the whole screen, with the main window drawn inside it at its centre.  One
// window is what every desktop places alike: a window manager or a Wayland
// compositor sizes a full-screen window, and nothing else needs placing.
#pragma once

#include <QPointer>
#include <QWidget>

class QScreen;
class TForm1;

class TForm2 : public QWidget {
    Q_OBJECT

public:
    explicit TForm2(QWidget *parent = nullptr);

    // The window the backdrop holds at its centre and keeps in front.
    void setFrontWindow(TForm1 *front);

    // Covers the screen under the pointer (where the program was started
    // from) and shows itself, which brings up the front window.
    void showBackdrop();

public slots:
    void FormActivate();

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void activateLater();
    void centreFront();
    void followScreen(QScreen *screen);
    void coverScreen();

    TForm1 *m_front = nullptr;
    QPointer<QScreen> m_screen;
};
