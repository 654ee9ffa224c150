#pragma once
#include <QString>
#include <QStringList>

class QWidget;

// Every caption of a window's labels, buttons and group boxes must show whole under
// this machine's fonts: gives one line per control whose text is wider than its
// room or that sticks out of its parent.
QStringList clippedCaptions(QWidget *window);

// Saves the window's picture as <name>.png into $VELMO_SCREENSHOTS when that is set.
void saveScreenshot(QWidget *window, const QString &name);

// Types text into a widget key by key, any characters (QTest::keyClicks knows ASCII only).
void typeText(QWidget *widget, const QString &text);
