#pragma once
// What stops a test from waiting on a person: a prompt no responder answers fails the test
// at once (the default button answers it), and a modal window that stays open with nobody
// answering it fails the test and is closed.
#include <QObject>
#include <QPointer>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

// Installed as the prompt handler while no ScriptedResponder is.
void InstallUnexpectedPromptHandler();

// Looks at the modal window every few hundred milliseconds; one still open after the grace
// time is reported as a failure of the running test and closed. Tests that answer a real
// window from a timer do so in far less time.
class ModalWatchdog : public QObject {
public:
    explicit ModalWatchdog(int graceMs = 3000, QObject* parent = nullptr);
    // The windows closed so far.
    int closed() const { return closed_; }
    void check();
private:
    QTimer timer_;
    QPointer<QWidget> seen_;
    QElapsedTimer since_;
    int graceMs_;
    int closed_ = 0;
};
