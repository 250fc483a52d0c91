// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt Designer plugin that offers TImage2, the hover picture control, in
// Designer's widget box, so that the form Main.ui can be edited with the
// commentary buttons drawn as the program draws them.
#pragma once

#include <QtUiPlugin/QDesignerCustomWidgetInterface>

class TImage2Plugin : public QObject, public QDesignerCustomWidgetInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetInterface")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

public:
    explicit TImage2Plugin(QObject *parent = nullptr);

    // The picture a new control shows until another one is chosen.
    static const QString defaultSource;

    QString name() const override;
    QString group() const override;
    QString toolTip() const override;
    QString whatsThis() const override;
    QString includeFile() const override;
    QIcon icon() const override;
    bool isContainer() const override;
    QWidget *createWidget(QWidget *parent) override;
    bool isInitialized() const override;
    void initialize(QDesignerFormEditorInterface *core) override;
    QString domXml() const override;

private:
    bool m_initialized = false;
};
