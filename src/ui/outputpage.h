#pragma once

#include "encoding/codec.h"
#include "ui/settingspage.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;

// The Output tab: the recordings folder, the file name template with a preview of the next
// name, splitting and automatic deletion. GUI thread only; the widgets are the page's children.
class OutputPage : public SettingsPage
{
    Q_OBJECT

public:
    explicit OutputPage(QWidget *parent = nullptr);

    void load(const AppSettings &settings) override;
    void store(AppSettings &settings) const override;

public slots:
    // The codec chosen on the recording page, whose extension the preview shows.
    void setCodec(Codec codec);

private slots:
    void chooseFolder();
    void showTemplateHelp();
    void updateFilenamePreview();

private:
    QLineEdit *m_folderEdit = nullptr;
    QLineEdit *m_templateEdit = nullptr;
    QLabel *m_previewLabel = nullptr;
    QSpinBox *m_splitSpin = nullptr;
    QCheckBox *m_alignCheck = nullptr;
    QCheckBox *m_autoDeleteCheck = nullptr;
    QSpinBox *m_daysSpin = nullptr;

    Codec m_codec = Codec::Mp3;
    // The serial the next recording takes, as loaded.
    int m_serial = 1;
};
