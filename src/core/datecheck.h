#pragma once
// The start-up date check. The program reads and writes dates day first by itself
// (dd-MM-yyyy), whatever the workstation's locale; the check refuses only a set-up in
// which that conversion would not hold.
#include <QString>

// Empty when dates are read and written day first; otherwise the message to show.
QString PcDateFormatProblem();
// True when the check passes; the message of a refusal in *message.
bool CheckPcDateFormat(QString* message = nullptr);
