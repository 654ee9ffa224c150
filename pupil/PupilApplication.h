#pragma once
#include "ui/Application.h"
#include <functional>

class PupilWindow;

// The pupil program's application object: the shared one of both programs.
using PupilApplication = VelmoApplication;

// Runs the pupil program in app: the units start (the list store on the data
// folder, the settings folder), the title is set, the main window is created and, unless its start was
// refused, shown and run until it closes; then the units end. OnShown, when
// given, runs right after the main window is shown (the start-up benchmark uses it).
int runPupil(PupilApplication &app, const std::function<void(PupilWindow &)> &onShown = {});
