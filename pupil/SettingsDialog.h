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
    explicit SettingsDialog(QWidget *AOwner);

    QGroupBox *GBQCount;
    QComboBox *CBQCount;
    QGroupBox *GBHideAw;
    QCheckBox *ChBHideAw;
    QGroupBox *GBWrQRpt;
    QCheckBox *ChBWrQRpt;
    QPushButton *BtnOK;
    QPushButton *BtnCancel;

    // The classroom settings (ClassroomSettings.h).
    QGroupBox *GBAfterWrong;
    QRadioButton *RBStopTask;
    QRadioButton *RBShowRight;
    QGroupBox *GBPupilName;
    QLineEdit *EdtPupilName;
    QGroupBox *GBReadAloud;
    QCheckBox *ChBReadAloud;
};
