#pragma once
// The workstation's first camera, for the webcam window. Qt Multimedia lives in a module of
// its own (kestrel_camera) that the window loads when it opens: the program does not wait
// for Qt Multimedia and its libraries at start-up.
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class CameraFeed {
public:
    virtual ~CameraFeed() = default;
    // Set before start(); called in the window's thread.
    std::function<void(const QImage&)> onFrame;    // each picture as it comes
    std::function<void(const QImage&)> onCaptured; // the picture capture() took
    std::function<void(const QString&)> onError;   // the camera's or the capture's error text
    virtual void start() = 0;
    virtual bool readyForCapture() const = 0;
    virtual void capture() = 0;
};

// The cameras' descriptions in names and a feed of the first, not started; null when there is
// no camera, or (error says why) when the camera module cannot be loaded.
std::unique_ptr<CameraFeed> OpenFirstCamera(QStringList* names, QString* error);

// The module's entry point, resolved by name.
using OpenCameraFn = CameraFeed* (*)(QStringList* names);
inline constexpr const char* kOpenCameraSymbol = "KestrelOpenFirstCamera";
