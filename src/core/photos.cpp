/*
 * Copies photos between a local folder per company and an FTP server through libcurl. The public
 * functions check the names, makeJob copies the settings into an FtpJob, and runJob does the
 * transfer from that copy. A download that is waited for runs on the caller's thread and reports
 * failure in a message box; uploads and other downloads go through one worker thread, which can
 * only log a failure. The queue's mutex guards the job list and its flags, and is released while a
 * transfer runs.
 */
#include "core/photos.h"
#include "core/globals.h"
#include "core/logs.h"
#include "core/prompts.h"
#include "core/protect.h"
#include "core/settings.h"
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>
#include <condition_variable>
#include "core/curl.h"
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace {
const QString kFailText = QStringLiteral("fail to get photo from server,");
const QString kServerFolder = QStringLiteral("Photo");

// What a transfer needs, copied from the process values when it is asked for.
struct FtpJob {
    bool upload = false;
    QString server, user, password;
    bool requireTls = false;
    QString caFile;
    QString localFolder;   // PhotoRoot/<company>
    QString compCode, fileName;
    // Fixed when the job is made, so a transfer that fails after midnight is still logged on the
    // day it was asked for.
    QString logPath, logPrefix;
};

// Called on the thread that asks. The worker then works from the copy and does not read Sys, whose
// values may change while a job waits.
FtpJob makeJob(bool upload, const QString& compCode, const QString& fileName)
{
    FtpJob j;
    j.upload = upload;
    j.server = Sys.ftpAcc.trimmed();
    j.user = Sys.ftpUser;
    j.password = Sys.ftpPassword;
    j.requireTls = Sys.ftpRequireTLS;
    j.caFile = Sys.ftpCAFile;
    j.localFolder = PhotoFolder(compCode);
    j.compCode = compCode.trimmed();
    j.fileName = fileName;
    j.logPath = DayLogPath(QDate::currentDate());
    j.logPrefix = DayLogPrefix();
    return j;
}

// ftp://server[:port][/base]/Photo/<company>/<file>
bool remoteUrl(const FtpJob& j, QByteArray* url, QString* error)
{
    QString base = j.server;
    if (!base.contains(QStringLiteral("://"))) base = QStringLiteral("ftp://") + base;
    const QUrl u(base, QUrl::StrictMode);
    // Only ftp and ftps pass. A user name inside the address is refused, as the log-in comes from
    // the job's own fields.
    const QString scheme = u.scheme().toLower();
    if (!u.isValid() || u.host().isEmpty() || (scheme != QLatin1String("ftp") && scheme != QLatin1String("ftps"))
        || !u.userName().isEmpty() || u.hasQuery() || u.hasFragment()) {
        if (error) *error = QStringLiteral("invalid photo server name");
        return false;
    }
    QByteArray out = u.scheme().toLatin1() + "://" + QUrl::toAce(u.host());
    // A colon in the host means an IPv6 address, which needs brackets to keep it apart from the
    // port; this replaces the form built above.
    if (u.host().contains(':')) out = u.scheme().toLatin1() + "://[" + u.host().toLatin1() + "]";
    if (u.port() > 0) out += ':' + QByteArray::number(u.port());
    // A server entered as host:2121/base, with company C1 and file "a b.jpg", gives the path
    // /base/Photo/C1/a%20b.jpg.
    QStringList segments = u.path().split('/', Qt::SkipEmptyParts);
    segments << kServerFolder << j.compCode << j.fileName;
    for (const auto& s : segments) {
        // Percent-encoding leaves dots as they are, so these two would still move the path to
        // another folder.
        if (s == QLatin1String(".") || s == QLatin1String("..")) {
            if (error) *error = QStringLiteral("invalid photo server name");
            return false;
        }
        out += '/' + QUrl::toPercentEncoding(s);
    }
    *url = out;
    return true;
}

size_t writeToFile(char* data, size_t size, size_t n, void* user)
{
    auto* f = static_cast<QSaveFile*>(user);
    const qint64 len = qint64(size * n);
    // libcurl takes any count other than the one it passed as a write error and ends the transfer.
    return f->write(data, len) == len ? size_t(len) : 0;
}

size_t readFromFile(char* data, size_t size, size_t n, void* user)
{
    auto* f = static_cast<QFile*>(user);
    const qint64 got = f->read(data, qint64(size * n));
    // A count of 0 tells libcurl the file has ended, so a read error needs the abort code or a
    // cut-off upload would look complete.
    return got < 0 ? CURL_READFUNC_ABORT : size_t(got);
}

// Runs on the caller's thread or on the worker, so it shows no message and hands its error back as
// text.
bool runJob(const FtpJob& j, QString* error)
{
    if (j.localFolder.isEmpty() || !IsSafePhotoName(j.fileName)) {
        if (error) *error = QStringLiteral("invalid file name");
        return false;
    }
    QByteArray url;
    if (!remoteUrl(j, &url, error)) return false;
    const CurlFunctions* curl = Curl(error);
    if (!curl) return false;
    CURL* c = curl->easy_init();
    if (!c) {
        if (error) *error = QStringLiteral("cannot start the transfer");
        return false;
    }
    // libcurl keeps the pointer to this buffer, so it must live until easy_cleanup.
    char errbuf[CURL_ERROR_SIZE] = {0};
    const QByteArray user = j.user.toUtf8(), password = j.password.toUtf8();
    curl->easy_setopt(c, CURLOPT_URL, url.constData());
    curl->easy_setopt(c, CURLOPT_USERNAME, user.constData());
    curl->easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    curl->easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
    // Keeps libcurl from using signals for its timeouts, which does not work well in a program
    // with several threads.
    curl->easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl->easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 20L);
    // A transfer that stays under 1 byte a second for 60 seconds is given up. There is no limit on
    // the total time, so a large photo on a slow line can still finish.
    curl->easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl->easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 60L);
    curl->easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp,ftps");
    // TLS whenever the server offers it (the log-in then travels encrypted); with the
    // setting, never without it.
    curl->easy_setopt(c, CURLOPT_USE_SSL, long(j.requireTls ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    const QByteArray caFile = QFile::encodeName(j.caFile);
    if (!caFile.isEmpty()) curl->easy_setopt(c, CURLOPT_CAINFO, caFile.constData());

    const QString localPath = QDir(j.localFolder).filePath(j.fileName);
    CURLcode rc = CURLE_OK;
    bool ok = false;
    QString localError;
    if (j.upload) {
        QFile in(localPath);
        if (!QFileInfo(localPath).isFile() || !in.open(QIODevice::ReadOnly)) {
            localError = QStringLiteral("file not found: ") + j.fileName;
        } else {
            curl->easy_setopt(c, CURLOPT_UPLOAD, 1L);
            curl->easy_setopt(c, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR));
            curl->easy_setopt(c, CURLOPT_READFUNCTION, readFromFile);
            curl->easy_setopt(c, CURLOPT_READDATA, &in);
            // The option is read through variable arguments, so the value must have exactly the
            // type curl_off_t; the casts to long elsewhere are there for the same reason.
            curl->easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(in.size()));
            rc = curl->easy_perform(c);
            ok = rc == CURLE_OK;
        }
    } else {
        MakeRestrictedFolder(j.localFolder);
        // The file takes its name only once it has arrived whole.
        QSaveFile out(localPath);
        if (!out.open(QIODevice::WriteOnly)) {
            localError = out.errorString();
        } else {
            out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
            curl->easy_setopt(c, CURLOPT_WRITEFUNCTION, writeToFile);
            curl->easy_setopt(c, CURLOPT_WRITEDATA, &out);
            rc = curl->easy_perform(c);
            // commit() runs only after a complete transfer. A download that breaks off leaves a
            // photo already stored under that name as it was.
            ok = rc == CURLE_OK && out.commit();
            if (!ok) out.cancelWriting();
            // Here the transfer went well and the commit failed, so libcurl has no error to tell
            // and the file's own one is used.
            if (rc == CURLE_OK && !ok) localError = out.errorString();
        }
    }
    curl->easy_cleanup(c);
    if (!ok && error) {
        // The most exact text wins: a local file error, then libcurl's detailed message, then the
        // general text of its code.
        if (!localError.isEmpty()) *error = localError;
        else *error = errbuf[0] ? QString::fromUtf8(errbuf) : QString::fromUtf8(curl->easy_strerror(rc));
    }
    return ok;
}

void logFailure(const FtpJob& j, const QString& error)
{
    AppendToRestrictedFile(j.logPath, (j.logPrefix + kFailText + error + QStringLiteral(" (") + j.fileName + QStringLiteral(")\n")).toUtf8());
}

// One worker runs the transfers that are not waited for, in the order asked.
class TransferQueue {
public:
    ~TransferQueue()
    {
        {
            std::lock_guard<std::mutex> l(m_);
            // Set under the lock so that the worker cannot miss it between testing its condition
            // and going to sleep. The join then lasts until the jobs still queued have run.
            stop_ = true;
        }
        cv_.notify_all();
        if (worker_.joinable()) worker_.join();
    }
    void push(FtpJob j)
    {
        std::lock_guard<std::mutex> l(m_);
        jobs_.push_back(std::move(j));
        // The thread starts with the first job, so a session without queued transfers has none. It
        // waits for the mutex until this push returns.
        if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
        cv_.notify_all();
    }
    void waitIdle()
    {
        std::unique_lock<std::mutex> l(m_);
        // The list alone is not enough: the job being transferred has already been taken off it,
        // and only busy_ shows it.
        idle_.wait(l, [this] { return jobs_.empty() && !busy_; });
    }
private:
    void run()
    {
        std::unique_lock<std::mutex> l(m_);
        for (;;) {
            cv_.wait(l, [this] { return stop_ || !jobs_.empty(); });
            // The stop flag ends the loop only once the list is empty, so jobs queued before the
            // shutdown are still carried out.
            if (jobs_.empty()) return; // stopping, nothing left
            FtpJob j = std::move(jobs_.front());
            jobs_.pop_front();
            busy_ = true;
            // Without the mutex held, push can add jobs during a long transfer and the interface
            // does not stall.
            l.unlock();
            QString err;
            if (!runJob(j, &err)) logFailure(j, err);
            l.lock();
            busy_ = false;
            idle_.notify_all();
        }
    }
    std::mutex m_;
    std::condition_variable cv_, idle_;
    std::deque<FtpJob> jobs_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread worker_;
};

TransferQueue& queue()
{
    // Built on first use and destroyed at program exit, where its destructor waits for the
    // remaining transfers.
    static TransferQueue q;
    return q;
}
}

QString DefaultPhotoRoot()
{
    return (ReportPath.isEmpty() ? QDir::currentPath() : ReportPath) + QStringLiteral("/Photo");
}

bool IsSafePhotoName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
    if (name.trimmed() != name) return false;
    for (const QChar ch : name) {
        if (ch == '/' || ch == '\\' || ch == ':' || ch.unicode() < 0x20 || ch.unicode() == 0x7f) return false;
    }
    return true;
}

QString PhotoFileName(const QString& pathOrName)
{
    const QString t = pathOrName.trimmed();
    // Both separators count on every platform and the later one wins: "C:\pics/a.jpg" gives
    // "a.jpg". A path ending in a separator leaves an empty name, which is refused.
    const qsizetype cut = std::max(t.lastIndexOf('\\'), t.lastIndexOf('/'));
    const QString name = cut >= 0 ? t.mid(cut + 1) : t;
    return IsSafePhotoName(name) ? name : QString();
}

QString PhotoFolder(const QString& compCode)
{
    const QString code = compCode.trimmed();
    // An empty result means that the code cannot name a folder; callers must test for it before
    // building a path.
    if (!IsSafePhotoName(code)) return QString();
    const QString root = PhotoRoot.isEmpty() ? DefaultPhotoRoot() : PhotoRoot;
    return QDir(root).filePath(code);
}

bool EnsurePhotoFolder(const QString& subFolder)
{
    const QString folder = PhotoFolder(subFolder);
    if (folder.isEmpty()) return false;
    return MakeRestrictedFolder(folder);
}

bool DownloadPhoto(const QString& compCode, const QString& pathOrName, bool noWait)
{
    if (Sys.ftpAcc.trimmed().isEmpty()) return false;
    const QString name = PhotoFileName(pathOrName);
    if (name.isEmpty() || !EnsurePhotoFolder(compCode)) {
        MsgBox(kFailText + QStringLiteral("invalid file name"), MsgCritical, ActionTitle);
        return false;
    }
    FtpJob j = makeJob(false, compCode, name);
    if (noWait) {
        // True from here says only that the job is queued; a later failure goes to the day log.
        queue().push(std::move(j));
        return true;
    }
    QString err;
    bool ok;
    {
        // The inner block ends the busy cursor before the message box can open.
        BusyCursor busy;
        ok = runJob(j, &err);
    }
    if (!ok) MsgBox(kFailText + err, MsgCritical, ActionTitle);
    return ok;
}

void FtpPutPhoto(const QString& compCode, const QString& pathOrName, const QString& scriptSuffix)
{
    Q_UNUSED(scriptSuffix);
    // The company moves from first to third place, and the result is dropped, as the caller gets
    // none.
    UploadPhoto(QString(), pathOrName, compCode);
}

bool UploadPhoto(const QString& kind, const QString& pathOrName, const QString& compCode, const QString& scriptSuffix)
{
    Q_UNUSED(kind);
    Q_UNUSED(scriptSuffix);
    // Without a server there is nothing to send and that counts as success, whereas DownloadPhoto
    // returns false in the same case.
    if (Sys.ftpAcc.trimmed().isEmpty()) return true;
    const QString name = PhotoFileName(pathOrName);
    const QString folder = PhotoFolder(compCode);
    if (name.isEmpty() || folder.isEmpty()) {
        MsgBox(kFailText + QStringLiteral("invalid file name"), MsgCritical, ActionTitle);
        return false;
    }
    // Checked while the user is still there to be told. runJob tests again, since the file may be
    // gone by the time its turn comes.
    if (!QFileInfo(QDir(folder).filePath(name)).isFile()) {
        MsgBox(kFailText + QStringLiteral("file not found: ") + name, MsgCritical, ActionTitle);
        return false;
    }
    queue().push(makeJob(true, compCode, name));
    return true;
}

void DeleteFtpScripts()
{
    const QDir dir(ReportPath.isEmpty() ? QDir::currentPath() : ReportPath);
    for (const auto& f : dir.entryList({QStringLiteral("ftpscript*")}, QDir::Files)) QFile::remove(dir.filePath(f));
}

void WaitForPhotoTransfers()
{
    // Blocks the calling thread until no job is queued or running, including jobs added during the
    // wait.
    queue().waitIdle();
}
