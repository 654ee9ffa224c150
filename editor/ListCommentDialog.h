#pragma once
#include <QDialog>

class QPushButton;
class MultiLineEdit;

// The comment viewer: shows the comment of the selected list; the caller fills MemoCmt
// and runs BtnEdit, which changes the list's name and comment.
class ListCommentDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ListCommentDialog(QWidget *parent = nullptr);

    MultiLineEdit *MemoCmt;
    QPushButton *BtnEdit;
    QPushButton *BtnOK;

    void FormKeyDown(QKeyEvent *event);

protected:
    void keyPressEvent(QKeyEvent *event) override { FormKeyDown(event); }
};
