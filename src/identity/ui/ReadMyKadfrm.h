#pragma once
// "Reading MyKad Detail": the wait screen of a card read through the reader's text file.
#include <QDialog>
#include <functional>
#include <memory>
namespace Ui { class ReadMyKadfrm; }

class ReadMyKadfrm : public QDialog {
    Q_OBJECT
public:
    // runReader starts the reader program and waits for it ("Read").
    explicit ReadMyKadfrm(std::function<bool()> runReader, QWidget* parent = nullptr);
    ~ReadMyKadfrm() override;
    void Command1_Click();
private:
    std::function<bool()> runReader_;
    std::unique_ptr<Ui::ReadMyKadfrm> ui;
};

// Makes card reads show this screen (the screens' start-up calls it).
void InstallMyKadWaitScreen();
