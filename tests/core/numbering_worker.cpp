// Draws numbers from one series on a database, one per line on stdout.
#include "core/db.h"
#include "core/numbering.h"
#include "../support/worker.h"
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!OpenWorkerDatabase(argc, argv, 2)) return 1;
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
