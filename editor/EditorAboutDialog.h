#pragma once
#include <QDialog>

class QLabel;

// The editor's About box.
class EditorAboutDialog : public QDialog
{
    Q_OBJECT
public:
    explicit EditorAboutDialog(QWidget *parent = nullptr);

    QLabel *Image1;
    QLabel *Label1;
    QLabel *Label2;
    QLabel *LblMail;
    QLabel *LblSite;

    void FormKeyDown(QKeyEvent *event);

protected:
    void keyPressEvent(QKeyEvent *event) override { FormKeyDown(event); }
};
