// Reads seeded, mutated copies of the conversion fixtures with the legacy file reader alone,
// under the sanitizers: every copy must be read whole or refused with LegacyFileError.
//   fuzz_legacyfile [mutations [seconds [seed [folder of files to start from]]]]
#include "dbconv/legacyfile.h"
#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <unistd.h>
#include <cstring>
#if defined(__SANITIZE_ADDRESS__)
#define KESTREL_FUZZ_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTREL_FUZZ_SANITIZED 1
#endif
#endif
#ifdef KESTREL_FUZZ_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

namespace {
const QString kPassword = QStringLiteral("TVKrpw5960");
constexpr int kPage = 4096;

// The tables the conversion reads, and the memo fixture's.
const char* const kTables[] = {"Systemast", "CashBookCat", "CollectInfoMast", "CompMast", "CustMast", "CustRaceMast",
                               "LoanGroupMast", "LoanMast", "LoanTypeMast", "NumberMast", "PaymentMast", "PersonalExp",
                               "RefererMast", "SchMast", "AdvertiseMast", "Notes"};

QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// A few changes of one kind or another, mostly past the header page, where the rows are.
void mutate(QByteArray& b, std::mt19937& rng)
{
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const int size = int(b.size());
    const int changes = pick(1, 6);
    for (int k = 0; k < changes; ++k) {
        const int at = pick(0, 9) == 0 ? pick(0, kPage - 1) : pick(kPage, size - 1);
        switch (pick(0, 5)) {
        case 0: b[at] = char(pick(0, 255)); break;
        case 1: b[at] = char(b[at] ^ (1 << pick(0, 7))); break;
        case 2: {
            static const unsigned char interesting[] = {0x00, 0x01, 0x02, 0x7f, 0x80, 0xfe, 0xff};
            b[at] = char(interesting[pick(0, int(sizeof interesting) - 1)]);
            break;
        }
        case 3: { // a 16-bit offset or length, as the pages hold them
            const int v = pick(0, 0xffff);
            b[at] = char(v & 0xff);
            if (at + 1 < size) b[at + 1] = char(v >> 8);
            break;
        }
        case 4: { // a run of bytes
            const int n = qMin(pick(1, 64), size - at);
            std::memset(b.data() + at, pick(0, 1) ? 0 : 0xff, size_t(n));
            break;
        }
        default: { // a whole page
            const int page = pick(1, size / kPage - 1);
            std::memset(b.data() + page * kPage, 0, kPage);
            break;
        }
        }
    }
}

// Reads every table and every value; false when something else than LegacyFileError came out.
bool readAll(const QString& path, int* refused)
{
    try {
        LegacyFile f;
        f.open(path, kPassword);
        for (const char* t : kTables) {
            const QString table = QString::fromLatin1(t);
            if (!f.hasTable(table)) continue;
            const qint64 counted = f.rowCount(table);
            qint64 read = 0;
            f.forEachRow(table, [&](const LegacyRow& r) {
                ++read;
                for (int i = 0; i < r.size(); ++i) {
                    const LegacyValue& v = r.at(i);
                    volatile qsizetype sink = v.text.size() + v.amount.raw() + qint64(v.number) + v.date.day() + v.seconds;
                    (void)sink;
                }
            });
            if (read != counted) {
                std::fprintf(stderr, "%s: %s read %lld of %lld rows without an error\n", qPrintable(path), t,
                             static_cast<long long>(read), static_cast<long long>(counted));
                return false;
            }
        }
    } catch (const LegacyFileError&) {
        ++*refused;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(path), e.what());
        return false;
    }
    return true;
}
}

int main(int argc, char** argv)
{
#ifdef KESTREL_FUZZ_SANITIZED
    // The reader points stderr elsewhere while libmdb runs; a report goes to the real one.
    __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<intptr_t>(::dup(STDERR_FILENO))));
#endif
    const int mutations = argc > 1 ? std::atoi(argv[1]) : 300;
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 60;
    const unsigned seed = argc > 3 ? unsigned(std::strtoul(argv[3], nullptr, 10)) : 52u;
    const QString fixtures = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QStringLiteral(KESTREL_DBCONV_FIXTURES);
    QList<QByteArray> files;
    for (const QString& name : QDir(fixtures).entryList({QStringLiteral("*.mdb")}, QDir::Files, QDir::Name)) {
        const QByteArray b = readFile(fixtures + QLatin1Char('/') + name);
        if (b.size() >= 2 * kPage) files << b;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mutated.mdb"));
    int done = 0, refused = 0, failed = 0;
    // A copy that brings the run down stays here.
    std::printf("reading copies written to %s\n", qPrintable(path));
    std::fflush(stdout);
    // Reads one file's bytes; a failing file is kept.
    const auto check = [&](const QByteArray& b, const QString& label) {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(b) != b.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            std::exit(1);
        }
        out.close();
        ++done;
        const int before = refused;
        if (!readAll(path, &refused)) {
            ++failed;
            const QString kept = dir.filePath(QStringLiteral("failed-%1.mdb").arg(label));
            QFile::copy(path, kept);
            dir.setAutoRemove(false);
            std::fprintf(stderr, "%s (seed %u) kept as %s\n", qPrintable(label), seed, qPrintable(kept));
        }
        return refused == before;
    };
    // The fixtures themselves first; those read whole are mutated.
    QList<QByteArray> seeds;
    for (int i = 0; i < files.size(); ++i)
        if (check(files.at(i), QStringLiteral("fixture-%1").arg(i))) seeds << files.at(i);
    if (seeds.isEmpty()) {
        std::fprintf(stderr, "no fixture in %s reads whole\n", qPrintable(fixtures));
        return 1;
    }
    std::mt19937 rng(seed);
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < mutations && clock.elapsed() < seconds * 1000LL; ++i) {
        QByteArray b = seeds.at(int(rng() % unsigned(seeds.size())));
        mutate(b, rng);
        check(b, QStringLiteral("mutation-%1").arg(i));
    }
    std::printf("%d files read (seed %u): %d refused, %d failed, %.1f s\n", done, seed, refused, failed,
                clock.elapsed() / 1000.0);
    return failed == 0 ? 0 : 1;
}
