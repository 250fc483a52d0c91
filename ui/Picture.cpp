// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The picture control and the loading of the program's pictures.
#include "Picture.h"

#include <QFile>
#include <QFileInfo>
#include <QFocusFrame>
#include <QKeyEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QtEndian>
#include <QStyleHintReturnMask>

#include "Jpeg.h"

namespace {

// A bitmap of 16 bits a pixel (BI_RGB) holds five bits a channel.  The
// window was drawn with them widened by a shift (31 -> 248), as Qt 6.4
// reads them; later Qt fills the low bits as well (31 -> 255), which turns
// the close glyph's cream into white.  Only the five bits are kept, so both
// show the same picture.
bool holdsFiveBitChannels(const QByteArray &bitmap)
{
    return bitmap.size() >= 34 && bitmap.startsWith("BM") && qFromLittleEndian<quint16>(bitmap.constData() + 28) == 16
        && qFromLittleEndian<quint32>(bitmap.constData() + 30) == 0;
}

QImage keepFiveBits(QImage image)
{
    image = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] &= 0xFFF8F8F8;
    }
    return image;
}

} // namespace

QImage loadPicture(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Obrázek %1 nelze otevřít.").arg(path);
        return {};
    }
    const QByteArray data = file.readAll();
    QImage image;
    QString why;
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        image = decodeJpeg(data, &why);
    else
        image = QImage::fromData(data);
    if (!image.isNull() && holdsFiveBitChannels(data))
        image = keepFiveBits(image);
    if (error)
        *error = image.isNull() ? QStringLiteral("Obrázek %1 nelze přečíst. %2").arg(path, why).trimmed() : QString();
    return image;
}

namespace {

// ":/pictures/stop.jpg" -> ":/pictures/stop@2x.jpg"
QString doubledPath(const QString &path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? path + QLatin1String("@2x") : path.left(dot) + QLatin1String("@2x") + path.mid(dot);
}

// The focus mark of a picture: a dark ring around it, outside its pixels,
// with one pixel's gap, so that it shows on the smallest glyph.  A focus
// frame, which Qt keeps on the picture and out of the screen readers' view.
class FocusMarkStyle : public QProxyStyle {
public:
    static constexpr int kGap = 1;
    static constexpr int kWidth = 2;

    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        if (metric == PM_FocusFrameHMargin || metric == PM_FocusFrameVMargin)
            return kGap + kWidth;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_FocusFrame_Mask) {
            if (auto *mask = qstyleoption_cast<QStyleHintReturnMask *>(returnData); mask && option) {
                const int margin = kGap + kWidth;
                mask->region = QRegion(option->rect) - option->rect.adjusted(margin, margin, -margin, -margin);
            }
            return 1;
        }
        if (hint == SH_FocusFrame_AboveWidget)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

class Picture::FocusMark : public QFocusFrame {
public:
    explicit FocusMark(QWidget *parent)
        : QFocusFrame(parent)
    {
        auto *style = new FocusMarkStyle;
        style->setParent(this);
        setStyle(style);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const int w = FocusMarkStyle::kWidth;
        const QRect ring = rect().adjusted(w / 2, w / 2, -(w + 1) / 2, -(w + 1) / 2);
        painter.setPen(QPen(palette().color(QPalette::WindowText), w, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.drawRect(ring);
    }
};

Picture::Picture(QWidget *parent)
    : QAbstractButton(parent)
{
    // Most pictures are only pictures; the form gives the buttons the focus.
    setFocusPolicy(Qt::NoFocus);
}

Picture::~Picture() = default;

void Picture::setSource(const QString &path)
{
    m_source = path;
    const QString twin = doubledPath(path);
    QString error;
    const QImage image = loadPicture(path, &error);
    const QImage doubled = image.isNull() || !QFile::exists(twin) ? QImage() : loadPicture(twin, &error);
    m_error = error;
    if (m_error.isEmpty())
        setImages(image, doubled);
}

void Picture::copyPicture(const Picture &other)
{
    m_source = other.m_source;
    m_error = other.m_error;
    setImages(other.m_image, other.m_doubled);
}

void Picture::setImages(const QImage &image, const QImage &doubled)
{
    m_image = image;
    m_doubled = doubled;
    // Sizes itself to the picture, keeping its top left corner.
    resize(m_image.size());
    update();
}

QSize Picture::sizeHint() const
{
    return m_image.size();
}

void Picture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // At 1x and 2x the picture is copied pixel for pixel; between them
    // (a screen at 150 %) the larger one is scaled down smoothly.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const bool sharper = !m_doubled.isNull() && devicePixelRatioF() > 1.0;
    painter.drawImage(QRect(QPoint(0, 0), m_image.size()), sharper ? m_doubled : m_image);
}

void Picture::focusInEvent(QFocusEvent *event)
{
    if (!m_focusMark && parentWidget())
        m_focusMark = new FocusMark(parentWidget());
    if (m_focusMark) {
        m_focusMark->setWidget(this);
        m_focusMark->show();
    }
    QAbstractButton::focusInEvent(event);
}

void Picture::focusOutEvent(QFocusEvent *event)
{
    if (m_focusMark) {
        m_focusMark->setWidget(nullptr);
        m_focusMark->hide();
    }
    QAbstractButton::focusOutEvent(event);
}

void Picture::keyPressEvent(QKeyEvent *event)
{
    // Qt's buttons take Space whatever else is held; Alt+Space on the close
    // glyph would end the program where the user asked for the window menu.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (event->key() == Qt::Key_Space && !plain) {
        event->ignore();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}
