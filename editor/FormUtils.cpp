#include "editor/FormUtils.h"
#include "platform/Cp1251.h"
#include "platform/Messages.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>

namespace {

bool IsLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

enum class TLineBreaks { Keep, ToSpaces };

// A text brought to what a list file can store, with the cursor that followed it.
struct TStorable
{
    QString Text;
    int Cursor = 0;
    bool Removed = false; // some character had no stand-in and was removed
};

// Look-alikes become their Windows-1251 stand-ins; with ToSpaces each line break
// (CR LF counting as one) becomes a space, since a one-line edit keeps pasted breaks
// invisibly; then what has no Windows-1251 form, or is in extraForbidden, is removed.
TStorable Storable(const QString &text, int cursor, TLineBreaks breaks, const QString &extraForbidden)
{
    const QString replaced = ReplaceCp1251LookAlikes(text); // one for one: the cursor stays valid
    TStorable result;
    result.Text.reserve(replaced.size());
    result.Cursor = -1;
    for (qsizetype i = 0; i < replaced.size(); ++i) {
        if (i >= cursor && result.Cursor < 0)
            result.Cursor = int(result.Text.size());
        const QChar c = replaced[i];
        if (breaks == TLineBreaks::ToSpaces && IsLineBreak(c)) {
            if (c == u'\r' && i + 1 < replaced.size() && replaced[i + 1] == u'\n')
                ++i;
            result.Text += u' ';
        } else if (extraForbidden.contains(c) || !HasCp1251Form(QString(c))) {
            // A surrogate pair stands for one character outside Windows-1251: both halves go.
            result.Removed = true;
        } else {
            result.Text += c;
        }
    }
    if (result.Cursor < 0)
        result.Cursor = int(result.Text.size());
    return result;
}

// Length of a memo's text as stored, each line break being CR LF.
qsizetype StoredLength(const QString &text)
{
    return text.size() + text.count(QLatin1Char('\n'));
}

} // namespace


void SetBackground(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QString InvalidCharsMessage()
{
    return QStringLiteral("Строка содержит недопустимые символы.");
}

bool MakeStorable(QLineEdit *edit, const QString &extraForbidden)
{
    const QString text = edit->text();
    const TStorable storable = Storable(text, edit->cursorPosition(), TLineBreaks::ToSpaces, extraForbidden);
    if (storable.Text == text)
        return false;
    if (storable.Removed)
        ShowWarning(InvalidCharsMessage());
    edit->setText(storable.Text);
    edit->setCursorPosition(storable.Cursor);
    return true;
}

void TImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, Picture);
}

TLinkLabel::TLinkLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setCursor(Qt::PointingHandCursor);
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && isEnabled())
        Q_EMIT Clicked();
    QLabel::mouseReleaseEvent(event);
}

TMemo::TMemo(QWidget *parent) : QPlainTextEdit(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(this, &QPlainTextEdit::textChanged, this, &TMemo::TextChanged);
}

QString TMemo::Text() const
{
    QString text = toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

void TMemo::SetText(const QString &text)
{
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    setPlainText(plain);
}

void TMemo::TextChanged()
{
    if (FChanging || isReadOnly())
        return;
    FChanging = true;
    QString text = toPlainText();
    QTextCursor cursor = textCursor();
    int position = cursor.position();
    bool changed = false;
    const TStorable storable = Storable(text, position, TLineBreaks::Keep, QString());
    if (storable.Text != text) {
        if (storable.Removed)
            ShowWarning(InvalidCharsMessage());
        text = storable.Text;
        position = storable.Cursor;
        changed = true;
    }
    if (MaxLength > 0 && StoredLength(text) > MaxLength) {
        // Drop the end of what was just typed or pasted: the characters before the cursor.
        qsizetype excess = StoredLength(text) - MaxLength;
        int start = position;
        while (excess > 0 && start > 0) {
            --start;
            excess -= text[start] == QLatin1Char('\n') ? 2 : 1;
        }
        text.remove(start, position - start);
        position = start;
        if (excess > 0) // more than the insertion: the text was set from outside
            while (StoredLength(text) > MaxLength)
                text.chop(1);
        changed = true;
    }
    if (changed) {
        setPlainText(text);
        cursor = textCursor();
        cursor.setPosition(std::min<int>(position, int(text.size())));
        setTextCursor(cursor);
    }
    FChanging = false;
}

QLabel *PlaceLabel(QLabel *label, const char *name, int left, int top)
{
    label->setObjectName(QLatin1String(name));
    label->move(left, top);
    label->adjustSize();
    return label;
}

Qt::WindowFlags FixedDialogFlags(bool minimizeBox)
{
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                            | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
    if (minimizeBox)
        flags |= Qt::WindowMinimizeButtonHint;
    return flags;
}
