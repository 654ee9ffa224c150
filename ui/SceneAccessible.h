#pragma once
#include "scene/SceneItems.h"
#include <QAccessible>
#include <QAccessibleInterface>
#include <QList>
#include <QRect>
#include <QString>
#include <functional>

#include <QWidget>
class QAccessibleInterface;

// A widget that draws a scene gives screen readers what the scene shows: it
// derives from this besides QWidget, keeps the items of what it shows now with
// setSceneItems, and its accessible interface (installSceneAccessibility) exposes
// them as its children, before its real child widgets. Every change sends the
// accessibility events of the items gone and come, and the announcement of the
// change as the widget's description, so that a screen reader speaks it.
class AccessibleScene
{
public:
    AccessibleScene() = default;
    AccessibleScene(const AccessibleScene &) = delete;
    AccessibleScene &operator=(const AccessibleScene &) = delete;
    virtual ~AccessibleScene();

    // The widget that shows the scene, and the widget rectangle a scene rectangle is
    // shown on.
    virtual QWidget *sceneWidget() = 0;
    virtual QRect sceneToWidget(const QRect &sceneRect) = 0;

    const QList<SceneItem> &sceneItems() const { return m_items; }
    // Replaces the items; announcement is what a screen reader says of the change
    // (the new question, the feedback word, the result); empty keeps the last one.
    void setSceneItems(const QList<SceneItem> &items, const QString &announcement = QString());
    QString announcement() const { return m_announcement; }

    // The item the keyboard is on (-1: none): it is the focused child while the widget
    // has the focus.
    void setFocusItem(int index);
    int focusItem() const { return m_focusItem; }
    // Tells screen readers which item has the focus, when the widget has it.
    void sendFocusItem();

    // What a press through a screen reader does; without it the items cannot be
    // pressed (a preview).
    void setPressHandler(std::function<void(int target)> press) { m_press = std::move(press); }
    bool pressable() const { return bool(m_press); }
    void pressItem(int index);

    // The interface of item index, made when first asked for and kept until the
    // items change.
    QAccessibleInterface *itemInterface(int index);

private:
    void dropInterfaces();

    QList<SceneItem> m_items;
    QList<QAccessibleInterface *> m_interfaces; // by item, null until asked for
    QString m_announcement;
    int m_focusItem = -1;
    std::function<void(int)> m_press;
};

// Installs factory once, however often it is asked for.
void installFactoryOnce(QAccessible::InterfaceFactory factory);

// Gives widget an interface of class Interface made by factory: called at the end of
// its constructor, it drops an interface that a screen reader's query made while the
// widget was being built, before it was of its own class.
template <class Interface>
void claimAccessibleInterface(QWidget *widget, QAccessible::InterfaceFactory factory)
{
    installFactoryOnce(factory);
    QAccessibleInterface *made = QAccessible::queryAccessibleInterface(widget);
    if (made && !dynamic_cast<Interface *>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

// Gives a control that shows no caption of its own (a drop-down list, whose name is
// its current item) the label a screen reader says before it: a hidden label whose
// buddy it is, which nothing draws.
void labelForScreenReaders(QWidget *control, const QString &label);

// Makes sceneWidget, an AccessibleScene, read by its own interface; called at the
// end of its constructor (claimAccessibleInterface).
void installSceneAccessibility(QWidget *sceneWidget);
