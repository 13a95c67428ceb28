/*
 * Shows a modal window around one run of the card reader. InstallMyKadWaitScreen registers it with
 * the card reading code, which passes in the step to run; Command1 runs that step and closes the
 * window, while Command2 closes it without running anything.
 */
#include "identity/ui/ReadMyKadfrm.h"
#include "ui_ReadMyKadfrm.h"
#include "core/ui/modal.h"
#include "identity/mykad.h"
#include <QApplication>
#include <QGuiApplication>

ReadMyKadfrm::ReadMyKadfrm(std::function<bool()> runReader, QWidget* parent)
    : QDialog(parent), runReader_(std::move(runReader)), ui(std::make_unique<Ui::ReadMyKadfrm>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    QFont big = ui->Label1->font();
    big.setPointSize(big.pointSize() + 10);
    big.setBold(true);
    ui->Label1->setFont(big);
    connect(ui->Command1, &QPushButton::clicked, this, &ReadMyKadfrm::Command1_Click);
    connect(ui->Command2, &QPushButton::clicked, this, &QDialog::reject);
}

ReadMyKadfrm::~ReadMyKadfrm() = default;

void ReadMyKadfrm::Command1_Click()
{
    ui->Label1->setText(QStringLiteral("Reading Mykad detail, please wait ...."));
    // The reader step runs inside this click handler, so the text is painted at once instead of
    // waiting for the event loop.
    ui->Label1->repaint();
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    // The result is not needed here: the step records its own outcome for the code that opened the
    // screen, and the window closes either way.
    if (runReader_) runReader_();
    QGuiApplication::restoreOverrideCursor();
    ui->Label1->setText(QStringLiteral("MyKad readed"));
    ui->Label1->repaint();
    accept();
}

void InstallMyKadWaitScreen()
{
    SetMyKadWaitScreen([](const std::function<bool()>& run) {
        ReadMyKadfrm frm(run, QApplication::activeWindow());
        ShowModal(frm);
    });
}
