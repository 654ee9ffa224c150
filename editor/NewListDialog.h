#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class MultiLineEdit;
struct ListInfo;

// The new-list dialog: asks for the name and the comment of a new question list.
// The main window reads nameEdit and commentEdit after it closed with OK. The same
// dialog, under its own caption, changes the name and comment of a list.
class NewListDialog : public QDialog
{
    Q_OBJECT
public:
    explicit NewListDialog(QWidget *parent = nullptr);

    QLabel *nameLabel;
    QLineEdit *nameEdit;
    // Beside "Название:" while the name is as long as a list name may be: the
    // field takes nothing more, and says so.
    QLabel *nameLimitLabel;
    QLabel *commentLabel;
    MultiLineEdit *commentEdit;
    QPushButton *saveButton;
    QPushButton *cancelButton;

    void initialise();
    void nameEdited();
    // Turns the dialog into the one that changes an existing list's name and comment.
    void forExistingList(const ListInfo &info);
};
