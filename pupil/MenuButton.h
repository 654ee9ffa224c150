#pragma once
#include <QToolButton>
#include "ui/GroupBox.h"
#include "ui/ListPopup.h"

// Controls of the pupil program's windows that draw and behave as their Windows
// counterparts do where Qt's own differ.

// A flat speed button of the menu strip. Its caption has a colour of its own only
// while it is enabled; disabled, it is greyed as the style greys any disabled button,
// and it shows no hint.
class MenuButton : public QToolButton
{
public:
    explicit MenuButton(QWidget *parent);

    void setCaptionColor(const QColor &color);

protected:
    bool event(QEvent *event) override;
};
