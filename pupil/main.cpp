// Velmo: a quiz game for primary-school pupils.
#include "pupil/PupilApp.h"

int main(int argc, char **argv)
{
    TPupilApplication app(argc, argv);
    return RunPupil(app);
}
