#pragma once
#include <QDialog>

class QPushButton;
class QTextEdit;

// The help window: a fixed help text with its title and quoted phrases in blue.
class THelpForm : public QDialog
{
    Q_OBJECT
public:
    explicit THelpForm(QWidget *AOwner);

    // Colours the first line of Edit and every fragment between two Quote characters;
    // the quote characters themselves keep their colour.
    void ColorQuoted(QTextEdit *Edit, const QColor &Color, QChar Quote);

    void FormShow();
    void FormKeyDown(QKeyEvent *Event);

    QTextEdit *REdt;
    QPushButton *BtnClose;

    // The 22 lines of the help text.
    static QStringList HelpLines();

protected:
    void showEvent(QShowEvent *Event) override;
    void keyPressEvent(QKeyEvent *Event) override;
};
