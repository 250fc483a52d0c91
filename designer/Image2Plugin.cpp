// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// TImage2 for Qt Designer.  The plugin carries the program's pictures, so the
// control shows its picture in the form as it will in the program.
#include "Image2Plugin.h"

#include <QIcon>
#include <QPixmap>
#include <QtDebug>

#include "ui/Obrazky.h"

using namespace Qt::StringLiterals;

const QString TImage2Plugin::defaultSource = u":/pictures/komentar.jpg"_s;

namespace {

// Sets a picture, keeping the one the control has when the path cannot be
// read: Designer sets the path after every keystroke in its property editor
// (":", ":/", ":/p" and so on).
void setSourceOrWarn(Picture &picture, const QString &path)
{
    picture.setSource(path);
    if (!picture.error().isEmpty())
        qWarning().noquote() << picture.error();
}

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
    const QImage stop = loadPicture(u":/pictures/stop.jpg"_s);
    return stop.isNull() ? QIcon() : QIcon(QPixmap::fromImage(stop));
}

bool TImage2Plugin::isContainer() const
{
    return false;
}

QWidget *TImage2Plugin::createWidget(QWidget *parent)
{
    auto *image = new TImage2(parent);
    setSourceOrWarn(*image, defaultSource);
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
