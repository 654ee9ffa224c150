/*
 * Runs modal dialogs and file dialogs through process-wide handlers held in function-local
 * statics, so tests can drive the editor's windows without a blocking event loop. execModal and
 * runFileDialog use Qt's own loop only while their handler is empty, and each setter stores a new
 * handler and hands back the previous one so a test can restore it. qtNameFilters rewrites the
 * editor's "description|patterns" filter into Qt's entries, and makeFileDialog builds a configured
 * QFileDialog for each mode, optionally with a picture preview column refreshed on currentChanged.
 */
#include "editor/Modal.h"
#include "picture/PictureImport.h"
#include "platform/VelmoError.h"

#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QStringList>

namespace {

ModalHandler &modalHandler()
{
    // A function-local static is built on first call, so the handler exists whenever a dialog is
    // run, whatever the order of static initialisation.
    static ModalHandler handler;
    return handler;
}

FileDialogHandler &fileDialogHandler()
{
    static FileDialogHandler handler;
    return handler;
}

} // namespace

int execModal(QDialog &dialog)
{
    if (!modalHandler())
        return dialog.exec();
    // Rejected is set first so that a handler that closes nothing, or only hides the dialog, gives
    // Rejected and not a result left from an earlier run.
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    modalHandler()(dialog);
    if (dialog.isVisible())
        dialog.reject();
    return dialog.result();
}

ModalHandler setModalHandler(ModalHandler handler)
{
    // The old handler is moved out before the new one is stored, so the caller receives exactly
    // the one that was active.
    ModalHandler old = std::move(modalHandler());
    modalHandler() = std::move(handler);
    return old;
}

QStringList qtNameFilters(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList result;
    // Entries are read two at a time, so a trailing description with no patterns is dropped;
    // "Pictures (*.bmp)|*.bmp;*.jpg|All|*.*" gives "Pictures (*.bmp *.jpg)" and "All (*.*)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        // A description that already shows its patterns, such as "Pictures (*.bmp)", is cut to
        // "Pictures" so the patterns are not written twice.
        const qsizetype open = description.indexOf(QLatin1String(" ("));
        if (open >= 0)
            description.truncate(open);
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        result << description + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return result;
}

namespace {

// Shows the picture file under the cursor, shrunk to the room inside the preview's
// frame (a picture as wide as the whole box would cover the frame); anything that
// is not a readable picture leaves the preview empty.
void showPicturePreview(QLabel *preview, const QString &path)
{
    QImage picture;
    if (QFileInfo(path).isFile()) {
        try {
            loadPicture(path, picture);
            const QSize room = preview->contentsRect().size();
            fitBitmap(picture, room.width(), room.height());
        } catch (const VelmoError &) {
            // Reset so that a picture that failed part way shows nothing rather than a partial
            // image.
            picture = QImage();
        }
    }
    preview->setPixmap(QPixmap::fromImage(picture));
}

void addPicturePreview(QFileDialog &dialog)
{
    // The preview needs Qt's own dialog: a desktop's native one has no room for it.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    auto *grid = qobject_cast<QGridLayout *>(dialog.layout());
    // Without the grid layout of Qt's own dialog, the dialog is left without a preview.
    if (!grid)
        return;
    auto *preview = new QLabel(&dialog);
    preview->setObjectName(QLatin1String(PicturePreviewName));
    preview->setFixedSize(PicturePreviewWidth, PicturePreviewHeight);
    preview->setAlignment(Qt::AlignCenter);
    preview->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // A new column to the right of the existing ones, spanning every row of the grid.
    grid->addWidget(preview, 0, grid->columnCount(), grid->rowCount(), 1);
    QObject::connect(&dialog, &QFileDialog::currentChanged, preview,
                     [preview](const QString &path) { showPicturePreview(preview, path); });
}

} // namespace

std::unique_ptr<QFileDialog> makeFileDialog(QWidget *parent, const FileDialogRequest &request)
{
    auto dialog = std::make_unique<QFileDialog>(parent);
    dialog->setNameFilters(qtNameFilters(request.filter));
    dialog->setDefaultSuffix(request.defaultExtension);
    if (request.mode == FileDialogRequest::Folder) {
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
    } else if (request.mode == FileDialogRequest::Open) {
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::ExistingFile);
    } else {
        // The editor asks about an existing file itself, after fixing the extension.
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setOption(QFileDialog::DontConfirmOverwrite);
    }
    if (request.mode == FileDialogRequest::Save && !request.fileName.isEmpty())
        dialog->selectFile(request.fileName);
    if (!request.title.isEmpty())
        dialog->setWindowTitle(request.title);
    if (request.picturePreview)
        addPicturePreview(*dialog);
    return dialog;
}

QString runFileDialog(QWidget *parent, const FileDialogRequest &request)
{
    if (fileDialogHandler())
        return fileDialogHandler()(request);
    const std::unique_ptr<QFileDialog> dialog = makeFileDialog(parent, request);
    // Empty both when the user cancelled and when an accepted dialog selected nothing.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return QString();
    return dialog->selectedFiles().constFirst();
}

FileDialogHandler setFileDialogHandler(FileDialogHandler handler)
{
    FileDialogHandler old = std::move(fileDialogHandler());
    fileDialogHandler() = std::move(handler);
    return old;
}
