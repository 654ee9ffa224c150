/*
 * Shows screen readers what a scene widget draws. The widget's interface lists one item interface
 * per SceneItem, followed by its real child widgets. AccessibleScene holds the items, the
 * announcement, the keyboard item and the item interfaces. It makes those interfaces on demand,
 * registers them with Qt, and deletes them when the items change or it is destroyed. While a
 * client is active, setSceneItems sends the destroyed, created, reorder, description and focus
 * events in that order.
 */
#include "ui/SceneAccessible.h"
#include <QAccessibleWidget>
#include <QLabel>
#include <QWidget>
#include <QWindow>

namespace {

// The widgets a widget's interface lists as its children, as Qt's own interfaces
// list them: every child widget that is no window of its own.
QList<QWidget *> childWidgets(const QWidget *widget)
{
    QList<QWidget *> widgets;
    for (QObject *child : widget->children()) {
        auto *childWidget = qobject_cast<QWidget *>(child);
        if (childWidget && !childWidget->isWindow())
            widgets.append(childWidget);
    }
    return widgets;
}

// One item of a scene. It reads the item from the scene at every call, so it stays
// right for as long as it lives: it is dropped whenever the items change.
class SceneItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    SceneItemAccessible(AccessibleScene *scene, int index) : m_scene(scene), m_index(index) {}

    // Checks against the current list, so an interface a client kept after the items shrank
    // reports itself invalid.
    bool isValid() const override { return m_index < m_scene->sceneItems().size(); }
    // No QObject backs an item, so Qt knows it only through these methods and the events the scene
    // sends.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_scene->sceneWidget()->window()->windowHandle(); }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_scene->sceneWidget()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }

    QString text(QAccessible::Text kind) const override { return kind == QAccessible::Name ? item().name : QString(); }
    void setText(QAccessible::Text, const QString &) override {}
    QAccessible::Role role() const override { return item().role; }
    QRect rect() const override
    {
        // Accessibility rectangles are global: a shown rectangle at (10, 20) in a widget whose
        // origin lies at (300, 200) on screen becomes one at (310, 220).
        QWidget *widget = m_scene->sceneWidget();
        const QRect shown = m_scene->sceneToWidget(item().rect);
        return QRect(widget->mapToGlobal(shown.topLeft()), shown.size());
    }
    QAccessible::State state() const override
    {
        // An item is read-only, and so not focusable, without a press target or without a press
        // handler; it is focused only while the widget also has keyboard focus.
        QAccessible::State state;
        const QWidget *widget = m_scene->sceneWidget();
        state.invisible = !widget->isVisible();
        state.readOnly = item().target == SceneItem::NoPress || !m_scene->pressable();
        state.focusable = !state.readOnly;
        state.focused = m_scene->focusItem() == m_index && widget->hasFocus();
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // Only pressable items offer the action interface, so a reader lists no press for the
        // rest.
        if (type == QAccessible::ActionInterface && canPress())
            return static_cast<QAccessibleActionInterface *>(this);
        return nullptr;
    }

    QStringList actionNames() const override { return canPress() ? QStringList{pressAction()} : QStringList(); }
    void doAction(const QString &name) override
    {
        if (name == pressAction() && canPress())
            m_scene->pressItem(m_index);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    const SceneItem &item() const
    {
        // A static default item is returned for an out-of-range index, so text, role and state
        // never read past the list.
        static const SceneItem none;
        return isValid() ? m_scene->sceneItems()[m_index] : none;
    }
    bool canPress() const { return item().target != SceneItem::NoPress && m_scene->pressable(); }

    AccessibleScene *m_scene;
    int m_index;
};

// The scene widget: its items first, then its child widgets; the announcement of the
// last change as its description.
class SceneWidgetAccessible : public QAccessibleWidget
{
public:
    SceneWidgetAccessible(QWidget *widget, AccessibleScene *scene) : QAccessibleWidget(widget, QAccessible::Client), m_scene(scene) {}

    int childCount() const override { return int(m_scene->sceneItems().size() + childWidgets(widget()).size()); }
    QAccessibleInterface *child(int index) const override
    {
        const int items = int(m_scene->sceneItems().size());
        if (index < 0)
            return nullptr;
        // With 3 items, indexes 0 to 2 are items, index 3 is the first child widget, and an index
        // past the widgets gives null.
        if (index < items)
            return m_scene->itemInterface(index);
        const QList<QWidget *> widgets = childWidgets(widget());
        return index - items < widgets.size() ? QAccessible::queryAccessibleInterface(widgets[index - items]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (int i = 0; i < childCount(); ++i)
            if (this->child(i) == child)
                return i;
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        for (int i = childCount() - 1; i >= 0; --i) { // the widgets lie over the scene
            // Invisible children are skipped; x and y are screen coordinates, as rect() returns
            // them.
            QAccessibleInterface *candidate = child(i);
            if (candidate && !candidate->state().invisible && candidate->rect().contains(x, y))
                return candidate;
        }
        return nullptr;
    }
    QAccessibleInterface *focusChild() const override
    {
        const int focused = m_scene->focusItem();
        // The focus item counts only while the widget has keyboard focus and the index is inside
        // the list; otherwise the widget's default search applies.
        if (widget()->hasFocus() && focused >= 0 && focused < m_scene->sceneItems().size())
            return m_scene->itemInterface(focused);
        return QAccessibleWidget::focusChild();
    }
    QString text(QAccessible::Text kind) const override
    {
        // A description set on the widget wins; only without one does the last announcement serve
        // as the description.
        if (kind == QAccessible::Description && widget()->accessibleDescription().isEmpty())
            return m_scene->announcement();
        return QAccessibleWidget::text(kind);
    }

private:
    AccessibleScene *m_scene;
};

QAccessibleInterface *sceneFactory(const QString &, QObject *object)
{
    // Returning null for anything that is not an AccessibleScene widget leaves the object to other
    // factories and Qt's defaults.
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    auto *scene = dynamic_cast<AccessibleScene *>(widget);
    return scene ? new SceneWidgetAccessible(widget, scene) : nullptr;
}

void sendEvent(QAccessibleInterface *interface, QAccessible::Event type)
{
    QAccessibleEvent event(interface, type);
    QAccessible::updateAccessibility(&event);
}

} // namespace

AccessibleScene::~AccessibleScene()
{
    // Deletes the registered item interfaces so none outlives the scene it points to.
    dropInterfaces();
}

void AccessibleScene::setSceneItems(const QList<SceneItem> &items, const QString &announcement)
{
    // An empty announcement or a repeat of the last is not new, so unchanged items with it send
    // nothing.
    const bool newAnnouncement = !announcement.isEmpty() && announcement != m_announcement;
    if (items == m_items && !newAnnouncement)
        return;
    QWidget *widget = sceneWidget();
    const bool reading = QAccessible::isActive(); // no events are sent otherwise
    if (items != m_items) {
        // ObjectDestroyed must go out before dropInterfaces deletes the interfaces it names.
        if (reading)
            for (QAccessibleInterface *gone : std::as_const(m_interfaces))
                if (gone)
                    sendEvent(gone, QAccessible::ObjectDestroyed);
        dropInterfaces();
        m_items = items;
        m_interfaces = QList<QAccessibleInterface *>(m_items.size(), nullptr);
        // A focus index past the new list is cleared: focus 4 with 3 new items becomes -1.
        if (m_focusItem >= m_items.size())
            m_focusItem = -1;
        if (reading) {
            // ObjectCreated makes every item's interface now; ObjectReorder then tells the client
            // the children changed.
            for (int i = 0; i < m_items.size(); ++i)
                sendEvent(itemInterface(i), QAccessible::ObjectCreated);
            QAccessibleEvent reorder(widget, QAccessible::ObjectReorder);
            QAccessible::updateAccessibility(&reorder);
        }
    }
    if (newAnnouncement) {
        m_announcement = announcement;
        QAccessibleEvent changed(widget, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&changed);
    }
    // Runs after either kind of change, so the reader is pointed at the focus item again.
    sendFocusItem();
}

void AccessibleScene::setFocusItem(int index)
{
    // Out-of-range indexes become -1, so 5 with 3 items clears the focus; an unchanged value sends
    // nothing.
    const int item = index >= 0 && index < m_items.size() ? index : -1;
    if (item == m_focusItem)
        return;
    m_focusItem = item;
    sendFocusItem();
}

void AccessibleScene::sendFocusItem()
{
    if (!QAccessible::isActive() || m_focusItem < 0 || !sceneWidget()->hasFocus())
        return;
    sendEvent(itemInterface(m_focusItem), QAccessible::Focus);
}

void AccessibleScene::pressItem(int index)
{
    // The handler gets the item's target, not its index, and is skipped for NoPress items.
    if (m_press && index >= 0 && index < m_items.size() && m_items[index].target != SceneItem::NoPress)
        m_press(m_items[index].target);
}

QAccessibleInterface *AccessibleScene::itemInterface(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    if (m_interfaces.size() != m_items.size())
        m_interfaces = QList<QAccessibleInterface *>(m_items.size(), nullptr);
    if (!m_interfaces[index]) {
        auto *item = new SceneItemAccessible(this, index);
        // Registering gives the interface the unique id by which dropInterfaces later deletes it.
        QAccessible::registerAccessibleInterface(item);
        m_interfaces[index] = item;
    }
    return m_interfaces[index];
}

void AccessibleScene::dropInterfaces()
{
    for (QAccessibleInterface *item : std::as_const(m_interfaces))
        if (item)
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(item));
    m_interfaces.clear();
}

void labelForScreenReaders(QWidget *control, const QString &label)
{
    // The hidden label sits in the control's parent and is named after it, so a control named
    // levelBox gets levelBoxLabel.
    auto *name = new QLabel(label, control->parentWidget());
    name->setObjectName(control->objectName() + QStringLiteral("Label"));
    name->hide();
    name->setBuddy(control);
    control->setAccessibleName(label);
}

void installFactoryOnce(QAccessible::InterfaceFactory factory)
{
    // The static list spans calls, so repeated requests never add a factory to Qt's list twice.
    static QList<QAccessible::InterfaceFactory> installed;
    if (installed.contains(factory))
        return;
    installed.append(factory);
    QAccessible::installFactory(factory);
}

void installSceneAccessibility(QWidget *sceneWidget)
{
    claimAccessibleInterface<SceneWidgetAccessible>(sceneWidget, sceneFactory);
}
