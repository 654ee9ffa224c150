/*
 * Layout checks and input helpers for the editor's window tests. clippedCaptions walks every named
 * descendant widget, not its top-level children. It estimates from font metrics plus fixed padding
 * how wide each label, button or group title needs to be, and reports each one that is too narrow
 * or lies outside its parent. saveScreenshot writes an image of the window only when an
 * environment variable names a folder. typeText sends text as key events, one character at a time.
 */
#include "WindowChecks.h"
#include <QAbstractButton>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QTest>
#include <QWidget>

namespace {

// Room a button's frame and a group box's title frame take from the text.
constexpr int ButtonPadding = 8;
constexpr int IconGap = 4;
constexpr int GroupTitlePadding = 16;

// One problem line, for example okButton "OK": needs 40 px, has 30.
QString describe(const QWidget *w, const QString &text, int need, int room)
{
    return QStringLiteral("%1 \"%2\": needs %3 px, has %4").arg(w->objectName(), text).arg(need).arg(room);
}

} // namespace

QStringList clippedCaptions(QWidget *window)
{
    QStringList problems;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        // Child windows such as dialogs are not part of this window's layout and are skipped.
        if (w->isWindow())
            continue;
        // Only the window's own controls: they carry names; Qt's inner parts do not.
        if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        // geometry is in the parent's coordinates, so it is compared against the parent's own
        // rect, which starts at 0,0.
        if (QWidget *parent = w->parentWidget(); parent && !parent->rect().contains(w->geometry()))
            problems << QStringLiteral("%1 sticks out of %2").arg(w->objectName(), parent->objectName());
        if (auto *label = qobject_cast<QLabel *>(w); label && !label->text().isEmpty()) {
            const int need = label->fontMetrics().horizontalAdvance(label->text());
            if (need > label->width() || label->fontMetrics().height() > label->height())
                problems << describe(label, label->text(), need, label->width());
        } else if (auto *button = qobject_cast<QAbstractButton *>(w); button && !button->text().isEmpty()) {
            QString text = button->text();
            // An '&' marks a mnemonic and is not drawn, so it is removed before measuring.
            text.remove(QLatin1Char('&'));
            // A text 60 px wide gets 16 px for the frame; a 16 px icon adds 20 more, so the button
            // needs 96 px.
            int need = button->fontMetrics().horizontalAdvance(text) + 2 * ButtonPadding;
            if (!button->icon().isNull())
                need += button->iconSize().width() + IconGap;
            if (need > button->width())
                problems << describe(button, text, need, button->width());
        } else if (auto *group = qobject_cast<QGroupBox *>(w); group && !group->title().isEmpty()) {
            const int need = group->fontMetrics().horizontalAdvance(group->title()) + GroupTitlePadding;
            if (need > group->width())
                problems << describe(group, group->title(), need, group->width());
        }
    }
    return problems;
}

void saveScreenshot(QWidget *window, const QString &name)
{
    const QString folder = qEnvironmentVariable("VELMO_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    window->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

void typeText(QWidget *widget, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A character outside the basic plane comes as one key with both halves.
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString key = text.mid(i, length);
        // Skips the low surrogate just sent; a high surrogate at the very end of the text goes out
        // alone.
        i += length - 1;
        // Key_unknown carrying a text makes the widget insert that text itself, since no key code
        // stands for arbitrary characters.
        QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, key, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, key, Qt::NoModifier);
    }
}
