#pragma once
#include <QApplication>
#include <functional>

class TMainForm;

// The pupil program's application object. Its event delivery is the program's
// application-wide error report: a failure no window handler caught is shown in
// a warning box, and the program goes on.
class TPupilApplication : public QApplication
{
public:
    using QApplication::QApplication;
    bool notify(QObject *Receiver, QEvent *Event) override;
};

// Runs the pupil program in App: the units start (data folder, artwork, settings
// folder), the title is set, the main window is created and, unless its start was
// refused, shown and run until it closes; then the units end. OnShown, when
// given, runs right after the main window is shown (the start-up benchmark uses it).
int RunPupil(TPupilApplication &App, const std::function<void(TMainForm &)> &OnShown = {});
