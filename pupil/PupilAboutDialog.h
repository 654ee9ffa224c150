#pragma once
#include <QDialog>

class QLabel;

// The about window: the program's picture, name, purpose, version and maker.
class PupilAboutDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PupilAboutDialog(QWidget *AOwner);

    void FormKeyDown(QKeyEvent *Event);

    QLabel *Image1;
    QLabel *Label1; // name
    QLabel *Label2; // purpose
    QLabel *Label8; // version
    QLabel *Label3; // the maker's details
    QLabel *Label4;
    QLabel *Label5;
    QLabel *Label6;
    QLabel *Label7;

protected:
    void keyPressEvent(QKeyEvent *Event) override;
};
