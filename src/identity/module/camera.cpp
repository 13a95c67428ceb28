// The camera module (kestrel_camera): the first camera through Qt Multimedia, behind
// CameraFeed. Loaded by the webcam window when it opens.
#include "identity/ui/camerafeed.h"
#include <QCamera>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QObject>
#include <QVideoFrame>
#include <QVideoSink>

namespace {
// Adapts one camera to the callback interface of CameraFeed. Frames from the video sink go to
// onFrame, a finished still goes to onCaptured, and errors of the camera and of the capture both
// end in onError. Each callback is tested before use, since the owner may set it after
// construction or leave it empty.
class MultimediaFeed : public CameraFeed {
public:
    explicit MultimediaFeed(const QCameraDevice& device)
    {
        camera_ = new QCamera(device, &owner_);
        capture_ = new QImageCapture(&owner_);
        sink_ = new QVideoSink(&owner_);
        session_ = new QMediaCaptureSession(&owner_);
        session_->setCamera(camera_);
        session_->setImageCapture(capture_);
        session_->setVideoSink(sink_);
        QObject::connect(sink_, &QVideoSink::videoFrameChanged, &owner_, [this](const QVideoFrame& frame) {
            if (onFrame) onFrame(frame.toImage());
        });
        QObject::connect(capture_, &QImageCapture::imageCaptured, &owner_, [this](int, const QImage& image) {
            if (onCaptured) onCaptured(image);
        });
        QObject::connect(capture_, &QImageCapture::errorOccurred, &owner_, [this](int, QImageCapture::Error, const QString& why) {
            if (onError) onError(why);
        });
        QObject::connect(camera_, &QCamera::errorOccurred, &owner_, [this](QCamera::Error, const QString& why) {
            if (onError) onError(why);
        });
    }
    // The camera stops in the destructor body, while the Multimedia objects still exist; owner_
    // deletes them afterwards.
    ~MultimediaFeed() override { camera_->stop(); }
    void start() override { camera_->start(); }
    bool readyForCapture() const override { return capture_->isReadyForCapture(); }
    // Only requests a still. The picture arrives later through onCaptured, or the failure through
    // onError.
    void capture() override { capture_->capture(); }

private:
    QObject owner_; // parent of the Multimedia objects: they go before the callbacks
    QCamera* camera_ = nullptr;
    QImageCapture* capture_ = nullptr;
    QVideoSink* sink_ = nullptr;
    QMediaCaptureSession* session_ = nullptr;
};
}

// C linkage keeps the exported name unmangled, so it can be found by name in the loaded module.
// The names of the cameras found are appended in device order, so the first one appended belongs
// to the feed returned; null means no camera.
extern "C" Q_DECL_EXPORT CameraFeed* KestrelOpenFirstCamera(QStringList* names)
{
    const QList<QCameraDevice> cameras = QMediaDevices::videoInputs();
    for (const QCameraDevice& c : cameras) names->append(c.description());
    return cameras.isEmpty() ? nullptr : new MultimediaFeed(cameras.first());
}
