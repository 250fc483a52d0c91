// Screen-reader descriptions of the pictures, shapes and texts.
//
// Qt describes its own widgets; ours are plain widgets to it.  A picture
// that takes the focus is a button a reader can press; a text reports the
// name it was given in the form description (which rod a readout belongs
// to) with the text it shows as its value.
#include "Accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "Picture.h"
#include "RectShape.h"
#include "TextLabel.h"

namespace {

class PictureAccessible : public QAccessibleWidget {
public:
    explicit PictureAccessible(Picture *picture)
        : QAccessibleWidget(picture, picture->focusPolicy() == Qt::NoFocus ? QAccessible::Graphic
                                                                             : QAccessible::Button)
    {
        if (role() == QAccessible::Button)
            addControllingSignal(QStringLiteral("clicked()"));
    }

    QStringList actionNames() const override
    {
        return role() == QAccessible::Button ? QStringList{pressAction()} : QStringList{};
    }

    void doAction(const QString &action) override
    {
        if (action == pressAction() && role() == QAccessible::Button)
            emit static_cast<Picture *>(widget())->clicked();
    }
};

class TextLabelAccessible : public QAccessibleWidget {
public:
    explicit TextLabelAccessible(TextLabel *label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        const auto *label = static_cast<const TextLabel *>(widget());
        const QString given = QAccessibleWidget::text(kind);
        switch (kind) {
        case QAccessible::Name:
            return given.isEmpty() ? label->text() : given;
        case QAccessible::Value:
            return label->text();
        case QAccessible::Description:
            return given.isEmpty() ? label->text() : given;
        default:
            return given;
        }
    }
};

QAccessibleInterface *describe(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    if (className == QLatin1String("Picture") || className == QLatin1String("TImage2"))
        return new PictureAccessible(static_cast<Picture *>(object));
    if (className == QLatin1String("TextLabel"))
        return new TextLabelAccessible(static_cast<TextLabel *>(object));
    if (className == QLatin1String("RectShape"))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Graphic);
    return nullptr;
}

} // namespace

void installAccessibility()
{
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(describe);
        installed = true;
    }
}
