#pragma once
#include <QDialog>
#include <QStringList>

class QPushButton;
class QTextEdit;

// The editor's help window: a fixed text about writing, changing and passing on lists.
class EditorHelpDialog : public QDialog
{
    Q_OBJECT
public:
    explicit EditorHelpDialog(QWidget *parent = nullptr);

    QTextEdit *helpText;
    QPushButton *closeButton;

    void refreshOnShow() {}
    void handleKey(QKeyEvent *event);

    // The help text, one paragraph a line.
    static QStringList helpLines();

protected:
    void keyPressEvent(QKeyEvent *event) override { handleKey(event); }
    void showEvent(QShowEvent *event) override;
};
