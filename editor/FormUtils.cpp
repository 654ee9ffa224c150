#include "editor/FormUtils.h"
#include "platform/Cp1251.h"
#include "platform/Messages.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextBlock>

namespace {

// Characters of text that a list file cannot store.
bool IsInvalidChar(QChar c, const QString &extraForbidden)
{
    return extraForbidden.contains(c) || !HasCp1251Form(QString(c));
}

// text without its invalid characters; *cursor moves left by those removed before it.
QString WithoutInvalidChars(const QString &text, const QString &extraForbidden, int *cursor)
{
    QString result;
    result.reserve(text.size());
    int newCursor = *cursor;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair stands for one character outside Windows-1251: both halves go.
        if (IsInvalidChar(text[i], extraForbidden)) {
            if (i < *cursor)
                --newCursor;
            continue;
        }
        result += text[i];
    }
    *cursor = newCursor;
    return result;
}

bool HasInvalidChars(const QString &text, const QString &extraForbidden)
{
    for (QChar c : text)
        if (IsInvalidChar(c, extraForbidden))
            return true;
    return false;
}

// Length of a memo's text as stored, each line break being CR LF.
qsizetype StoredLength(const QString &text)
{
    return text.size() + text.count(QLatin1Char('\n'));
}

// Items of a fixed height, drawn as plain list items rather than as menu entries.
class TListItemDelegate : public QStyledItemDelegate
{
public:
    TListItemDelegate(int itemHeight, QObject *parent) : QStyledItemDelegate(parent), FItemHeight(itemHeight) {}

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), FItemHeight};
    }

private:
    int FItemHeight;
};

} // namespace

QFont PixelFont(const QString &family, int pixels)
{
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    return font;
}

void SetBackground(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void SetListPopup(QComboBox *box)
{
    box->setItemDelegate(new TListItemDelegate(box->fontMetrics().height(), box));
    QAbstractItemView *view = box->view();
    QPalette palette = view->palette();
    for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Window})
        palette.setColor(role, box->palette().color(QPalette::Base));
    palette.setColor(QPalette::Text, box->palette().color(QPalette::Text));
    view->setPalette(palette);
}

QString InvalidCharsMessage()
{
    return QStringLiteral("Строка содержит недопустимые символы.");
}

bool RemoveInvalidChars(QLineEdit *edit, const QString &extraForbidden)
{
    const QString text = edit->text();
    if (!HasInvalidChars(text, extraForbidden))
        return false;
    ShowWarning(InvalidCharsMessage());
    int cursor = edit->cursorPosition();
    const QString cleaned = WithoutInvalidChars(text, extraForbidden, &cursor);
    edit->setText(cleaned);
    edit->setCursorPosition(cursor);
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
    if (HasInvalidChars(text, QString())) {
        ShowWarning(InvalidCharsMessage());
        text = WithoutInvalidChars(text, QString(), &position);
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
