#pragma once
#include <QStringList>

// vqetool render FILE N OUT.png [--hover K] [--hidden] [--result K right|wrong]
// Draws question N (from 0) of a list file on a 776x488 canvas as the editor's
// preview does and saves it as a PNG. Args are the words after "render".
// Gives 0 on success, 1 when the list or the picture cannot be read or written,
// 2 for a wrong command line.
int RunRender(const QStringList &args);
