#pragma once
#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The settings dialog. It has no logic of its own: the main window sets its
// controls before showing it and reads them after OK. The classroom settings
// stand in a column of their own to the right of the original controls.
class SettingsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SettingsDialog(QWidget *owner);

    QGroupBox *questionCountBox;
    QComboBox *questionCountCombo;
    QGroupBox *hideAnswersBox;
    QCheckBox *hideAnswersCheck;
    QGroupBox *repeatWrongBox;
    QCheckBox *repeatWrongCheck;
    QPushButton *okButton;
    QPushButton *cancelButton;

    // The classroom settings (ClassroomSettings.h).
    QGroupBox *afterWrongBox;
    QRadioButton *stopTaskRadio;
    QRadioButton *showRightRadio;
    QGroupBox *pupilNameBox;
    QLineEdit *pupilNameEdit;
    QGroupBox *readAloudBox;
    QCheckBox *readAloudCheck;
    QGroupBox *contrastBox;
    QCheckBox *highContrastCheck;
    QGroupBox *questionChoiceBox;
    QComboBox *questionChoiceCombo; // item 0 «случайно», item 1 the adaptive choice
};
