// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop_open.h"

#include "paths.h"

#include <QDesktopServices>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <sys/stat.h>

namespace platform {

bool OpenWithDesktop(const std::string& path) {
    struct stat status {};
    const QString name = QFile::decodeName(QByteArray::fromStdString(path));
    // A regular file with the owner-execute bit set is started directly rather than handed to a
    // viewer.
    if (::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
        (status.st_mode & S_IXUSR) != 0) {
        // The first part of SplitPath becomes the working folder of the started program.
        const QString folder = QFile::decodeName(QByteArray::fromStdString(SplitPath(path).first));
        // startDetached does not wait for the program; it returns false only when the program
        // cannot be started.
        return QProcess::startDetached(name, {}, folder);
    }
    // fromLocalFile turns the decoded path into a file: URL for the desktop's handler.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(name));
}

void OpenWithDesktopWatched(const std::string& path, QObject* context,
                            std::function<void()> notOpened) {
    struct stat status {};
    // This is the same test as in OpenWithDesktop, so a program is never passed to xdg-open.
    const bool program = ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
                         (status.st_mode & S_IXUSR) != 0;
    const QString opener = QStandardPaths::findExecutable("xdg-open");
    // For a program, or where xdg-open cannot be found, this opens unwatched, and notOpened runs
    // at once, before returning, when that fails.
    if (program || opener.isEmpty()) {
        if (!OpenWithDesktop(path)) notOpened();
        return;
    }
    // Its exit status tells whether a program took the file; a program it
    // starts and waits for keeps it running meanwhile.
    auto* process = new QProcess(context);
    process->setProgram(opener);
    process->setArguments({QFile::decodeName(QByteArray::fromStdString(path))});
    // All three streams go to the null device, so the opener neither waits for input nor writes
    // into this program's terminal.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, context,
                     [process, notOpened](int code, QProcess::ExitStatus exit) {
                         // deleteLater, because the sender must not be deleted inside its own
                         // signal.
                         process->deleteLater();
                         // A crash or a nonzero exit code both count as the file not being opened.
                         if (exit != QProcess::NormalExit || code != 0) notOpened();
                     });
    QObject::connect(process, &QProcess::errorOccurred, context,
                     [process, notOpened](QProcess::ProcessError error) {
                         // Other errors, such as a crash, are followed by finished, which handles
                         // them. FailedToStart comes without finished, so cleanup and the callback
                         // happen here.
                         if (error != QProcess::FailedToStart) return;
                         process->deleteLater();
                         notOpened();
                     });
    process->start();
}

bool OpenAddressWithDesktop(const std::string& address) {
    // In StrictMode a malformed address gives an invalid URL, which openUrl refuses, so the call
    // returns false.
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(address), QUrl::StrictMode));
}

} // namespace platform
