#pragma once
#include <QDialog>

class QFrame;
class QPushButton;
class SceneView;

// The preview window: one question at the full size of the pupil program's scene.
// The caller draws the scene into sceneView->Picture (776x488) before showing it.
class PreviewWindow : public QDialog
{
    Q_OBJECT
public:
    explicit PreviewWindow(QWidget *parent = nullptr);

    QFrame *scenePanel;
    SceneView *sceneView;
    QPushButton *closeButton;

    void initialise();
};
