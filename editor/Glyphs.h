#pragma once
#include <QIcon>
#include <QString>

// The icon of a glyph button: the artwork picture name, and name + "Disabled" for
// the greyed state when the artwork has one.
QIcon glyphIcon(const QString &name);
