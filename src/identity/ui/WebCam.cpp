/*
 * Shows the live picture of the first camera and saves one frame as a bitmap, whose path goes out
 * in WebCamImagePath. Form_Load opens the feed and connects its callbacks; each frame is kept in
 * lastFrame_ and drawn. Saving takes a still from the camera when it is ready, otherwise the last
 * frame, and both ways end in saveFrame. An empty WebCamImagePath after the window closes means no
 * picture was taken.
 */
#include "identity/ui/WebCam.h"
#include "ui_WebCam.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "identity/ui/camerafeed.h"
#include <QDir>
#include <QStyle>
#include <QTemporaryFile>

namespace {
const QString kCaption = QStringLiteral("Webcam Image");
}

WebCam::WebCam(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::WebCam>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    ui->cboDrivers->setVisible(false);
    ui->cmdSave->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    ui->CmdExit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    connect(ui->cmdSave, &QPushButton::clicked, this, &WebCam::cmdSave_Click);
    connect(ui->CmdExit, &QPushButton::clicked, this, &WebCam::CmdExit_Click);
    Form_Load();
}

WebCam::~WebCam() = default; // the feed stops its camera

void WebCam::Form_Load()
{
    QStringList cameras;
    QString moduleError;
    camera_ = OpenFirstCamera(&cameras, &moduleError);
    for (const QString& c : cameras) ui->cboDrivers->addItem(c);
    // A module error is tested before the missing camera, so the user gets one message and not
    // both. After either exit camera_ has no callbacks and the window stays open.
    if (!moduleError.isEmpty()) {
        ui->cVidCam1->setText(QStringLiteral("No webcam"));
        MsgBox(QStringLiteral("error intialize webcam\n") + moduleError, MsgCritical, kCaption);
        return;
    }
    if (!camera_) {
        ui->cVidCam1->setText(QStringLiteral("No webcam"));
        MsgBox(QStringLiteral("No webcam found on this workstation: connect a camera and open this window again."),
               MsgExclamation, kCaption);
        return;
    }
    ui->cboDrivers->setCurrentIndex(0);
    // The callbacks are set before start(), so the first frames and an early error are not lost.
    camera_->onFrame = [this](const QImage& frame) {
        lastFrame_ = frame;
        // A null frame is remembered but not drawn, so the last good picture stays on the screen.
        if (!lastFrame_.isNull())
            ui->cVidCam1->setPixmap(QPixmap::fromImage(lastFrame_.scaled(ui->cVidCam1->size(), Qt::KeepAspectRatio)));
    };
    camera_->onCaptured = [this](const QImage& image) {
        // The window closes only when the file was written; after a failure the user can try
        // again.
        if (saveFrame(image)) accept();
    };
    camera_->onError = [](const QString& why) { MsgBox(QStringLiteral("error intialize webcam\n") + why, MsgCritical, kCaption); };
    camera_->start();
}

bool WebCam::saveFrame(const QImage& frame)
{
    // Cleared first, so a failed save leaves no path of an earlier picture.
    WebCamImagePath.clear();
    if (frame.isNull()) {
        MsgBox(QStringLiteral("No picture from the webcam to save."), MsgExclamation, kCaption);
        return false;
    }
    // A name of its own for every capture: a frame of an earlier capture is never handed back.
    const QString folder = ReportPath.isEmpty() ? QDir::currentPath() : ReportPath;
    QTemporaryFile file(QDir(folder).filePath(QStringLiteral("tempimageXXXXXX.bmp")));
    // The file must outlive this object, because the caller opens it by its path; without this the
    // destructor would delete it.
    file.setAutoRemove(false);
    if (!file.open() || !frame.save(&file, "BMP")) {
        // The reason is read before remove(), which can reset the error text.
        const QString why = file.errorString();
        file.remove();
        MsgBox(QStringLiteral("The webcam picture cannot be saved\n") + why, MsgCritical, kCaption);
        return false;
    }
    file.close();
    WebCamImagePath = file.fileName();
    return true;
}

void WebCam::cmdSave_Click()
{
    if (camera_ && camera_->readyForCapture()) {
        camera_->capture(); // onCaptured saves and closes
        return;
    }
    // Without a camera or a frame, lastFrame_ is null and saveFrame reports that there is nothing
    // to save.
    if (saveFrame(lastFrame_)) accept();
}

void WebCam::CmdExit_Click()
{
    WebCamImagePath.clear();
    QDialog::reject();
}

// Escape also arrives here, so it clears the path just like the exit button. CmdExit_Click names
// QDialog::reject explicitly, as a plain reject() would call this override again without end.
void WebCam::reject() { CmdExit_Click(); }
