#pragma once

#include <QObject>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

// Puts the soft button in Qt Designer's widget box. Buttons in the form windows
// are in design mode; previews and forms loaded at run time get running buttons.
class SoftButtonPlugin : public QObject, public QDesignerCustomWidgetInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetInterface")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

public:
    explicit SoftButtonPlugin(QObject* parent = nullptr);

    QString name() const override;
    QString group() const override;
    QString toolTip() const override;
    QString whatsThis() const override;
    QString includeFile() const override;
    QIcon icon() const override;
    bool isContainer() const override;
    QString domXml() const override;

    QWidget* createWidget(QWidget* parent) override;

    bool isInitialized() const override;
    void initialize(QDesignerFormEditorInterface* core) override;

private:
    QDesignerFormEditorInterface* m_formEditor = nullptr; // not owned
};
