#pragma once
// Failed sign-ins and co-signatures, counted per user ID in the database (upper case, so
// that letter case or blanks around the ID give no fresh count). After a few failures the
// next try of that user ID is refused until a wait has passed, longer after each failure in
// a row. Nothing sleeps: the refused try returns at once.
#include <QString>

enum class AttemptKind { SignIn, CoSign };

// The wait after n failures in a row (milliseconds): none after one or two, then 1 s, 2 s,
// 4 s, 8 s and 16 s from then on.
int AttemptDelayMs(int failures);
// Milliseconds until the user ID may be tried again (0: now), by the server's clock.
qint64 AttemptWaitMs(AttemptKind kind, const QString& userId);
// Counts a failed try and sets the wait before the next one.
void RecordFailedAttempt(AttemptKind kind, const QString& userId);
// A good try: the count starts again.
void ClearFailedAttempts(AttemptKind kind, const QString& userId);
// Failures in a row so far.
int FailedAttempts(AttemptKind kind, const QString& userId);
// The message of a refused try, in the workstation's language.
QString AttemptWaitMessage(qint64 waitMs);
