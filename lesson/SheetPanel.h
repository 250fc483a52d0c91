// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The measurement sheet ("Měření") on the black backdrop: the table of the
// runs that ended by themselves, the plot of heating time against length with
// the line the model predicts, and the live graph of both far ends'
// temperatures during a run.  Beside or below the main window where the
// backdrop leaves room for it; elsewhere (a projector at twice the size)
// over it, shown and hidden on request.  Its text is as large as its room
// allows.  The rows themselves live in heat/Sheet.
#pragma once

#include <QPixmap>
#include <QPointF>
#include <QPointer>
#include <QVector>
#include <QWidget>

#include <optional>
#include <vector>

#include "heat/Sheet.h"

class QLabel;
class QStandardItemModel;
class QTableView;
class QGridLayout;
class TForm1;
class TeacherKeys;

// Heating time against the lower rod's length: the rows as points and the
// model's line through the origin.
class LawPlot : public QWidget {
    Q_OBJECT

public:
    explicit LawPlot(const heat::MeasurementSheet &sheet, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const heat::MeasurementSheet &m_sheet;
};

// Both far ends' temperatures against the run's time, 0–20 s and 0–100 °C.
// A new sample repaints only the segment it adds; the axes are kept drawn.
class LiveGraph : public QWidget {
    Q_OBJECT

public:
    explicit LiveGraph(QWidget *parent = nullptr);

    // The run's clock in seconds and both far ends in °C; a clock that went
    // back is a new run, which starts a new graph.
    void addSample(double seconds, double upper, double lower);
    // No run: an empty graph, as after Reset.
    void clear();
    int sampleCount() const { return static_cast<int>(m_upper.size()); }

    static constexpr double kLongestSeconds = 20.0;  // the longest rod's heating time
    static constexpr double kSampleSeconds = 0.0999;  // a point every 0,1 s, a float's error below

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QPointF toPixels(const QPointF &sample) const;
    void measure();
    void drawAxes();

    QVector<QPointF> m_upper;  // (seconds, °C)
    QVector<QPointF> m_lower;
    // The upper rod's dashed line's length in pixels up to each sample: a
    // repaint of its newest piece starts the dashes where they are.
    QVector<double> m_upperTravel;
    QRectF m_area;  // inside the axes' labels, measured once a size and font
    double m_lineWidth = 3;
    QPixmap m_axes;  // the frame, grid and labels, drawn once a size
};

class SheetPanel : public QWidget {
    Q_OBJECT

public:
    // On `backdrop` beside or over `front`, which the backdrop centres.
    // Either may be null (tests): the panel then stays where it is put.
    explicit SheetPanel(QWidget *backdrop, QWidget *front);

    const heat::MeasurementSheet &sheet() const { return m_sheet; }
    // The rows of an earlier lesson, shown as they were saved.
    void restore(const heat::MeasurementSheet &saved);
    // In the backdrop's room beside the main window or below it, shown from
    // the start; or, where neither holds the sheet, over the window.
    enum class Placement { Beside, Below, Over };
    Placement placement() const { return m_placement; }
    // Whether the sheet has room of its own off the main window (beside or
    // below it), rather than coming over it on request.
    bool besideWindow() const { return m_placement != Placement::Over; }
    LiveGraph *liveGraph() const { return m_graph; }

    // The narrowest the panel is drawn beside the main window, in pixels
    // of the backdrop.
    static constexpr int kNarrowest = 250;
    // The rows the table shows without scrolling: a lesson's usual runs.
    static constexpr int kRowsShown = 10;

public slots:
    // Shows the sheet if hidden and hides it if shown.
    void toggleShown();
    // Hides the sheet if it is shown over the window.
    void closeOverWindow();
    // Puts the rows on the clipboard as tab-separated text.
    void copyToClipboard();
    // Asks whether to clear the sheet and clears it on yes.
    void clearWithConfirmation();

    // A run that ended by itself.
    void addRun(const heat::Measurement &row);
    // The running clock and both far ends after the window's last ticks.
    void addTemperatures(double seconds, double upper, double lower);

signals:
    // A row added or replaced, or rows cleared.
    void rowsChanged(const heat::MeasurementSheet &sheet);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    // The pixel sizes of the table's text and of the plots' labels.
    struct TextSizes {
        int table = 0;
        int plots = 0;
        explicit operator bool() const { return table > 0; }
        bool operator==(const TextSizes &) const = default;
    };
    // The room the sheet's parts need with its text of `TextSizes`.
    struct Needs {
        int title;  // the heading's height
        int row;  // a table row's height
        int tableWidth;
        int tableHeight;  // the header and kRowsShown rows
        int plotWidth;
        int plotHeight;
    };
    // The texts the room for the sheet's parts is measured by, at one size.
    struct Measures {
        double height;  // a line's
        double title;  // a line of the heading's
        double cell;  // the widest number
        double header;  // the widest column title
        double tick;  // the widest label on a plot's axis
        double lawAxis;
        double lawTimeAxis;
        double lawText;
        double legend;
    };
    Measures measureTexts() const;
    Needs needs(TextSizes text) const;
    bool fits(Placement placement, QSize panel, TextSizes text) const;
    int captionPixels() const;
    TextSizes largestText(Placement placement, QSize panel) const;
    void arrange(Placement placement);
    void setText(TextSizes sizes);
    void fitRows();
    int rowHeight() const;
    void place();
    void fillTable();
    void showRow(int index);
    void showPlot();
    QStringList cellTexts(const heat::Measurement &row) const;
    std::string separator() const;

    heat::MeasurementSheet m_sheet;
    // While the question before clearing is open: the runs that ended
    // meanwhile, which the question did not name and which stay.
    std::optional<std::vector<heat::Measurement>> m_endedWhileAsking;
    QPointer<QWidget> m_backdrop;
    QPointer<QWidget> m_front;
    QPointer<QWidget> m_focusBefore;  // where the keys were before the sheet took them
    Placement m_placement = Placement::Beside;
    TextSizes m_text;  // as large as the room allows
    Measures m_measures{};
    bool m_placed = false;
    bool m_wanted = true;  // shown unless hidden on request, in the current placement
    QGridLayout *m_layout;
    QLabel *m_title;
    QStandardItemModel *m_rows;  // the table's cells, a row a measurement
    QTableView *m_table;
    LawPlot *m_plot;
    LiveGraph *m_graph;
};

// Feeds the sheet from the main window (the end of every run that ends by
// itself, the temperatures after every batch of ticks) and gives it the
// teacher's keys for showing, copying and clearing it.
void connectSheet(TForm1 &window, TeacherKeys &keys, SheetPanel &sheet);
