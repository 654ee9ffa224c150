/*
 * Builds the fixed-size preview dialog: a frame holding a SceneView whose picture starts as a
 * white SceneWidth by SceneHeight image, and a Закрыть button that accepts the dialog. The
 * constructor places the widgets, then calls initialise(). A caller only has to draw into
 * sceneView->m_picture and show the window.
 */
#include "editor/PreviewWindow.h"
#include "editor/FormUtils.h"
#include "scene/QuestionScene.h"

#include <QFrame>
#include <QPushButton>

namespace {
// The client area holds the 490-pixel scene panel and, below it, the row with the close button.
constexpr int ClientWidth = 778;
constexpr int ClientHeight = 530;
} // namespace

PreviewWindow::PreviewWindow(QWidget *parent) : QDialog(parent, fixedDialogFlags(true))
{
    setObjectName(QStringLiteral("PreviewWindow"));
    setWindowTitle(QStringLiteral("Предварительный просмотр"));
    setFont(pixelFont(QStringLiteral("Verdana"), FormFontPixels));
    setFixedSize(ClientWidth, ClientHeight);

    scenePanel = place(new QFrame(this), "scenePanel", 0, 0, 778, 490);
    sceneView = place(new SceneView(scenePanel), "sceneView", 1, 1, SceneWidth, SceneHeight);
    // Starts white, so the window shows a blank scene if the caller draws nothing.
    sceneView->m_picture = QImage(SceneWidth, SceneHeight, QImage::Format_RGB888);
    sceneView->m_picture.fill(Qt::white);
    closeButton = place(new QPushButton(QStringLiteral("Закрыть"), this), "closeButton", 665, 496, 98, 25);
    closeButton->setDefault(true); // Enter; Esc closes every dialog
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    initialise();
}

void PreviewWindow::initialise()
{
    // Qt widgets are always double-buffered; the panel only frames the scene.
    scenePanel->setFrameShape(QFrame::NoFrame);
}
