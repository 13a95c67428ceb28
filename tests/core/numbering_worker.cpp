// Draws numbers from one series on a database, one per line on stdout.
#include "core/db.h"
#include "core/numbering.h"
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) return 2;
    QString err;
    if (!Db::open(ConnName::Kestrel, QString::fromLocal8Bit(argv[1]), &err)) {
        fprintf(stderr, "%s\n", qPrintable(err));
        return 1;
    }
    const int n = atoi(argv[2]);
    for (int i = 0; i < n; ++i) {
        try {
            printf("%s\n", qPrintable(NextDocumentNo(QStringLiteral("OR"), QStringLiteral("KL"), false)));
        } catch (const DbError& e) {
            fprintf(stderr, "%s\n", qPrintable(e.text()));
            return 1;
        }
    }
    return 0;
}
