// The start-up to the first paint of the sign-in window, each start a process of its own,
// against a bare Qt widgets program's start to the first paint of a similar dialog (its
// floor). Kestrel starts warm (a program folder started before) and on a new folder (the
// first start: sample files, report templates, a new SQLite database, the demo rows).
// The three start in turn, round after round. KESTREL_BENCH_SOURCE: the warm starts use that
// data source instead of the folder's SQLite file (a new folder always makes its own).
// KESTREL_BENCH_REPS: rounds (15).
// QT_QPA_PLATFORM is passed on (offscreen when unset and there is no display).
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

int repetitions()
{
    return qEnvironmentVariableIsSet("KESTREL_BENCH_REPS") ? qEnvironmentVariableIntValue("KESTREL_BENCH_REPS") : 15;
}

std::map<std::string, std::vector<double>>& runs()
{
    static std::map<std::string, std::vector<double>> r;
    return r;
}

double median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

QTemporaryDir& scratch()
{
    static QTemporaryDir d;
    return d;
}

// The children's environment: a runtime folder of their own (the single-instance lock of
// Kestrel lives there), the platform.
QProcessEnvironment childEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString runtime = scratch().filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.remove(QStringLiteral("KESTREL_HOME"));
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")) && !env.contains(QStringLiteral("DISPLAY")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

// Seconds from the start of the process to its "painted" line; -1 when it never came.
double timeToFirstPaint(const QString& program, const QStringList& args)
{
    QProcess p;
    p.setProcessEnvironment(childEnvironment());
    p.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    double secs = -1;
    QByteArray out;
    while (p.state() != QProcess::NotRunning || p.bytesAvailable()) {
        if (!p.waitForReadyRead(20000) && !p.bytesAvailable()) break;
        out += p.readAllStandardOutput();
        if (out.contains("painted\n")) {
            secs = t.nsecsElapsed() / 1e9;
            break;
        }
    }
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished();
    }
    if (secs < 0) std::fprintf(stderr, "%s never painted: %s\n", qPrintable(program), p.readAllStandardError().constData());
    return secs;
}

QString kestrelProgram() { return QStringLiteral(STARTUP_KESTREL); }
QString bareProgram() { return QStringLiteral(STARTUP_BARE); }

// A program folder started once; with KESTREL_BENCH_SOURCE its company.ini then names that
// source and it is started once more (the server's tables made).
QString warmFolder()
{
    static const QString folder = [] {
        const QString f = scratch().filePath(QStringLiteral("warm"));
        timeToFirstPaint(kestrelProgram(), {QStringLiteral("--home"), f});
        const QString source = qEnvironmentVariable("KESTREL_BENCH_SOURCE");
        if (!source.isEmpty()) {
            QFile ini(f + QStringLiteral("/company.ini"));
            if (!ini.open(QIODevice::ReadOnly)) qFatal("no company.ini in %s", qPrintable(f));
            QList<QByteArray> lines = ini.readAll().split('\n');
            ini.close();
            if (lines.size() < 6) qFatal("short company.ini in %s", qPrintable(f));
            lines[5] = source.toUtf8();
            if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write company.ini");
            ini.write(lines.join('\n'));
            ini.close();
        }
        timeToFirstPaint(kestrelProgram(), {QStringLiteral("--home"), f});
        return f;
    }();
    return folder;
}

// One round: the bare program, a warm start and a start on a new folder, one after the other,
// so that the machine's load weighs on the three alike; the round's time is the warm start's.
void BM_StartupRound(benchmark::State& state)
{
    const QString warm = warmFolder();
    int n = 0;
    auto round = [&](bool record) {
        const double bare = timeToFirstPaint(bareProgram(), {});
        const double w = timeToFirstPaint(kestrelProgram(), {QStringLiteral("--home"), warm});
        const QString folder = scratch().filePath(QStringLiteral("new%1").arg(n++));
        const double fresh = timeToFirstPaint(kestrelProgram(), {QStringLiteral("--home"), folder});
        QDir(folder).removeRecursively();
        if (record) {
            runs()["bare Qt"].push_back(bare);
            runs()["warm"].push_back(w);
            runs()["new folder"].push_back(fresh);
        }
        return bare < 0 || w < 0 || fresh < 0 ? -1.0 : w;
    };
    round(false); // the files they read in the system's cache
    for (auto _ : state) {
        const double secs = round(true);
        if (secs < 0) {
            state.SkipWithError("a window never painted");
            return;
        }
        state.SetIterationTime(secs);
    }
}

void summary()
{
    const double bare = median(runs()["bare Qt"]);
    std::fprintf(stdout, "\ntime to the first paint of the sign-in window, medians (%s):\n",
                 qPrintable(childEnvironment().value(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("default platform"))));
    for (const char* name : {"bare Qt", "warm", "new folder"}) {
        const auto& v = runs()[name];
        if (v.empty()) continue;
        const double m = median(v);
        std::fprintf(stdout, "  %-11s %7.1f ms  (%zu starts)", name, m * 1000, v.size());
        if (bare > 0 && std::string(name) != "bare Qt") std::fprintf(stdout, "  %.2fx the bare program", m / bare);
        std::fputc('\n', stdout);
    }
    std::fprintf(stdout, "  warm goal: within 2x the bare program; %s\n",
                 qEnvironmentVariableIsEmpty("KESTREL_BENCH_SOURCE") ? "engine: SQLite" : "warm engine: KESTREL_BENCH_SOURCE, new folder: SQLite");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    const int reps = repetitions();
    benchmark::RegisterBenchmark("BM_StartupRound", BM_StartupRound)->Unit(benchmark::kMillisecond)->Iterations(reps)->UseManualTime();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    summary();
    return 0;
}
