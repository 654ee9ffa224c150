// The pupil program's own start-up, ending once the logo is painted in the play area.
#include "FirstPaint.h"
#include "pupil/PupilWindow.h"
#include "pupil/PlayArea.h"
#include "pupil/PupilApplication.h"
#include <QApplication>

int main(int argc, char **argv)
{
    PupilApplication app(argc, argv);
    return runPupil(app, [](PupilWindow &form) { new FirstPaint(form.playArea); });
}
