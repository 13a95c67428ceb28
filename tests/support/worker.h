#pragma once
// The start of a test worker: another workstation's process on the database its first
// argument names.
#include "core/db.h"
#include <cstdio>

// Opens the data source argv[1] on the shared connection once the worker has at least
// `args` arguments; false, with the reason on stderr, when it cannot.
inline bool OpenWorkerDatabase(int argc, char** argv, int args)
{
    if (argc < args + 1) return false;
    QString err;
    if (Db::open(ConnName::Kestrel, QString::fromLocal8Bit(argv[1]), &err)) return true;
    fprintf(stderr, "%s\n", qPrintable(err));
    return false;
}
