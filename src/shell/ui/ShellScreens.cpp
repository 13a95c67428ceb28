/*
 * Fills three small dialogs from the installation globals, a text file and the start-up's progress
 * calls. The About and terms dialogs read their content once, in the constructor, so a new one has
 * to be made to show changed values.
 */
#include "shell/ui/ShellScreens.h"
#include "ui_aboutfrm.h"
#include "ui_startupfrm.h"
#include "ui_termsfrm.h"
#include "core/globals.h"
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

AboutFrm::AboutFrm(QWidget* parent) : QDialog(parent), ui(new Ui::AboutFrm)
{
    ui->setupUi(this);
    // The font is copied, changed and set back, because a widget's own font can only be read.
    QFont f = ui->TitleLbl->font();
    f.setPointSize(20);
    f.setBold(true);
    ui->TitleLbl->setFont(f);
    ui->VersionLbl->setText(tr("Version %1").arg(QCoreApplication::applicationVersion()));
    const QStringList lines = {tr("Licensed to: %1").arg(CompanyName), tr("Installed at: %1").arg(InstalledAt),
                               tr("Workstation: %1").arg(WorkstationProfile), tr("Database: %1").arg(DatabaseCode)};
    ui->InfoLbl->setText(lines.join(QLatin1Char('\n')));
    connect(ui->CmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

AboutFrm::~AboutFrm() = default;

TermsFrm::TermsFrm(QWidget* parent) : QDialog(parent), ui(new Ui::TermsFrm)
{
    ui->setupUi(this);
    QFile own(ReportPath + QStringLiteral("/Terms.txt"));
    QFile builtIn(QStringLiteral(":/kestrel/terms.txt"));
    // The file's existence decides, not whether it opens: the built-in text is used only when
    // there is no Terms.txt.
    QFile& f = own.exists() ? own : builtIn;
    if (f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&f);
        in.setEncoding(QStringConverter::Utf8);
        ui->TermsTxt->setPlainText(in.readAll());
    }
    connect(ui->CmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

TermsFrm::~TermsFrm() = default;

QString TermsFrm::text() const { return ui->TermsTxt->toPlainText(); }

StartupFrm::StartupFrm(QWidget* parent) : QDialog(parent), ui(new Ui::StartupFrm)
{
    ui->setupUi(this);
}

StartupFrm::~StartupFrm() = default;

void StartupFrm::progress(int step, int total, const QString& caption)
{
    // The maximum goes first, as the bar ignores a value outside its range.
    ui->ProgressBar1->setMaximum(total);
    ui->ProgressBar1->setValue(step);
    ui->StatusLbl->setText(caption);
    // The start-up keeps the thread busy, so pending events are handled here to get the bar
    // repainted.
    QCoreApplication::processEvents();
}
