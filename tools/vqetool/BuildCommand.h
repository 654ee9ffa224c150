#pragma once
#include <QStringList>

// vqetool build SOURCE... --out FOLDER
//
// Turns readable list sources (UTF-8 text, one list per file, described in the
// README) into the seed folder of the programs: numbered list files 0.vqe, 1.vqe,
// ... in the order of the sources and the registry file naming them. A question
// that the editor would refuse is reported as "FILE:LINE: message" and nothing is
// written. Gives the exit code: 0 done, 1 a source was refused or the folder
// could not be written, 2 wrong arguments.
int BuildCommand(const QStringList &Args);
