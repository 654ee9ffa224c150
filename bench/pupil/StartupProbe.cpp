// The pupil program's own start-up, ending once the logo is painted in the play area.
#include "FirstPaint.h"
#include "pupil/MainFrm.h"
#include "pupil/PlayArea.h"
#include "pupil/PupilApp.h"
#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return RunPupil(app, [](TMainForm &Form) { new TFirstPaint(Form.ImgMain); });
}
