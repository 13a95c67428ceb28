// The report templates and document lists the program brings: every one is installed in a new
// program folder, and an installed folder is brought up to date without losing a file the
// lender changed.
#include "core/globals.h"
#include "core/install.h"
#include "core/logs.h"
#include "reports/engine/engine.h"
#include "reports/engine/template.h"
#include "shell/startup.h"
#include "shell/ui/kestrelapp.h"
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

QString S(const char* t) { return QString::fromUtf8(t); }

// The program's data folder in the source tree (data/reports, data/ReportList).
QDir shippedData()
{
    QDir d(QStringLiteral(KESTREL_REPORT_TEMPLATES));
    d.cdUp();
    return d;
}

QString mode(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? QString::number(st.st_mode & 0777, 8) : S("missing");
}

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(data);
}

QString todaysLog(const QString& home)
{
    return QString::fromUtf8(contents(home + S("/logs/") + QFileInfo(DayLogPath(QDate::currentDate())).fileName()));
}

class InstalledFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = ReportPath;
        home_ = dir_.filePath(S("home"));
        ReportPath = home_;
    }
    void TearDown() override { ReportPath = saved_; }
    QTemporaryDir dir_;
    QString home_, saved_;
};

TEST_F(InstalledFiles, ANewProgramFolderGetsEveryTemplateAndDocumentList)
{
    const mode_t before = ::umask(022);
    InitShellResources();
    QString err;
    ASSERT_TRUE(PrepareProgramFolder(home_, QString::fromLatin1(SampleFilesFolder), &err)) << err.toStdString();
    const ShippedFilesOutcome first = InstallReportTemplates(home_, QString::fromLatin1(SampleFilesFolder));
    ::umask(before);

    int shipped = 0;
    for (const char* folder : {"reports", "ReportList"}) {
        const QDir source(shippedData().filePath(S(folder)));
        const QStringList names = source.entryList(QDir::Files);
        ASSERT_FALSE(names.isEmpty()) << folder;
        shipped += int(names.size());
        for (const QString& n : names) {
            const QString installed = home_ + QLatin1Char('/') + S(folder) + QLatin1Char('/') + n;
            EXPECT_EQ(contents(installed), contents(source.filePath(n))) << n.toStdString();
            EXPECT_EQ(mode(installed), S("640")) << n.toStdString();
        }
        EXPECT_EQ(mode(home_ + QLatin1Char('/') + S(folder)), S("750")) << folder;
    }
    EXPECT_GE(shipped, 144);  // the templates with their bases, and the loan documents' list
    EXPECT_EQ(first.installed.size(), shipped);
    EXPECT_TRUE(first.kept.isEmpty());
    EXPECT_TRUE(first.failed.isEmpty()) << first.failed.join(S(", ")).toStdString();
    EXPECT_EQ(mode(home_ + S("/") + kInstalledFilesManifest), S("640"));

    // Each report of the folder loads where the report window looks, bases included.
    const QStringList folders = ReportTemplateFolders(ReportSettings{});
    ASSERT_EQ(folders, QStringList{home_ + S("/reports")});
    for (const QString& f : QDir(folders.first()).entryList({S("*.json")}, QDir::Files)) {
        if (f.endsWith(S(".base.json"))) continue;
        ReportTemplate t;
        EXPECT_TRUE(LoadReportTemplate(folders, f.chopped(5) + S(".rpt"), &t, &err)) << f.toStdString() << ": " << err.toStdString();
    }

    // The next start finds everything in place and says nothing.
    const ShippedFilesOutcome again = InstallReportTemplates(home_, QString::fromLatin1(SampleFilesFolder));
    EXPECT_TRUE(again.installed.isEmpty() && again.updated.isEmpty() && again.kept.isEmpty() && again.failed.isEmpty());
    EXPECT_EQ(todaysLog(home_), S("<missing>"));
}

// Three versions of the program's files over one program folder that the lender works in.
TEST_F(InstalledFiles, NewerFilesReplaceUntouchedCopiesAndNeverTheLendersOwn)
{
    auto ship = [this](const char* version, const QList<std::pair<const char*, const char*>>& files) {
        const QString root = dir_.filePath(S("ship-") + S(version));
        for (const auto& [path, text] : files) writeFile(root + QLatin1Char('/') + S(path), text);
        return root;
    };
    const QString v1 = ship("1", {{"reports/A.json", "a1"}, {"reports/B.json", "b1"}, {"reports/C.json", "c1"}, {"ReportList/loan.ini", "l1"}});
    ShippedFilesOutcome o = InstallReportTemplates(home_, v1);
    EXPECT_EQ(o.installed, QStringList({S("reports/A.json"), S("reports/B.json"), S("reports/C.json"), S("ReportList/loan.ini")}));

    // The lender changes B and the list, removes C, adds a template of their own and puts D in
    // by hand before any program brings a D.
    writeFile(home_ + S("/reports/B.json"), "b mine");
    writeFile(home_ + S("/ReportList/loan.ini"), "l mine");
    QFile::remove(home_ + S("/reports/C.json"));
    writeFile(home_ + S("/reports/Own.json"), "own");
    writeFile(home_ + S("/reports/D.json"), "d mine");

    const QString v2 = ship("2", {{"reports/A.json", "a2"}, {"reports/B.json", "b2"}, {"reports/C.json", "c2"}, {"reports/D.json", "d2"},
                                  {"ReportList/loan.ini", "l2"}});
    o = InstallReportTemplates(home_, v2);
    EXPECT_EQ(o.updated, QStringList{S("reports/A.json")});
    EXPECT_EQ(o.installed, QStringList{S("reports/C.json")});
    EXPECT_EQ(o.kept, QStringList({S("reports/B.json"), S("reports/D.json"), S("ReportList/loan.ini")}));
    struct Expect { const char* path; const char* text; } after2[] = {
        {"reports/A.json", "a2"}, {"reports/B.json", "b mine"}, {"reports/C.json", "c2"}, {"reports/D.json", "d mine"},
        {"reports/Own.json", "own"}, {"ReportList/loan.ini", "l mine"}};
    for (const Expect& e : after2) EXPECT_EQ(contents(home_ + QLatin1Char('/') + S(e.path)), QByteArray(e.text)) << e.path;
    EXPECT_EQ(mode(home_ + S("/reports/A.json")), S("640"));
    QString log = todaysLog(home_);
    for (const char* kept : {"reports/B.json", "reports/D.json", "ReportList/loan.ini"})
        EXPECT_EQ(log.count(S("] ") + S(kept) + S(" was changed in the program folder and is kept; the newer copy this program brings is not installed.")), 1)
            << kept << "\n" << log.toStdString();
    EXPECT_EQ(log.count(QLatin1Char('\n')), 3) << log.toStdString();

    // Started again with the same files: nothing changes and nothing more is said.
    o = InstallReportTemplates(home_, v2);
    EXPECT_TRUE(o.installed.isEmpty() && o.updated.isEmpty());
    EXPECT_EQ(todaysLog(home_), log);

    // A later program: the untouched A follows again; the lender's B stays and is told of once
    // more; D, never the program's, stays the lender's even now that it matches nothing shipped.
    const QString v3 = ship("3", {{"reports/A.json", "a3"}, {"reports/B.json", "b3"}, {"reports/C.json", "c2"}, {"reports/D.json", "d2"},
                                  {"ReportList/loan.ini", "l2"}});
    o = InstallReportTemplates(home_, v3);
    EXPECT_EQ(o.updated, QStringList{S("reports/A.json")});
    EXPECT_EQ(contents(home_ + S("/reports/A.json")), QByteArray("a3"));
    EXPECT_EQ(contents(home_ + S("/reports/B.json")), QByteArray("b mine"));
    EXPECT_EQ(contents(home_ + S("/reports/D.json")), QByteArray("d mine"));
    log = todaysLog(home_);
    EXPECT_EQ(log.count(S("reports/B.json was changed")), 2) << log.toStdString();
    EXPECT_EQ(log.count(S("reports/D.json was changed")), 1) << log.toStdString();

    // The lender takes the program's B back; from then on it is the program's to update.
    writeFile(home_ + S("/reports/B.json"), "b3");
    InstallReportTemplates(home_, v3);
    const QString v4 = ship("4", {{"reports/A.json", "a3"}, {"reports/B.json", "b4"}});
    o = InstallReportTemplates(home_, v4);
    EXPECT_EQ(o.updated, QStringList{S("reports/B.json")});
    EXPECT_EQ(contents(home_ + S("/reports/B.json")), QByteArray("b4"));
}

TEST_F(InstalledFiles, AListOfInstalledFilesThatCannotBeReadKeepsEveryFile)
{
    const QString v1 = dir_.filePath(S("ship"));
    writeFile(v1 + S("/reports/A.json"), "a1");
    InstallReportTemplates(home_, v1);
    writeFile(home_ + S("/") + kInstalledFilesManifest, "reports/A.json\tnot a digest\n");
    writeFile(v1 + S("/reports/A.json"), "a2");
    const ShippedFilesOutcome o = InstallReportTemplates(home_, v1);
    EXPECT_EQ(o.kept, QStringList{S("reports/A.json")});
    EXPECT_EQ(contents(home_ + S("/reports/A.json")), QByteArray("a1"));
}

} // namespace
