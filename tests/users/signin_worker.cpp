// Another workstation signing in: waits for the start file, then tries a user ID and
// password a number of times with the server's clock held still, and prints one line per
// try: "checked" (the password was looked at and refused), "waited" or "ok".
// Arguments: data source, program folder, server time (ISO), start file, user ID, password, tries.
#include "core/db.h"
#include "core/globals.h"
#include "users/signin.h"
#include "../support/worker.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QThread>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!OpenWorkerDatabase(argc, argv, 7)) return 1;
    ReportPath = QString::fromLocal8Bit(argv[2]);
    Db::setServerNowForTesting(QDateTime::fromString(QString::fromLatin1(argv[3]), Qt::ISODate));
    const QString start = QString::fromLocal8Bit(argv[4]);
    const QString userId = QString::fromLocal8Bit(argv[5]);
    const QString password = QString::fromLocal8Bit(argv[6]);
    const int tries = atoi(argv[7]);
    printf("ready\n");
    fflush(stdout);
    while (!QFile::exists(start)) QThread::usleep(200);
    for (int i = 0; i < tries; ++i) {
        const SignInResult r = SignIn(userId, password);
        switch (r.outcome) {
        case SignInOutcome::WrongCredentials: printf("checked\n"); break;
        case SignInOutcome::Waiting: printf("waited\n"); break;
        case SignInOutcome::Ok: printf("ok\n"); break;
        default: fprintf(stderr, "%s\n", qPrintable(r.message)); return 1;
        }
    }
    return 0;
}
