#include "shell/ui/ShellScreens.h"
#include "core/ui/captions.h"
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
    QFont f = ui->TitleLbl->font();
    f.setPointSize(20);
    f.setBold(true);
    ui->TitleLbl->setFont(f);
    ui->VersionLbl->setText((ChineseLanguage ? QStringLiteral("版本 ") : QStringLiteral("Version "))
                            + QCoreApplication::applicationVersion());
    const QStringList lines = ChineseLanguage
        ? QStringList{QStringLiteral("公司: ") + CompanyName, QStringLiteral("地点: ") + InstalledAt,
                      QStringLiteral("工作站: ") + WorkstationProfile, QStringLiteral("数据库: ") + DatabaseCode}
        : QStringList{QStringLiteral("Licensed to: ") + CompanyName, QStringLiteral("Installed at: ") + InstalledAt,
                      QStringLiteral("Workstation: ") + WorkstationProfile, QStringLiteral("Database: ") + DatabaseCode};
    ui->InfoLbl->setText(lines.join(QLatin1Char('\n')));
    if (ChineseLanguage) {
        setWindowTitle(QStringLiteral("关于 Kestrel"));
        SetChineseCaption(ui->CmdOK, QStringLiteral("确定"));
    }
    connect(ui->CmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

AboutFrm::~AboutFrm() = default;

TermsFrm::TermsFrm(QWidget* parent) : QDialog(parent), ui(new Ui::TermsFrm)
{
    ui->setupUi(this);
    QFile own(ReportPath + QStringLiteral("/Terms.txt"));
    QFile builtIn(QStringLiteral(":/kestrel/terms.txt"));
    QFile& f = own.exists() ? own : builtIn;
    if (f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&f);
        in.setEncoding(QStringConverter::Utf8);
        ui->TermsTxt->setPlainText(in.readAll());
    }
    if (ChineseLanguage) {
        setWindowTitle(QStringLiteral("使用条款"));
        SetChineseCaption(ui->CmdOK, QStringLiteral("关闭"));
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
    ui->ProgressBar1->setMaximum(total);
    ui->ProgressBar1->setValue(step);
    ui->StatusLbl->setText(caption);
    QCoreApplication::processEvents();
}
