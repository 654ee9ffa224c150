#pragma once
#include <QDialog>

class QFrame;
class QPushButton;
class TImage;

// The preview window: one question at the full size of the pupil program's scene.
// The caller draws the scene into ImgMain->Picture (776x488) before showing it.
class TPrevForm : public QDialog
{
    Q_OBJECT
public:
    explicit TPrevForm(QWidget *parent = nullptr);

    QFrame *PnlImg;
    TImage *ImgMain;
    QPushButton *BtnClose;

    void FormCreate();
};
