#pragma once
// "Webcam Image": the live picture of the workstation's first camera; Save writes the current
// frame as a bitmap of its own in the program folder and hands its path back in WebCamImagePath.
#include <QDialog>
#include <QImage>
#include <memory>
namespace Ui { class WebCam; }
class CameraFeed;

class WebCam : public QDialog {
    Q_OBJECT
public:
    explicit WebCam(QWidget* parent = nullptr); // loads: finds and connects the camera
    ~WebCam() override;
    void cmdSave_Click();
    void CmdExit_Click();
    // Writes the frame to a new file of the program folder and hands its path back; false
    // (message shown, nothing handed back) when it cannot be written.
    bool saveFrame(const QImage& frame);
    bool cameraConnected() const { return camera_ != nullptr; }
protected:
    void reject() override; // Escape: as Exit
private:
    void Form_Load();
    std::unique_ptr<Ui::WebCam> ui;
    std::unique_ptr<CameraFeed> camera_;
    QImage lastFrame_;
};
