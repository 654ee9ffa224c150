/*
 * Declares the About dialog; its key presses go through a public handleKey, which makes Escape
 * accept it.
 */
#pragma once
#include <QDialog>

class QLabel;

// The editor's About box.
class EditorAboutDialog : public QDialog
{
    Q_OBJECT
public:
    explicit EditorAboutDialog(QWidget *parent = nullptr);

    QLabel *pictureLabel;
    QLabel *titleLabel;
    QLabel *versionLabel;
    QLabel *mailLabel;
    QLabel *siteLabel;

    void handleKey(QKeyEvent *event);

protected:
    void keyPressEvent(QKeyEvent *event) override { handleKey(event); }
};
