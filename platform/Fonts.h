#pragma once
#include <QList>
#include <QString>

// The font families the programs name are Windows faces. Where they are not part of
// the system, each is drawn in one fixed stand-in of the same proportions, whatever
// else a machine happens to have installed, so text measures alike everywhere.
struct FontStandIn
{
    QString family;  // the family the programs name ("Verdana")
    QString standIn; // the family drawn in its place ("DejaVu Sans")
    QString package; // the Debian package that provides the stand-in
};

// Every family the programs name, with its stand-in.
const QList<FontStandIn> &fontStandIns();

// The family to draw for family: its stand-in where the system has one, else family.
QString installedFamily(const QString &family);
