/*
 * Shows the pupil program's help in a fixed-size dialog. The constructor fills a read-only text
 * box with the help lines, one block per line, and adds a close button that accepts the dialog.
 * Each time the dialog is shown, the first line and every quoted phrase are coloured blue. Escape
 * closes the dialog by rejecting it.
 */
#include "pupil/PupilHelpDialog.h"
#include "ui/WindowLayout.h"
#include <QKeyEvent>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

namespace {
// The dialog is fixed at this size, and every control below sits at a pixel rectangle inside it.
// For example, the text box spans x 8 to 729 and the close button spans x 632 to 730.
constexpr QSize ClientSize(737, 535);
const QColor FaceColor(230, 255, 230);
const QColor BoxColor(255, 255, 234);
const QColor QuotedColor(0, 0, 255);
constexpr QChar QuoteChar = u'"';

// Anchoring the cursor at start and moving it to start + length selects exactly that span. Merging
// the format changes only the foreground, so the fonts set in the constructor stay. A length of 0
// selects nothing and changes nothing.
void colorRange(QTextEdit *edit, int start, int length, const QColor &color)
{
    QTextCursor cursor(edit->document());
    cursor.setPosition(start);
    cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    QTextCharFormat format;
    format.setForeground(color);
    cursor.mergeCharFormat(format);
}
} // namespace

// The constructor joins these items with newlines, so each item becomes one text block and each
// empty item becomes a blank line between paragraphs.
QStringList PupilHelpDialog::helpLines()
{
    // Every line of running text ends with a space before its hard line break.
    return {
        QStringLiteral("Программа \"Вельмо\""),
        QString(),
        QStringLiteral("Выберите в списке главного окна тему заданий (список вопросов). "),
        QStringLiteral("После нажатия на кнопку \"Новое задание\" появится первый вопрос. "),
        QStringLiteral("Чтобы ответить на вопрос, выберите мышью один из вариантов ответа. "),
        QStringLiteral("В задании столько вопросов, сколько указано в настройках: от 1 до 10. "),
        QStringLiteral("Задание выполнено, если на все вопросы даны правильные ответы. "),
        QStringLiteral("Неправильный ответ прерывает задание, но если тема не изменилась, "),
        QStringLiteral("следующее задание начнётся с того вопроса, на который был дан "),
        QStringLiteral("неправильный ответ. Чтобы пропустить этот вопрос, нажмите кнопку "),
        QStringLiteral("\"Отмена задания\", как только он появится, или отключите настройку "),
        QStringLiteral("\"Повторить вопрос в случае неправильного ответа\". "),
        QStringLiteral("Собственные вопросы можно добавить с помощью редактора вопросов, "),
        QStringLiteral("который входит в комплект программы. "),
        QString(),
        // What the settings of the classroom add: learning mode, reading aloud, the
        // pupil's name and the journal.
        QStringLiteral("Настройка \"После неверного ответа\" определяет, что будет после "),
        QStringLiteral("ошибки. Если выбрано \"закончить задание\", неправильный ответ "),
        QStringLiteral("прерывает задание, как сказано выше. Если выбрано "),
        QStringLiteral("\"показать верный ответ и продолжить\", включается режим обучения: "),
        QStringLiteral("после неправильного ответа программа показывает верный ответ, "),
        QStringLiteral("и задание продолжается, когда ученик щёлкнет мышью или нажмёт "),
        QStringLiteral("клавишу (или само, через несколько секунд). Если в задании были "),
        QStringLiteral("ошибки, в конце показывается, сколько ответов верных, и время. "),
        QStringLiteral("Вопросы с ошибками повторяются в следующем задании по той же "),
        QStringLiteral("теме, если включена настройка "),
        QStringLiteral("\"Повторить вопрос в случае неправильного ответа\". "),
        QString(),
        QStringLiteral("Кнопка с изображением динамика в правом верхнем углу доски "),
        QStringLiteral("и клавиша F5 читают вопрос вслух, а затем открытые варианты ответа "),
        QStringLiteral("с их номерами. Если включена настройка \"Читать вопросы вслух\", "),
        QStringLiteral("каждый вопрос читается сам, как только появится, а скрытые "),
        QStringLiteral("варианты ответа — когда их откроют. Для чтения вслух на компьютере "),
        QStringLiteral("нужен синтезатор речи с русским голосом; если его нет, кнопка "),
        QStringLiteral("недоступна, а подсказка к ней объясняет почему. "),
        QString(),
        QStringLiteral("В поле \"Имя ученика\" настроек можно указать, кто занимается. "),
        QStringLiteral("Каждое задание, законченное или прерванное, записывается в журнал "),
        QStringLiteral("результатов: дата и время, имя ученика, тема, вопросы, ответы "),
        QStringLiteral("ученика и затраченное время. Журнал — это файл VlmJournal.csv "),
        QStringLiteral("в папке ~/.local/share/Kestrovik/Velmo/1.1/; его открывает любая "),
        QStringLiteral("программа электронных таблиц, например LibreOffice Calc. "),
        QStringLiteral("Результаты удобно смотреть и в редакторе вопросов: кнопка "),
        QStringLiteral("\"Результаты\" показывает, как прошли задания и какие вопросы "),
        QStringLiteral("оказались самыми трудными. "),
        QString(),
        QStringLiteral("Настройка \"Выбор вопросов\" определяет, как выбираются вопросы. "),
        QStringLiteral("Если выбрано \"чаще те, в которых ошибается ученик\", программа "),
        QStringLiteral("узнаёт из журнала, на какие вопросы ученик отвечал неверно, и задаёт "),
        QStringLiteral("их чаще, как и новые и давно не встречавшиеся вопросы; вопросы, "),
        QStringLiteral("на которые ученик ответил верно несколько раз подряд, встречаются "),
        QStringLiteral("редко, но не пропадают. Вопрос выучен, если ученик ответил на него "),
        QStringLiteral("верно три последних раза; в режиме обучения в конце задания "),
        QStringLiteral("показывается, сколько вопросов темы выучено. "),
        QString(),
        QStringLiteral("Для всех кнопок меню существуют быстрые клавиши: "),
        QString(),
        QStringLiteral("\"Новое задание / Отмена задания\": F2, "),
        QStringLiteral("\"Настройки\": F3, "),
        QStringLiteral("\"Справка\": F1, "),
        // The caption is written with a Latin O, as the window has always shown it.
        QStringLiteral("\"O программе\": F12. "),
        QString(),
        // The keys of the board and of the window.
        QStringLiteral("Ещё несколько быстрых клавиш: "),
        QString(),
        QStringLiteral("выбор ответа, по порядку карточек слева направо: от 1 до 5, "),
        QStringLiteral("\"Показать варианты ответа\": Enter, "),
        QStringLiteral("чтение вопроса вслух: F5, "),
        QStringLiteral("окно на весь экран и обратно: F11 (вернуться можно и клавишей Esc). "),
        QString(),
    };
}

// CustomizeWindowHint limits the frame to the hints listed here, so the dialog has minimise and
// close buttons but no maximise button.
PupilHelpDialog::PupilHelpDialog(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("PupilHelpDialog"));
    setWindowTitle(QStringLiteral("Справка"));
    setFixedSize(ClientSize);
    centreOnOwner(this);
    setBackground(this, FaceColor);
    setFont(pixelFont(QStringLiteral("Verdana"), 11));

    helpText = makeControl<QTextEdit>(this, "helpText", QRect(8, 8, 721, 473));
    helpText->setReadOnly(true);
    helpText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    helpText->setFont(pixelFont(QStringLiteral("Tahoma"), 15));
    setBoxColor(helpText, BoxColor);
    // The text colour is forced to black in the box's own palette, whatever the style's palette
    // gives.
    QPalette palette = helpText->palette();
    palette.setColor(QPalette::Text, Qt::black);
    helpText->setPalette(palette);
    // The text is set here without colour. Colouring waits for showEvent, which runs colorHelpText
    // on every show.
    helpText->setPlainText(helpLines().join(u'\n'));

    closeButton = makeControl<QPushButton>(this, "closeButton", QRect(632, 495, 98, 25));
    closeButton->setText(QStringLiteral("Закрыть"));
    closeButton->setFont(pixelFont(QStringLiteral("Verdana"), 11));
    // The close button accepts the dialog, while Escape rejects it through keyPressed.
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
}

void PupilHelpDialog::colorQuoted(QTextEdit *edit, const QColor &color, QChar quote)
{
    // A block's length counts its trailing separator, hence the -1. The title "Программа
    // \"Вельмо\"" has 18 characters, so its block length is 19 and positions 0 to 17 are coloured,
    // quotes included.
    colorRange(edit, 0, edit->document()->firstBlock().length() - 1, color);
    // A selection start of 0 means no fragment is open.
    int selStart = 0;
    const QString text = edit->toPlainText();
    // Quotes are paired across the whole text, not line by line. For example, in `a "bc" d` the
    // quote at 2 opens a fragment at 3, and the quote at 5 colours positions 3 to 4, that is "bc".
    for (int p = 0; p < text.size(); ++p) {
        if (text[p] != quote)
            continue;
        if (selStart == 0) {
            // selStart is always at least 1 here, so an open fragment can never be mistaken for
            // the "none open" value of 0.
            selStart = p + 1;
        } else {
            // The length p - selStart stops before the closing quote. Outside the first line,
            // therefore, the quote characters keep the default colour.
            colorRange(edit, selStart, p - selStart, color);
            selStart = 0;
        }
    }
}

void PupilHelpDialog::colorHelpText()
{
    // The whole help text is coloured with the file's blue and the straight double quote.
    colorQuoted(helpText, QuotedColor, QuoteChar);
}

// Only Escape has an effect here. Any other key passed in is ignored.
void PupilHelpDialog::keyPressed(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        reject();
}

void PupilHelpDialog::showEvent(QShowEvent *event)
{
    // The base handler runs first, then the colouring. Colouring again on a later show merges the
    // same colour, so nothing accumulates.
    QDialog::showEvent(event);
    colorHelpText();
}

void PupilHelpDialog::keyPressEvent(QKeyEvent *event)
{
    // Escape is handled by keyPressed. Every other key goes to QDialog's own handling.
    if (event->key() == Qt::Key_Escape)
        keyPressed(event);
    else
        QDialog::keyPressEvent(event);
}
