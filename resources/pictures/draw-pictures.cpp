// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// draw-pictures.cpp - draws rodheat's pictures (banner, commentary buttons,
// close glyph, application icon) at 1x and 2x and writes them to a folder.
//
// Usage: draw-pictures OUTPUT_DIR FONT_DIR
//   FONT_DIR holds the Liberation fonts (Debian fonts-liberation:
//   /usr/share/fonts/truetype/liberation).
// Run with QT_QPA_PLATFORM=offscreen; make-pictures.sh does all of that.
//
// Every picture is drawn by one function that takes a scale factor, so the
// 1x and 2x files share one design. JPEGs are encoded with libjpeg
// (baseline, JFIF), BMPs are written by hand as 16-bit 5-5-5, PNGs and the
// SVG icon come from the same icon shapes. Each written bitmap is read back
// with QImage and compared with what was drawn.

#include <QColor>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

QString outDir;

const QColor kCream(0xF7, 0xF7, 0xEF);   // main window background
const QColor kTitleGrey(0x80, 0x80, 0x80);
const QColor kBlack(0x00, 0x00, 0x00);
const QColor kRed(0xE0, 0x00, 0x00);

[[noreturn]] void fail(const QString& what)
{
    std::fprintf(stderr, "draw-pictures: %s\n", qPrintable(what));
    std::exit(1);
}

// ---------------------------------------------------------------- writers

void writeJpeg(const QImage& picture, const QString& name, int dpi)
{
    const QImage img = picture.convertToFormat(QImage::Format_RGB888);
    const QString path = outDir + "/" + name;
    FILE* out = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!out)
        fail("cannot write " + path);

    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, out);
    cinfo.image_width = static_cast<JDIMENSION>(img.width());
    cinfo.image_height = static_cast<JDIMENSION>(img.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);           // baseline Huffman, YCbCr, JFIF
    jpeg_set_quality(&cinfo, 92, TRUE);
    cinfo.optimize_coding = TRUE;        // still baseline, smaller tables
    cinfo.write_JFIF_header = TRUE;
    cinfo.density_unit = 1;              // dots per inch
    cinfo.X_density = static_cast<UINT16>(dpi);
    cinfo.Y_density = static_cast<UINT16>(dpi);
    // 4:4:4 (no chroma subsampling) and the finer luminance quantisation
    // table for the chroma channels too: keeps the red lettering sharp and the
    // cream around it free of pink ringing.
    for (int c = 0; c < cinfo.num_components; ++c) {
        cinfo.comp_info[c].h_samp_factor = 1;
        cinfo.comp_info[c].v_samp_factor = 1;
        cinfo.comp_info[c].quant_tbl_no = 0;
    }
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(
            reinterpret_cast<const JSAMPLE*>(img.constScanLine(static_cast<int>(cinfo.next_scanline))));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    if (std::fclose(out) != 0)
        fail("error writing " + path);
}

void put16(std::string& b, unsigned v)
{
    b += static_cast<char>(v & 0xFF);
    b += static_cast<char>((v >> 8) & 0xFF);
}

void put32(std::string& b, std::uint32_t v)
{
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// 8-bit channel to 5 bits. Qt's BMP reader expands a 5-bit value v to
// v << 3 (31 -> 248), so round to the nearest value as Qt will show it:
// the cream background comes back as #F8F8F0 next to the window's #F7F7EF.
unsigned to5bits(int c)
{
    return static_cast<unsigned>(std::min(31, (c + 4) / 8));
}

// Windows BMP, BITMAPINFOHEADER, 16 bits per pixel, BI_RGB (x1r5g5b5),
// rows bottom-up, each row padded to a multiple of 4 bytes.
void writeBmp16(const QImage& picture, const QString& name, int dpi)
{
    const QImage img = picture.convertToFormat(QImage::Format_RGB32);
    const int w = img.width();
    const int h = img.height();
    const int rowBytes = (w * 2 + 3) / 4 * 4;
    const std::uint32_t dataSize = static_cast<std::uint32_t>(rowBytes * h);
    const std::uint32_t headerSize = 14 + 40;
    const auto pixelsPerMetre = static_cast<std::uint32_t>(std::lround(dpi / 0.0254));

    std::string b;
    b += "BM";
    put32(b, headerSize + dataSize);     // file size
    put32(b, 0);                         // reserved
    put32(b, headerSize);                // offset of pixel data
    put32(b, 40);                        // BITMAPINFOHEADER
    put32(b, static_cast<std::uint32_t>(w));
    put32(b, static_cast<std::uint32_t>(h)); // positive: bottom-up
    put16(b, 1);                         // planes
    put16(b, 16);                        // bits per pixel
    put32(b, 0);                         // BI_RGB: 5-5-5
    put32(b, dataSize);
    put32(b, pixelsPerMetre);
    put32(b, pixelsPerMetre);
    put32(b, 0);                         // colours used
    put32(b, 0);                         // important colours
    for (int y = h - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const unsigned r = to5bits(qRed(line[x]));
            const unsigned g = to5bits(qGreen(line[x]));
            const unsigned bl = to5bits(qBlue(line[x]));
            put16(b, (r << 10) | (g << 5) | bl);
        }
        for (int pad = w * 2; pad < rowBytes; ++pad)
            b += '\0';
    }

    const QString path = outDir + "/" + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(b.data(), static_cast<qint64>(b.size())) != static_cast<qint64>(b.size()))
        fail("cannot write " + path);
}

void writePng(const QImage& picture, const QString& name)
{
    const QString path = outDir + "/" + name;
    if (!picture.convertToFormat(QImage::Format_ARGB32).save(path, "PNG"))
        fail("cannot write " + path);
}

// Reads a written file back with QImage and compares it with the drawing.
// maxDiff: largest channel difference allowed for any pixel;
// maxMean: largest mean channel difference over the whole picture.
void checkReadBack(const QImage& drawn, const QString& name, int maxDiff, double maxMean)
{
    const QString path = outDir + "/" + name;
    QImage back(path);
    if (back.isNull())
        fail("QImage cannot read back " + path);
    if (back.size() != drawn.size())
        fail(QString("%1 reads back as %2x%3, drawn %4x%5")
                 .arg(path).arg(back.width()).arg(back.height())
                 .arg(drawn.width()).arg(drawn.height()));
    const QImage a = drawn.convertToFormat(QImage::Format_ARGB32);
    back = back.convertToFormat(QImage::Format_ARGB32);
    int worst = 0;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(back.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int d[4] = {std::abs(qRed(p[x]) - qRed(q[x])), std::abs(qGreen(p[x]) - qGreen(q[x])),
                              std::abs(qBlue(p[x]) - qBlue(q[x])), std::abs(qAlpha(p[x]) - qAlpha(q[x]))};
            for (int v : d) {
                worst = std::max(worst, v);
                sum += v;
            }
        }
    }
    const double mean = sum / (4.0 * a.width() * a.height());
    if (worst > maxDiff || mean > maxMean)
        fail(QString("%1 reads back differently: worst %2, mean %3").arg(path).arg(worst).arg(mean, 0, 'f', 2));
}

void saveJpeg(const QImage& img, const QString& name, int scale)
{
    writeJpeg(img, name, 96 * scale);
    // Quality 92 on flat colours and antialiased lettering: small errors only.
    checkReadBack(img, name, 40, 4.0);
}

void saveBmp(const QImage& img, const QString& name, int scale)
{
    writeBmp16(img, name, 96 * scale);
    checkReadBack(img, name, 7, 2.0);    // 5-bit channels: at most 4 off, 7 for white
}

void savePng(const QImage& img, const QString& name)
{
    writePng(img, name);
    checkReadBack(img, name, 1, 0.01);
}

// ---------------------------------------------------------------- helpers

QImage canvas(int width, int height, int scale, const QColor& bg)
{
    QImage img(width * scale, height * scale, QImage::Format_RGB32);
    img.fill(bg);
    return img;
}

// Font of the given family/weight at an exact pixel size.
QFont font(const QString& family, bool bold, int pixelSize)
{
    QFont f(family);
    f.setBold(bold);
    f.setPixelSize(pixelSize);
    f.setHintingPreference(QFont::PreferFullHinting);
    f.setStyleStrategy(QFont::PreferAntialias);
    f.setKerning(true);
    return f;
}

// Ink (tight) bounds of a text in a font, relative to the baseline origin.
QRectF inkBounds(const QFont& f, const QString& text)
{
    QPainterPath p;
    p.addText(0, 0, f, text);
    return p.boundingRect();
}

// Largest pixel size (at 1x) whose ink fits into maxWidth x maxHeight.
int fittedPixelSize(const QString& family, bool bold, const QString& text, qreal maxWidth, qreal maxHeight)
{
    int best = 0;
    for (int px = 4; px <= 200; ++px) {
        const QRectF r = inkBounds(font(family, bold, px), text);
        if (r.width() > maxWidth || r.height() > maxHeight)
            break;
        best = px;
    }
    if (best == 0)
        fail("text does not fit: " + text);
    return best;
}

// Draws text so that its ink box starts at inkLeft (1x units) and its ink
// box is vertically centred on centreY (1x units). The baseline is rounded
// to a whole 1x pixel so 1x and 2x put the lettering at the same place.
void drawFittedText(QPainter& p, int scale, const QString& family, bool bold, int pixelSize1x,
                    const QString& text, qreal inkLeft, qreal centreY, const QColor& colour)
{
    const QRectF ink1x = inkBounds(font(family, bold, pixelSize1x), text);
    const qreal baseline1x = std::round(centreY - (ink1x.top() + ink1x.height() / 2));
    const qreal left1x = std::round(inkLeft - ink1x.left());

    const QFont f = font(family, bold, pixelSize1x * scale);
    p.save();
    p.resetTransform();
    p.setFont(f);
    p.setPen(colour);
    p.drawText(QPointF(left1x * scale, baseline1x * scale), text);
    p.restore();
}

// Fails unless the bands of the given widths (1x units) along the four
// edges hold only the background colour: the drawing stays clear of the
// picture's edges whatever the font hinting did to the lettering.
void checkMargins(const QImage& img, int scale, const QString& name, int left, int top, int right, int bottom)
{
    const QRgb bg = kCream.rgb();
    const QRect inner(left * scale, top * scale, img.width() - (left + right) * scale,
                      img.height() - (top + bottom) * scale);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (!inner.contains(x, y) && (img.pixel(x, y) & 0xFFFFFF) != (bg & 0xFFFFFF))
                fail(QString("%1: drawing reaches into the margin at %2,%3").arg(name).arg(x).arg(y));
}

// ---------------------------------------------------------------- banner

// "Vedení tepla v tyči" in bold grey lettering on cream, 349 x 26 at 1x.
QImage drawBanner(int s)
{
    const int W = 349, H = 26;
    const QString title = QStringLiteral("Vedení tepla v tyči");
    const QString family = QStringLiteral("Liberation Sans");
    const qreal margin = 4;
    const int px = fittedPixelSize(family, true, title, W - 2 * margin, H - 4);

    QImage img = canvas(W, H, s, kCream);
    QPainter p(&img);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    drawFittedText(p, s, family, true, px, title, margin, H / 2.0, kTitleGrey);
    return img;
}

// ---------------------------------------------------------------- loudspeaker

// Loudspeaker with two sound waves, about 19 x 16 (1x units). x0 is the
// left edge of the magnet, cy the vertical centre. Painter is in 1x units.
void drawSpeaker(QPainter& p, qreal x0, qreal cy, const QColor& colour)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // magnet
    p.drawRect(QRectF(x0, cy - 3, 4, 6));
    // cone
    QPainterPath cone;
    cone.moveTo(x0 + 4, cy - 3);
    cone.lineTo(x0 + 10, cy - 8);
    cone.lineTo(x0 + 10, cy + 8);
    cone.lineTo(x0 + 4, cy + 3);
    cone.closeSubpath();
    p.drawPath(cone);
    // sound waves: arcs centred on the cone's mouth
    QPen wave(colour, 1.6, Qt::SolidLine, Qt::RoundCap);
    p.setPen(wave);
    p.setBrush(Qt::NoBrush);
    const QPointF c(x0 + 9, cy);
    for (qreal r : {5.0, 9.0}) {
        const qreal span = r < 6 ? 100.0 : 90.0;
        p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r),
                  static_cast<int>(-span / 2 * 16), static_cast<int>(span * 16));
    }
    p.restore();
}

// Loudspeaker and the word "Komentář". The design occupies 94 x 26 (1x
// units); rows beyond 26 stay empty, so the 27-row picture is the 26-row
// one with an empty bottom row.
QImage drawKomentar(int s, int rows, const QColor& colour)
{
    const int W = 94, designH = 26;
    const QString word = QStringLiteral("Komentář");
    const QString family = QStringLiteral("Liberation Sans");
    const qreal textLeft = 25, rightMargin = 2;
    const int px = fittedPixelSize(family, true, word, W - textLeft - rightMargin, designH - 6);

    QImage img = canvas(W, rows, s, kCream);
    QPainter p(&img);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    p.scale(s, s);
    drawSpeaker(p, 2, designH / 2.0, colour);
    drawFittedText(p, s, family, true, px, word, textLeft, designH / 2.0, colour);
    return img;
}

// The loudspeaker struck through, 25 x 26 design (rows beyond stay empty).
QImage drawStop(int s, int rows, const QColor& colour)
{
    const int W = 25, designH = 26;
    QImage img = canvas(W, rows, s, kCream);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(s, s);
    const qreal cy = designH / 2.0;
    drawSpeaker(p, 3, cy, colour);
    const QLineF strike(QPointF(3, cy - 9.5), QPointF(22, cy + 9.5));
    // a narrow cream gap on both sides keeps the stroke readable
    p.setPen(QPen(kCream, 4.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(strike);
    p.setPen(QPen(colour, 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(strike);
    return img;
}

// ---------------------------------------------------------------- close glyph

// 10 x 10 (1x units): a dark 1-unit frame with an X inside, light inside.
QImage drawClose(int s)
{
    const QColor dark(0x30, 0x30, 0x30);
    QImage img = canvas(10, 10, s, dark);
    QPainter p(&img);
    p.scale(s, s);
    p.fillRect(QRectF(1, 1, 8, 8), kCream);
    // The X is drawn without antialiasing so it stays crisp. At 1x it is the
    // two pixel diagonals of the 6 x 6 inside; from 2x up a stroke 0.7 units
    // wide, which fills two pixels per row at 2x.
    p.setRenderHint(QPainter::Antialiasing, false);
    if (s == 1) {
        for (int i = 2; i < 8; ++i) {
            p.fillRect(QRect(i, i, 1, 1), dark);
            p.fillRect(QRect(i, 9 - i, 1, 1), dark);
        }
    } else {
        p.setPen(QPen(dark, 0.7, Qt::SolidLine, Qt::FlatCap));
        p.setClipRect(QRectF(2, 2, 6, 6));
        p.drawLine(QPointF(1.5, 1.5), QPointF(8.5, 8.5));
        p.drawLine(QPointF(1.5, 8.5), QPointF(8.5, 1.5));
    }
    return img;
}

// ---------------------------------------------------------------- icon

// The application icon: a rod heated by a flame under its left end, with a red
// heat bar running from the hot end. Shapes are in a 32 x 32 box, drawn as they
// are listed; the same list yields the PNGs and the SVG.
struct Shape {
    QPainterPath path;
    QColor fill;          // invalid: no fill
    QColor stroke;        // invalid: no stroke
    qreal strokeWidth = 0;
};

std::vector<Shape> iconShapes()
{
    std::vector<Shape> shapes;
    auto add = [&](const QPainterPath& path, QColor fill, QColor stroke = QColor(), qreal width = 0) {
        shapes.push_back({path, fill, stroke, width});
    };

    // tile in the window's cream with a grey-olive rim
    QPainterPath tile;
    tile.addRoundedRect(QRectF(1.5, 1.5, 29, 29), 5, 5);
    add(tile, kCream, QColor(0x8A, 0x8A, 0x78), 1.0);

    // flame under the rod's left end, its tip licking the rod:
    // outer orange, inner yellow
    QPainterPath outer;
    outer.moveTo(9.5, 28.5);
    outer.cubicTo(6.0, 28.5, 4.3, 26.0, 4.8, 23.2);
    outer.cubicTo(5.3, 20.5, 7.8, 19.5, 9.0, 15.0);
    outer.cubicTo(11.8, 17.8, 14.5, 20.5, 14.2, 23.8);
    outer.cubicTo(14.0, 26.6, 12.4, 28.5, 9.5, 28.5);
    outer.closeSubpath();
    add(outer, QColor(0xFF, 0x8A, 0x00), QColor(0xC0, 0x48, 0x00), 0.8);

    QPainterPath inner;
    inner.moveTo(9.6, 27.3);
    inner.cubicTo(7.8, 27.3, 6.9, 25.9, 7.2, 24.4);
    inner.cubicTo(7.5, 22.9, 8.8, 22.0, 9.4, 19.8);
    inner.cubicTo(11.0, 21.4, 12.2, 22.9, 12.0, 24.6);
    inner.cubicTo(11.8, 26.3, 11.0, 27.3, 9.6, 27.3);
    inner.closeSubpath();
    add(inner, QColor(0xFF, 0xD8, 0x20));

    // the rod: steel grey, dark outline
    QPainterPath rod;
    rod.addRect(QRectF(3.5, 8.5, 26, 7));
    add(rod, QColor(0xB8, 0xB8, 0xB0), QColor(0x30, 0x30, 0x30), 1.0);

    // heat bar: deep red from the hot end, fading in two steps
    QPainterPath hot;
    hot.addRect(QRectF(4, 9, 14, 6));
    add(hot, kRed);
    QPainterPath warm;
    warm.addRect(QRectF(18, 9, 4, 6));
    add(warm, QColor(0xF0, 0x60, 0x48));
    QPainterPath tepid;
    tepid.addRect(QRectF(22, 9, 3, 6));
    add(tepid, QColor(0xF0, 0xA8, 0x98));

    // glint along the top of the rod
    QPainterPath glint;
    glint.addRect(QRectF(4, 9, 25, 1));
    add(glint, QColor(255, 255, 255, 110));

    return shapes;
}

QImage drawIcon(int size)
{
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    for (const Shape& sh : iconShapes()) {
        p.setBrush(sh.fill.isValid() ? QBrush(sh.fill) : QBrush(Qt::NoBrush));
        if (sh.stroke.isValid())
            p.setPen(QPen(sh.stroke, sh.strokeWidth, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
        else
            p.setPen(Qt::NoPen);
        p.drawPath(sh.path);
    }
    return img;
}

QString num(qreal v)
{
    QString s = QString::number(v, 'f', 3);
    while (s.contains('.') && (s.endsWith('0') || s.endsWith('.')))
        s.chop(1);
    return s;
}

QString svgColour(const QColor& c)
{
    return c.name(QColor::HexRgb).toUpper();
}

QString svgPathData(const QPainterPath& path)
{
    QStringList parts;
    bool open = false;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            if (open)
                parts << "Z";
            parts << "M" + num(e.x) + "," + num(e.y);
            open = true;
            break;
        case QPainterPath::LineToElement:
            parts << "L" + num(e.x) + "," + num(e.y);
            break;
        case QPainterPath::CurveToElement: {
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            parts << "C" + num(e.x) + "," + num(e.y) + " " + num(c2.x) + "," + num(c2.y) + " " + num(end.x) + "," +
                         num(end.y);
            i += 2;
            break;
        }
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    if (open)
        parts << "Z";
    return parts.join(' ');
}

void writeIconSvg(const QString& name)
{
    QString svg;
    QTextStream t(&svg);
    t << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" viewBox=\"0 0 32 32\">\n"
      << "  <title>rodheat</title>\n";
    for (const Shape& sh : iconShapes()) {
        t << "  <path d=\"" << svgPathData(sh.path) << "\"";
        if (sh.fill.isValid()) {
            t << " fill=\"" << svgColour(sh.fill) << "\"";
            if (sh.fill.alpha() != 255)
                t << " fill-opacity=\"" << num(sh.fill.alphaF()) << "\"";
        } else {
            t << " fill=\"none\"";
        }
        if (sh.stroke.isValid())
            t << " stroke=\"" << svgColour(sh.stroke) << "\" stroke-width=\"" << num(sh.strokeWidth)
              << "\" stroke-linejoin=\"round\"";
        t << "/>\n";
    }
    t << "</svg>\n";
    t.flush();

    const QString path = outDir + "/" + name;
    QFile f(path);
    const QByteArray bytes = svg.toUtf8();
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        fail("cannot write " + path);
}

// ---------------------------------------------------------------- fonts

void loadFonts(const QString& fontDir)
{
    const char* files[] = {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf"};
    for (const char* file : files) {
        const QString path = fontDir + "/" + file;
        if (QFontDatabase::addApplicationFont(path) < 0)
            fail("cannot load font " + path + " (Debian package fonts-liberation)");
    }
    QFont bold(QStringLiteral("Liberation Sans"));
    bold.setBold(true);
    const QFontInfo info(bold);
    if (info.family() != QLatin1String("Liberation Sans") || !info.bold())
        fail("Liberation Sans Bold resolves to " + info.family() + " " + info.styleName());
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR FONT_DIR\n", argv[0]);
        return 2;
    }
    outDir = QString::fromLocal8Bit(argv[1]);
    loadFonts(QString::fromLocal8Bit(argv[2]));

    for (int s : {1, 2}) {
        const QString sfx = s == 1 ? QString() : QStringLiteral("@2x");
        struct Picture {
            QString name;
            QImage image;
            int left, top, right, bottom;   // empty margins, 1x units
        };
        const Picture pictures[] = {
            {"banner", drawBanner(s), 3, 1, 3, 1},
            {"komentar", drawKomentar(s, 27, kBlack), 1, 1, 1, 2},
            {"komentar-red", drawKomentar(s, 26, kRed), 1, 1, 1, 1},
            {"stop", drawStop(s, 27, kBlack), 1, 1, 1, 2},
            {"stop-red", drawStop(s, 26, kRed), 1, 1, 1, 1},
        };
        for (const Picture& pic : pictures) {
            const QString file = pic.name + sfx + ".jpg";
            checkMargins(pic.image, s, file, pic.left, pic.top, pic.right, pic.bottom);
            saveJpeg(pic.image, file, s);
        }
        saveBmp(drawClose(s), "close" + sfx + ".bmp", s);
    }
    for (int size : {32, 48, 64, 128, 256})
        savePng(drawIcon(size), QString("icon-%1.png").arg(size));
    writeIconSvg("icon.svg");
    return 0;
}
