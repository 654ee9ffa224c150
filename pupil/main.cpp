// Velmo: a quiz game for primary-school pupils.
#include "pupil/PupilApplication.h"

int main(int argc, char **argv)
{
    PupilApplication app(argc, argv);
    return runPupil(app);
}
