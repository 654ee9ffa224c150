#pragma once
// The teacher's side of the class folder's Списки/: lists put there for the class,
// taken out, and their order. Each file is replaced whole (written beside and
// renamed over), so a pupil's program never reads half a file. These block while
// a server hangs; every failure throws VelmoError naming the file.
#include <QString>
#include <QStringList>

// The lists published, in the class's order.
QStringList classListNames(const QString &classFolder);
// Puts the list file at listPath into Списки/ as publishedName (a list file name,
// isListFileName), replacing a list published under that name; a new one goes to
// the end of the order. Списки/ is made when missing.
void publishList(const QString &classFolder, const QString &listPath, const QString &publishedName);
// Takes the list published as publishedName out of the class; nothing when it is not there.
void unpublishList(const QString &classFolder, const QString &publishedName);
// Moves a published list one place earlier (step -1) or later (step 1) in the
// order; false when it is already at that end or not published.
bool movePublishedList(const QString &classFolder, const QString &publishedName, int step);
