#pragma once
#include <QDialog>

class QLabel;

// The about window: the program's picture, name, purpose, version and maker.
class PupilAboutDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PupilAboutDialog(QWidget *owner);

    void keyPressed(QKeyEvent *event);

    QLabel *pictureLabel;
    QLabel *nameLabel; // name
    QLabel *purposeLabel; // purpose
    QLabel *versionLabel; // version
    QLabel *authorsLabel; // the maker's details
    QLabel *teamLabel;
    QLabel *licenceLabel;
    QLabel *siteLabel;
    QLabel *mailLabel;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
