// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The TImage2 plugin for Qt Designer, loaded the way Designer loads it.  It
// has to describe the control as the form Main.ui declares it, and make
// controls that draw their pictures, both new ones from the widget box and
// the ones Main.ui places.
//
// The plugin is a separate copy of the program's controls, so the controls
// it makes are told by their class names, not by casts.

#include <QApplication>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLoggingCategory>
#include <QPixmap>
#include <QPluginLoader>
#include <QUiLoader>
#include <QWidget>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

QString environmentPath(const char *name)
{
    const char *value = std::getenv(name);
    return value ? QString::fromLocal8Bit(value) : QString();
}

QString pluginPath()
{
    return environmentPath("RODHEAT_DESIGNER_PLUGIN");
}

QString pictureFile(const QString &source)
{
    return environmentPath("RODHEAT_PICTURES") + QLatin1Char('/') + QFileInfo(source).fileName();
}

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "designer_plugin_test";
        static char *argv[] = {name, nullptr};
        m_application = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { m_application.reset(); }

private:
    std::unique_ptr<QApplication> m_application;
};

[[maybe_unused]] const auto *const qtEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// The plugin as Designer sees it; null, with a failure reported, when it
// cannot be loaded.
QDesignerCustomWidgetInterface *plugin()
{
    static QPluginLoader loader(pluginPath());
    QObject *instance = loader.instance();
    if (!instance) {
        ADD_FAILURE() << "cannot load " << pluginPath().toStdString() << ": " << loader.errorString().toStdString();
        return nullptr;
    }
    auto *widgets = qobject_cast<QDesignerCustomWidgetInterface *>(instance);
    if (!widgets)
        ADD_FAILURE() << pluginPath().toStdString() << " is not a QDesignerCustomWidgetInterface";
    return widgets;
}

QDomDocument parse(const QString &xml, const QString &what)
{
    QDomDocument document;
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    // Qt 6.5 reports the error as a result, and deprecates the older form.
    const QDomDocument::ParseResult result = document.setContent(xml);
    const QString error = result.errorMessage;
    const qsizetype line = result.errorLine;
    const qsizetype column = result.errorColumn;
    if (!result)
#else
    QString error;
    int line = 0;
    int column = 0;
    if (!document.setContent(xml, &error, &line, &column))
#endif
        ADD_FAILURE() << what.toStdString() << " is not well-formed XML: " << error.toStdString() << " at line "
                      << line << ", column " << column;
    return document;
}

QDomElement customWidgetEntry(const QDomDocument &document, const QString &className)
{
    const QDomElement list = document.documentElement().firstChildElement(QStringLiteral("customwidgets"));
    for (QDomElement entry = list.firstChildElement(QStringLiteral("customwidget")); !entry.isNull();
         entry = entry.nextSiblingElement(QStringLiteral("customwidget"))) {
        if (entry.firstChildElement(QStringLiteral("class")).text() == className)
            return entry;
    }
    return {};
}

QDomElement property(const QDomElement &widget, const QString &name)
{
    for (QDomElement item = widget.firstChildElement(QStringLiteral("property")); !item.isNull();
         item = item.nextSiblingElement(QStringLiteral("property"))) {
        if (item.attribute(QStringLiteral("name")) == name)
            return item;
    }
    return {};
}

// Checks that `control` is drawn with the picture `source` names, at the
// picture's size, as the file has it.
void expectDraws(QWidget &control, const QString &source)
{
    const QImage picture(pictureFile(source));
    ASSERT_FALSE(picture.isNull()) << "cannot read " << pictureFile(source).toStdString();
    ASSERT_EQ(control.size(), picture.size());

    // The program decodes with libjpeg, the reference here with Qt's reader:
    // the same pixels, give or take rounding.  An undrawn control, or another
    // picture, differs by far more.
    const QImage drawn = control.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage expected = picture.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(drawn.size(), expected.size());
    int largest = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const QRgb a = drawn.pixel(x, y);
            const QRgb b = expected.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                std::abs(qBlue(a) - qBlue(b))});
        }
    }
    EXPECT_LE(largest, 4) << "the control does not draw " << source.toStdString();
}

// Checks that `control` is a TImage2 that shows `source`.
void expectShows(QWidget &control, const QString &source)
{
    SCOPED_TRACE(source.toStdString());
    EXPECT_STREQ(control.metaObject()->className(), "TImage2");
    EXPECT_TRUE(control.inherits("Picture"));
    EXPECT_EQ(control.property("source").toString(), source);
    expectDraws(control, source);
}

TEST(DesignerPlugin, DescribesTImage2AsTheFormDeclaresIt)
{
    QDesignerCustomWidgetInterface *widgets = plugin();
    ASSERT_NE(widgets, nullptr);

    QFile form(environmentPath("RODHEAT_MAIN_UI"));
    ASSERT_TRUE(form.open(QIODevice::ReadOnly)) << form.fileName().toStdString();
    const QDomElement declared = customWidgetEntry(parse(QString::fromUtf8(form.readAll()), form.fileName()),
                                                   QStringLiteral("TImage2"));
    ASSERT_FALSE(declared.isNull()) << "Main.ui declares no TImage2";

    const struct {
        const char *what;
        QString actual;
        QString expected;
    } descriptions[] = {
        {"name", widgets->name(), QStringLiteral("TImage2")},
        {"group", widgets->group(), QStringLiteral("Additional")},
        {"include file", widgets->includeFile(), declared.firstChildElement(QStringLiteral("header")).text()},
    };
    for (const auto &description : descriptions) {
        SCOPED_TRACE(description.what);
        EXPECT_EQ(description.actual.toStdString(), description.expected.toStdString());
    }
    EXPECT_FALSE(widgets->isContainer());
    EXPECT_FALSE(widgets->toolTip().isEmpty());
    EXPECT_FALSE(widgets->whatsThis().isEmpty());
    EXPECT_FALSE(widgets->icon().isNull());
}

TEST(DesignerPlugin, NewControlShowsTheCommentaryButton)
{
    QDesignerCustomWidgetInterface *widgets = plugin();
    ASSERT_NE(widgets, nullptr);
    QWidget form;
    std::unique_ptr<QWidget> control(widgets->createWidget(&form));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->parentWidget(), &form);
    EXPECT_EQ(control->size(), QSize(94, 27));
    expectShows(*control, QStringLiteral(":/pictures/komentar.jpg"));
}

TEST(DesignerPlugin, DomXmlPlacesANewControlAsItIsDrawn)
{
    QDesignerCustomWidgetInterface *widgets = plugin();
    ASSERT_NE(widgets, nullptr);
    const QDomDocument document = parse(widgets->domXml(), QStringLiteral("domXml"));
    const QDomElement ui = document.documentElement();
    EXPECT_EQ(ui.tagName().toStdString(), "ui");

    const QDomElement widget = ui.firstChildElement(QStringLiteral("widget"));
    EXPECT_EQ(widget.attribute(QStringLiteral("class")).toStdString(), "TImage2");
    const QDomElement rect = property(widget, QStringLiteral("geometry")).firstChildElement(QStringLiteral("rect"));
    EXPECT_EQ(rect.firstChildElement(QStringLiteral("width")).text().toStdString(), "94");
    EXPECT_EQ(rect.firstChildElement(QStringLiteral("height")).text().toStdString(), "27");

    // The picture it names is one the plugin carries, and the one a new
    // control already shows.
    const QString source = property(widget, QStringLiteral("source")).firstChildElement(QStringLiteral("string")).text();
    EXPECT_EQ(source.toStdString(), ":/pictures/komentar.jpg");
    EXPECT_TRUE(QFile::exists(source)) << source.toStdString();

    EXPECT_FALSE(customWidgetEntry(document, QStringLiteral("TImage2")).isNull());
}

// Each picture a TImage2 shows in the program: what the form sets and what
// the hover swaps in.  Setting one in Designer redraws and resizes the control.
class DesignerPluginPicture : public ::testing::TestWithParam<const char *> {};

TEST_P(DesignerPluginPicture, ControlShowsIt)
{
    QDesignerCustomWidgetInterface *widgets = plugin();
    ASSERT_NE(widgets, nullptr);
    const QString source = QString::fromLatin1(GetParam());
    ASSERT_TRUE(QFile::exists(source)) << source.toStdString() << " is not among the plugin's pictures";
    std::unique_ptr<QWidget> control(widgets->createWidget(nullptr));
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(control->setProperty("source", source));
    expectShows(*control, source);
}

INSTANTIATE_TEST_SUITE_P(Pictures, DesignerPluginPicture,
                         ::testing::Values(":/pictures/komentar.jpg", ":/pictures/stop.jpg",
                                           ":/pictures/komentar-red.jpg", ":/pictures/stop-red.jpg"));

// Paths the picture cannot be read from, as Designer passes them on while a
// path is typed into its property editor, or when one is mistyped.  The
// control keeps its picture and Designer carries on.
class DesignerPluginUnreadablePath : public ::testing::TestWithParam<const char *> {};

TEST_P(DesignerPluginUnreadablePath, ControlKeepsItsPicture)
{
    QDesignerCustomWidgetInterface *widgets = plugin();
    ASSERT_NE(widgets, nullptr);
    std::unique_ptr<QWidget> control(widgets->createWidget(nullptr));
    ASSERT_NE(control, nullptr);
    control->setProperty("source", QString::fromLatin1(GetParam()));
    EXPECT_STREQ(control->metaObject()->className(), "TImage2");
    expectDraws(*control, QStringLiteral(":/pictures/komentar.jpg"));
}

INSTANTIATE_TEST_SUITE_P(Paths, DesignerPluginUnreadablePath,
                         ::testing::Values("", ":", ":/pictures", ":/pictures/stop.jp", ":/pictures/Stop.jpg",
                                           "/nonexistent/komentar.jpg"));

// Main.ui opened through the form loader, which takes custom controls from
// Designer plugins as Designer's own preview does.
TEST(DesignerPluginForm, MainFormShowsItsCommentaryButtons)
{
    ASSERT_NE(plugin(), nullptr);
    // The form's handlers are TForm1's, and the loader stands in for TForm1
    // with a plain QWidget: its complaints about connecting them are noise.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.core.qobject.connect=false"));
    QUiLoader loader;
    loader.clearPluginPaths();
    loader.addPluginPath(QFileInfo(pluginPath()).absolutePath());
    ASSERT_TRUE(loader.availableWidgets().contains(QStringLiteral("TImage2")));

    QFile form(environmentPath("RODHEAT_MAIN_UI"));
    ASSERT_TRUE(form.open(QIODevice::ReadOnly)) << form.fileName().toStdString();
    std::unique_ptr<QWidget> window(loader.load(&form));
    ASSERT_NE(window, nullptr) << loader.errorString().toStdString();

    const struct {
        const char *name;
        const char *source;
    } buttons[] = {
        {"Image21", ":/pictures/komentar.jpg"},
        {"Image22", ":/pictures/stop.jpg"},
    };
    for (const auto &button : buttons) {
        SCOPED_TRACE(button.name);
        QWidget *control = window->findChild<QWidget *>(QLatin1String(button.name));
        ASSERT_NE(control, nullptr);
        expectShows(*control, QString::fromLatin1(button.source));
    }
}

} // namespace
