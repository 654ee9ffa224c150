#pragma once
#include <QDialog>
#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The messages of an import from text, one "FILE:LINE: message" line each, in a
// text the author can select and copy (to look the lines up in the source, or to
// pass them on); summary above them says what became of the import. An export to
// text shows the files it wrote so, under its own title.
class TextReportDialog : public QDialog
{
    Q_OBJECT
public:
    TextReportDialog(const QString &summary, const QStringList &lines, QWidget *parent = nullptr,
                    const QString &title = QStringLiteral("Импорт из текста"));

    QLabel *summaryLabel;
    QPlainTextEdit *reportView;
    QPushButton *copyButton;
    QPushButton *closeButton;

    // Puts the whole text on the clipboard.
    void copyReport();
};
