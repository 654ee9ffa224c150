#include "editor/FormUtils.h"
#include "platform/Messages.h"
#include "scene/QuestionScene.h"
#include "store/QuestionRules.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOption>
#include <QKeySequence>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTextBlock>

#include <string_view>

namespace {

// Length of a memo's text as stored, each line break being CR LF.
qsizetype storedLength(const QString &text)
{
    return text.size() + text.count(QLatin1Char('\n'));
}

// A push button whose shortcut clicks it at once, one click a press. A plain
// button's shortcut shows it pressed for a moment and clicks at the end of it,
// dropping every press that comes meanwhile: Ctrl+Down pressed quickly 29 times
// moved a question only a few places.
class ShortcutButton : public QPushButton
{
public:
    using QPushButton::QPushButton;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::Shortcut) {
            const auto *pressed = static_cast<QShortcutEvent *>(event);
            if (!pressed->isAmbiguous() && !shortcut().isEmpty() && pressed->key() == shortcut()) {
                click(); // does nothing while the button is disabled
                return true;
            }
        }
        return QPushButton::event(event);
    }
};

// The letters of the Russian layout on the keys of the Latin letters A to Z.
const char16_t RussianOnLatinKeys[] = u"ФИСВУАПРШОЛДЬТЩЗЙКЫЕГМЦЧНЯ";

// Where Russian is the only layout, Ctrl and the key of Z gives Ctrl+Я, which no
// shortcut knows (with a Latin layout beside it, Qt itself finds Ctrl+Z). Such a
// press reaches the focus widget only when no shortcut took it, and then acts as
// the Latin one: a widget that claims the Latin keys gets them (Ctrl+Z in a field
// undoes the typing), else the window's button or action with them is pressed.
class LatinLayoutKeys : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const auto *pressed = static_cast<QKeyEvent *>(event);
        const QKeySequence latin = latinLayoutTwin(pressed->keyCombination());
        if (latin.isEmpty())
            return false;
        auto *target = static_cast<QWidget *>(watched);
        const QKeyCombination keys = latin[0];
        QKeyEvent claim(QEvent::ShortcutOverride, keys.key(), keys.keyboardModifiers(), pressed->text());
        claim.ignore();
        QCoreApplication::sendEvent(target, &claim);
        if (claim.isAccepted()) {
            QKeyEvent latinPress(QEvent::KeyPress, keys.key(), keys.keyboardModifiers(), pressed->text(),
                                 pressed->isAutoRepeat());
            QCoreApplication::sendEvent(target, &latinPress);
            return true;
        }
        return pressShortcut(target->window(), latin);
    }

private:
    static bool pressShortcut(QWidget *window, const QKeySequence &keys)
    {
        for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
            if (button->shortcut() == keys && button->window() == window && button->isVisible() && button->isEnabled()) {
                button->click();
                return true;
            }
        }
        for (QAction *action : window->actions()) {
            if (action->shortcuts().contains(keys) && action->isEnabled()) {
                action->trigger();
                return true;
            }
        }
        return false;
    }
};

// Once for the whole program, by the first button that has a shortcut.
void watchLatinLayoutKeys()
{
    static QPointer<LatinLayoutKeys> watcher;
    if (watcher || !qApp)
        return;
    watcher = new LatinLayoutKeys(qApp);
    qApp->installEventFilter(watcher);
}

} // namespace

QKeySequence latinLayoutTwin(QKeyCombination pressed)
{
    const Qt::KeyboardModifiers modifiers = pressed.keyboardModifiers() & ~Qt::KeypadModifier;
    if (!(modifiers & Qt::ControlModifier))
        return QKeySequence();
    const int key = int(pressed.key());
    const std::u16string_view letters(RussianOnLatinKeys);
    const size_t at = key > 0 && key <= 0xFFFF ? letters.find(char16_t(key)) : std::u16string_view::npos;
    if (at == std::u16string_view::npos)
        return QKeySequence();
    return QKeySequence(QKeyCombination(modifiers, Qt::Key(Qt::Key_A + int(at))));
}

QPushButton *makeToolButton(QWidget *parent, const char *name, const QString &caption, const QString &hint,
                            const QKeySequence &shortcut)
{
    QPushButton *button = new ShortcutButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    // Fusion's button hint leaves a longer caption too little room for its frame.
    button->setMinimumWidth(button->fontMetrics().horizontalAdvance(caption) + 24);
    QString tip = hint;
    if (!shortcut.isEmpty()) {
        button->setShortcut(shortcut);
        watchLatinLayoutKeys();
        tip += QStringLiteral(" (%1)").arg(shortcut.toString(QKeySequence::NativeText));
    }
    button->setToolTip(tip);
    return button;
}

QString invalidCharsMessage()
{
    return QStringLiteral("Строка содержит недопустимые символы.");
}

bool makeStorable(QLineEdit *edit, const QString &extraForbidden)
{
    const QString text = edit->text();
    const StorableText storable = storableText(text, edit->cursorPosition(), LineBreaks::ToSpaces, extraForbidden);
    if (storable.text == text)
        return false;
    if (storable.removed)
        showWarning(invalidCharsMessage());
    edit->setText(storable.text);
    edit->setCursorPosition(storable.cursor);
    return true;
}

void PictureView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_picture);
}

SceneView::SceneView(QWidget *parent) : PictureView(parent)
{
    installSceneAccessibility(this);
    setAccessibleName(QStringLiteral("Вопрос, как его видит ученик"));
}

void SceneView::describeQuestion(SceneCanvas &canvas, const Question &question)
{
    setSceneItems(questionItems(canvas, question, question.answers, true), question.text);
}

QRect SceneView::sceneToWidget(const QRect &sceneRect)
{
    const qreal sx = qreal(width()) / SceneWidth;
    const qreal sy = qreal(height()) / SceneHeight;
    return QRectF(sceneRect.x() * sx, sceneRect.y() * sy, sceneRect.width() * sx, sceneRect.height() * sy).toAlignedRect();
}

namespace {

// A link read as the button it is, with the press action.
class LinkAccessible : public QAccessibleWidget
{
public:
    explicit LinkAccessible(LinkLabel *link) : QAccessibleWidget(link, QAccessible::Button) {}
    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<const QLabel *>(widget())->text();
        return QAccessibleWidget::text(kind);
    }
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString &name) override
    {
        if (name == pressAction() && widget()->isEnabled())
            Q_EMIT static_cast<LinkLabel *>(widget())->clicked();
        else
            QAccessibleWidget::doAction(name);
    }
};

QAccessibleInterface *linkFactory(const QString &, QObject *object)
{
    auto *link = qobject_cast<LinkLabel *>(object);
    return link ? new LinkAccessible(link) : nullptr;
}

} // namespace

LinkLabel::LinkLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    claimAccessibleInterface<LinkAccessible>(this, linkFactory);
}

void LinkLabel::keyPressEvent(QKeyEvent *event)
{
    const bool press = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
    if (press && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && isEnabled()) {
        Q_EMIT clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}

void LinkLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    // The style's focus frame round the link, only while the keys are on it.
    QPainter painter(this);
    QStyleOptionFocusRect frame;
    frame.initFrom(this);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, this);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && isEnabled())
        Q_EMIT clicked();
    QLabel::mouseReleaseEvent(event);
}

MultiLineEdit::MultiLineEdit(QWidget *parent) : QPlainTextEdit(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(this, &QPlainTextEdit::textChanged, this, &MultiLineEdit::keepStorable);
}

QString MultiLineEdit::storedText() const
{
    QString text = toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

void MultiLineEdit::setStoredText(const QString &text)
{
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    setPlainText(plain);
}

void MultiLineEdit::keepStorable()
{
    if (m_changing || isReadOnly())
        return;
    m_changing = true;
    QString text = toPlainText();
    QTextCursor cursor = textCursor();
    int position = cursor.position();
    bool changed = false;
    const StorableText storable = storableText(text, position, LineBreaks::Keep);
    if (storable.text != text) {
        if (storable.removed)
            showWarning(invalidCharsMessage());
        text = storable.text;
        position = storable.cursor;
        changed = true;
    }
    if (m_maxLength > 0 && storedLength(text) > m_maxLength) {
        // Drop the end of what was just typed or pasted: the characters before the cursor.
        qsizetype excess = storedLength(text) - m_maxLength;
        int start = position;
        while (excess > 0 && start > 0) {
            --start;
            excess -= text[start] == QLatin1Char('\n') ? 2 : 1;
        }
        text.remove(start, position - start);
        position = start;
        if (excess > 0) // more than the insertion: the text was set from outside
            while (storedLength(text) > m_maxLength)
                text.chop(1);
        changed = true;
    }
    if (changed) {
        setPlainText(text);
        cursor = textCursor();
        cursor.setPosition(std::min<int>(position, int(text.size())));
        setTextCursor(cursor);
    }
    m_changing = false;
}

QLabel *placeLabel(QLabel *label, const char *name, int left, int top)
{
    label->setObjectName(QLatin1String(name));
    label->move(left, top);
    label->adjustSize();
    return label;
}

Qt::WindowFlags fixedDialogFlags(bool minimizeBox)
{
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                            | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
    if (minimizeBox)
        flags |= Qt::WindowMinimizeButtonHint;
    return flags;
}
