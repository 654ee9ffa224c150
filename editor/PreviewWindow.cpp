#include "editor/PreviewWindow.h"
#include "editor/FormUtils.h"
#include "scene/VlmUtils.h"

#include <QFrame>
#include <QPushButton>

namespace {
constexpr int ClientWidth = 778;
constexpr int ClientHeight = 530;
} // namespace

PreviewWindow::PreviewWindow(QWidget *parent) : QDialog(parent, FixedDialogFlags(true))
{
    setObjectName(QStringLiteral("PrevForm"));
    setWindowTitle(QStringLiteral("Предварительный просмотр"));
    setFont(PixelFont(QStringLiteral("Verdana"), FormFontPixels));
    setFixedSize(ClientWidth, ClientHeight);

    PnlImg = Place(new QFrame(this), "PnlImg", 0, 0, 778, 490);
    ImgMain = Place(new PictureView(PnlImg), "ImgMain", 1, 1, SceneWidth, SceneHeight);
    ImgMain->Picture = QImage(SceneWidth, SceneHeight, QImage::Format_RGB888);
    ImgMain->Picture.fill(Qt::white);
    BtnClose = Place(new QPushButton(QStringLiteral("Закрыть"), this), "BtnClose", 665, 496, 98, 25);
    BtnClose->setDefault(true); // Enter; Esc closes every dialog
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::accept);
    FormCreate();
}

void PreviewWindow::FormCreate()
{
    // Qt widgets are always double-buffered; the panel only frames the scene.
    PnlImg->setFrameShape(QFrame::NoFrame);
}
