#pragma once
#include <QDialog>

class QPushButton;
class TMemo;

// The comment viewer: shows the comment of the selected list; the caller fills MemoCmt
// and runs BtnEdit, which changes the list's name and comment.
class TKndCmForm : public QDialog
{
    Q_OBJECT
public:
    explicit TKndCmForm(QWidget *parent = nullptr);

    TMemo *MemoCmt;
    QPushButton *BtnEdit;
    QPushButton *BtnOK;

    void FormKeyDown(QKeyEvent *event);

protected:
    void keyPressEvent(QKeyEvent *event) override { FormKeyDown(event); }
};
