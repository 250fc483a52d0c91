// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// TImage2 for Qt Designer.  The plugin carries the program's pictures, so the
// control shows its picture in the form as it will in the program.
#include "Image2Plugin.h"

#include <QIcon>
#include <QPixmap>
#include <QtDebug>

#include <exception>

#include "ui/Obrazky.h"

using namespace Qt::StringLiterals;

const QString TImage2Plugin::defaultSource = u":/pictures/komentar.jpg"_s;

namespace {

// Sets a picture without letting a missing one take Designer down with it.
bool trySetSource(Picture &picture, const QString &path)
{
    try {
        picture.setSource(path);
        return true;
    } catch (const std::exception &error) {
        qWarning().noquote() << error.what();
        return false;
    }
}

// The control as Designer gets it.  Designer sets the picture's path after
// every keystroke in its property editor (":", ":/", ":/p" and so on), and
// the control throws on a path it cannot read, which would end Designer.
// This one keeps the picture it has instead; its `source` shows the path as
// typed.  It declares no Q_OBJECT of its own, so to Designer and in the form
// it saves it is a TImage2; property writes reach it through qt_metacall.
class DesignerImage2 final : public TImage2 {
public:
    using TImage2::TImage2;

    int qt_metacall(QMetaObject::Call call, int id, void **arguments) override
    {
        if (call != QMetaObject::WriteProperty)
            return TImage2::qt_metacall(call, id, arguments);
        try {
            return TImage2::qt_metacall(call, id, arguments);
        } catch (const std::exception &error) {
            qWarning().noquote() << error.what();
            return -1;
        }
    }
};

} // namespace

TImage2Plugin::TImage2Plugin(QObject *parent)
    : QObject(parent)
{
}

QString TImage2Plugin::name() const
{
    return u"TImage2"_s;
}

QString TImage2Plugin::group() const
{
    return u"Additional"_s;
}

QString TImage2Plugin::toolTip() const
{
    return u"Obrázek, který hlásí příchod a odchod ukazatele myši"_s;
}

QString TImage2Plugin::whatsThis() const
{
    return u"Obrázek z prostředků programu (vlastnost source, např. :/pictures/komentar.jpg) "
           u"v přirozené velikosti. Kliknutí hlásí signálem clicked(), příchod a odchod "
           u"ukazatele myši signály mouseEnter() a mouseLeave()."_s;
}

QString TImage2Plugin::includeFile() const
{
    return u"ui/Obrazky.h"_s;
}

QIcon TImage2Plugin::icon() const
{
    // The stop button: a TImage2 picture that is nearly square.
    try {
        return QIcon(QPixmap::fromImage(loadPicture(u":/pictures/stop.jpg"_s)));
    } catch (const std::exception &) {
        return QIcon();
    }
}

bool TImage2Plugin::isContainer() const
{
    return false;
}

QWidget *TImage2Plugin::createWidget(QWidget *parent)
{
    auto *image = new DesignerImage2(parent);
    trySetSource(*image, defaultSource);
    return image;
}

bool TImage2Plugin::isInitialized() const
{
    return m_initialized;
}

void TImage2Plugin::initialize(QDesignerFormEditorInterface *)
{
    m_initialized = true;
}

QString TImage2Plugin::domXml() const
{
    // The size of the commentary button's picture; `extends` as Main.ui has
    // it, so that saving the form keeps its customwidget entry as it is.
    // The picture's path is not text to translate.
    return uR"(<ui language="c++">
 <widget class="TImage2" name="Image">
  <property name="geometry">
   <rect><x>0</x><y>0</y><width>94</width><height>27</height></rect>
  </property>
  <property name="source">
   <string notr="true">)"_s
        + defaultSource + uR"(</string>
  </property>
 </widget>
 <customwidgets>
  <customwidget>
   <class>TImage2</class>
   <extends>Picture</extends>
   <propertyspecifications>
    <stringpropertyspecification name="source" type="singleline" notr="true"/>
   </propertyspecifications>
  </customwidget>
 </customwidgets>
</ui>
)"_s;
}
