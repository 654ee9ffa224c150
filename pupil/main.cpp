// Velmo: a quiz game for primary-school pupils.
#include "pupil/PupilApp.h"
#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return RunPupil(app);
}
