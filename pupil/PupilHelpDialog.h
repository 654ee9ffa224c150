#pragma once
#include <QDialog>

class QPushButton;
class QTextEdit;

// The help window: a fixed help text with its title and quoted phrases in blue.
class PupilHelpDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PupilHelpDialog(QWidget *owner);

    // Colours the first line of edit and every fragment between two quote characters;
    // the quote characters themselves keep their colour.
    void colorQuoted(QTextEdit *edit, const QColor &color, QChar quote);

    void colorHelpText();
    void keyPressed(QKeyEvent *event);

    QTextEdit *helpText;
    QPushButton *closeButton;

    // The help text, one line an item: the 22 lines it has always had, with the
    // paragraphs about the classroom settings before the key list and the further
    // keys after it.
    static QStringList helpLines();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
