#pragma once
#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;

// The settings dialog. It has no logic of its own: the main window sets its
// controls before showing it and reads them after OK.
class TOptForm : public QDialog
{
    Q_OBJECT
public:
    explicit TOptForm(QWidget *AOwner);

    QGroupBox *GBQCount;
    QComboBox *CBQCount;
    QGroupBox *GBHideAw;
    QCheckBox *ChBHideAw;
    QGroupBox *GBWrQRpt;
    QCheckBox *ChBWrQRpt;
    QPushButton *BtnOK;
    QPushButton *BtnCancel;
};
