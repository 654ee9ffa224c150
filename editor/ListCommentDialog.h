#pragma once
#include <QDialog>

class QPushButton;
class MultiLineEdit;

// The comment viewer: shows the comment of the selected list; the caller fills commentView
// and runs editButton, which changes the list's name and comment.
class ListCommentDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ListCommentDialog(QWidget *parent = nullptr);

    MultiLineEdit *commentView;
    QPushButton *editButton;
    QPushButton *closeButton;

    void handleKey(QKeyEvent *event);

protected:
    void keyPressEvent(QKeyEvent *event) override { handleKey(event); }
};
