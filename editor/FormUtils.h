#pragma once
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QString>
#include <QWidget>
#include "ui/Fonts.h"
#include "ui/SceneAccessible.h"
#include "ui/ListPopup.h"
#include "ui/WindowLayout.h"

class QKeySequence;
class QLineEdit;
class QPushButton;

// Small pieces shared by the editor's windows.

inline constexpr int FormFontPixels = 11; // "Verdana" 11 px, the font of every window

// A push button of a row of tools, named after its member, wide enough for its
// caption; the hint names the shortcut when there is one, and each press of the
// shortcut clicks the button at once, however quickly the presses come. A shortcut
// of Ctrl and a Latin letter works on the Russian layout alone too (latinLayoutTwin).
QPushButton *makeToolButton(QWidget *parent, const char *name, const QString &caption, const QString &hint,
                            const QKeySequence &shortcut);


// The Latin letter on the key of a Russian one, with Ctrl and the other modifiers:
// Ctrl+Я gives Ctrl+Z. Empty for other keys and for a letter without Ctrl.
QKeySequence latinLayoutTwin(QKeyCombination pressed);

// The message shown when a character cannot be stored in a list file.
QString invalidCharsMessage();

// Brings a one-line edit's text to what a list file stores (storableText of the
// question rules): each pasted line break or tab becomes a space, each look-alike its
// Windows-1251 stand-in, and every character without a stand-in or of extraForbidden
// is removed, with the warning first. The cursor stays where it was. Gives whether the text changed (the
// edit's change handler then ran once more).
bool makeStorable(QLineEdit *edit, const QString &extraForbidden = QString());

// An image control: shows Picture, drawn by the window that owns it.
class PictureView : public QWidget
{
public:
    explicit PictureView(QWidget *parent = nullptr) : QWidget(parent) {}
    QImage m_picture;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A scene shown as a picture, at its size or shrunk to the view: screen readers
// read the question and its answers from it, without pressing anything.
class SceneView : public PictureView, public AccessibleScene
{
public:
    explicit SceneView(QWidget *parent = nullptr);
    // Tells what the picture shows: question as drawn on canvas, its answers in their
    // stored order.
    void describeQuestion(SceneCanvas &canvas, const Question &question);

    QWidget *sceneWidget() override { return this; }
    QRect sceneToWidget(const QRect &sceneRect) override;
};

// A label used as a link: hand cursor, runs clicked on a left click. Tab reaches it,
// Enter or Space presses it then, and screen readers read it as a button.
class LinkLabel : public QLabel
{
    Q_OBJECT
public:
    explicit LinkLabel(const QString &text, QWidget *parent = nullptr);

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

// A multi-line edit holding at most MaxLength characters, a line break counting as
// two (CR LF, as the text is stored); what does not fit of a typed or pasted text
// is dropped. Look-alikes become their Windows-1251 stand-ins, tabs spaces;
// characters without a stand-in are removed with a warning.
class MultiLineEdit : public QPlainTextEdit
{
public:
    explicit MultiLineEdit(QWidget *parent = nullptr);
    int m_maxLength = 0; // 0: no limit
    // The text with CR LF line breaks.
    QString storedText() const;
    void setStoredText(const QString &text);

private:
    void keepStorable();
    bool m_changing = false;
};

// Puts a label with its natural size at a place in its parent.
QLabel *placeLabel(QLabel *label, const char *name, int left, int top);

// Window flags of a fixed window: with or without the minimise box.
Qt::WindowFlags fixedDialogFlags(bool minimizeBox);
