#include "identity/ui/WebCam.h"
#include "ui_WebCam.h"
#include "core/globals.h"
#include "core/prompts.h"
#include <QCamera>
#include <QDir>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QStyle>
#include <QTemporaryFile>
#include <QVideoFrame>
#include <QVideoSink>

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

WebCam::~WebCam()
{
    if (camera_) camera_->stop();
}

void WebCam::Form_Load()
{
    const QList<QCameraDevice> cameras = QMediaDevices::videoInputs();
    for (const QCameraDevice& c : cameras) ui->cboDrivers->addItem(c.description());
    if (cameras.isEmpty()) {
        ui->cVidCam1->setText(QStringLiteral("No webcam"));
        MsgBox(QStringLiteral("No webcam found on this workstation: connect a camera and open this window again."),
               MsgExclamation, kCaption);
        return;
    }
    ui->cboDrivers->setCurrentIndex(0);
    session_ = new QMediaCaptureSession(this);
    camera_ = new QCamera(cameras.first(), this);
    capture_ = new QImageCapture(this);
    sink_ = new QVideoSink(this);
    session_->setCamera(camera_);
    session_->setImageCapture(capture_);
    session_->setVideoSink(sink_);
    connect(sink_, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
        lastFrame_ = frame.toImage();
        if (!lastFrame_.isNull())
            ui->cVidCam1->setPixmap(QPixmap::fromImage(lastFrame_.scaled(ui->cVidCam1->size(), Qt::KeepAspectRatio)));
    });
    connect(capture_, &QImageCapture::imageCaptured, this, [this](int, const QImage& image) {
        if (saveFrame(image)) accept();
    });
    connect(capture_, &QImageCapture::errorOccurred, this, [this](int, QImageCapture::Error, const QString& why) {
        MsgBox(QStringLiteral("error intialize webcam\n") + why, MsgCritical, kCaption);
    });
    connect(camera_, &QCamera::errorOccurred, this, [this](QCamera::Error, const QString& why) {
        MsgBox(QStringLiteral("error intialize webcam\n") + why, MsgCritical, kCaption);
    });
    camera_->start();
}

bool WebCam::saveFrame(const QImage& frame)
{
    WebCamImagePath.clear();
    if (frame.isNull()) {
        MsgBox(QStringLiteral("No picture from the webcam to save."), MsgExclamation, kCaption);
        return false;
    }
    // A name of its own for every capture: a frame of an earlier capture is never handed back.
    const QString folder = ReportPath.isEmpty() ? QDir::currentPath() : ReportPath;
    QTemporaryFile file(QDir(folder).filePath(QStringLiteral("tempimageXXXXXX.bmp")));
    file.setAutoRemove(false);
    if (!file.open() || !frame.save(&file, "BMP")) {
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
    if (capture_ && capture_->isReadyForCapture()) {
        capture_->capture(); // imageCaptured saves and closes
        return;
    }
    if (saveFrame(lastFrame_)) accept();
}

void WebCam::CmdExit_Click()
{
    WebCamImagePath.clear();
    QDialog::reject();
}

void WebCam::reject() { CmdExit_Click(); }
