#pragma once
// Failed sign-ins and co-signatures, counted per user ID in the database (upper case, so
// that letter case or blanks around the ID give no fresh count). After a few failures the
// next try of that user ID is refused until a wait has passed, longer after each failure in
// a row. Nothing sleeps: the refused try returns at once.
#include <QString>
#include <functional>

enum class AttemptKind { SignIn, CoSign };

// The wait after n failures in a row (milliseconds): none after one or two, then 1 s, 2 s,
// 4 s, 8 s and 16 s from then on.
int AttemptDelayMs(int failures);
// Milliseconds until the user ID may be tried again (0: now), by the server's clock.
qint64 AttemptWaitMs(AttemptKind kind, const QString& userId);
// One try of a user ID as one step, in the database and so across workstations: the user
// ID's count is locked, a wait that holds refuses the try (its wait in milliseconds is
// returned, check is not run), else check runs (true: the try succeeded) and its outcome is
// counted (a failure adds one and sets the next wait, a success starts the count again)
// before the lock goes. Tries of one user ID so take their turn, and every check is counted.
// 0 once check has run. What check throws goes to the caller, counting nothing.
qint64 RunAttempt(AttemptKind kind, const QString& userId, const std::function<bool()>& check);
// Failures in a row so far.
int FailedAttempts(AttemptKind kind, const QString& userId);
// The message of a refused try, in the workstation's language.
QString AttemptWaitMessage(qint64 waitMs);
