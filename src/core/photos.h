#pragma once
// The photo store (PhotoRoot/<company>) and its mirror on the photo FTP server (ftpAcc,
// ftpUser, ftpPassword), reached with libcurl. Nothing secret is written to disk.
#include <QString>

// The program folder's photo folder: ReportPath + "/Photo".
QString DefaultPhotoRoot();
// A company code or file name that stays inside its folder: not empty, not "." or "..",
// no path separator, drive colon or control character.
bool IsSafePhotoName(const QString& name);
// The file-name part of a path ("\" or "/" separated), or empty when it is not a safe name.
QString PhotoFileName(const QString& pathOrName);
// PhotoRoot/<company>; empty when the code is not a safe name.
QString PhotoFolder(const QString& compCode);
// Creates PhotoRoot/<sub-folder> when missing. False when the name is unsafe or it cannot be made.
bool EnsurePhotoFolder(const QString& subFolder);

// Fetches the file (its name part) from the company folder of the photo server into
// PhotoRoot/<company>. False at once when ftpAcc is empty. With noWait the transfer runs on
// the transfer thread and the result says it was started; otherwise it waits and says
// whether the file arrived. A failure shows "fail to get photo from server," + the reason
// (a background failure goes to the day log).
bool DownloadPhoto(const QString& compCode, const QString& pathOrName, bool noWait);
// Starts sending PhotoRoot/<company>/<file name> to the company folder of the photo server
// without waiting. Nothing when ftpAcc is empty.
void FtpPutPhoto(const QString& compCode, const QString& pathOrName, const QString& scriptSuffix = QString());
// FtpPutPhoto with the company as folder; false when the upload could not be started.
bool UploadPhoto(const QString& kind, const QString& pathOrName, const QString& compCode,
                 const QString& scriptSuffix = QString());
// Removes the FTP script files an older version left in the program folder.
void DeleteFtpScripts();

// Blocks until every started transfer has ended (used at shut-down and by tests).
void WaitForPhotoTransfers();
