// SPDX-License-Identifier: GPL-3.0-or-later
#include "instance_channel.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

namespace platform {
namespace {

// Far longer than any path: a peer sending more is not a start of ours.
constexpr qsizetype kMaxMessage = 64 * 1024;
// Ends each message; a path cannot contain a NUL byte.
constexpr char kEnd = '\0';
// The one byte sent back once a whole message has been read.
constexpr char kReceipt = '\1';
// The pause between connection attempts while the instance is not listening yet.
constexpr int kRetryMs = 50;

} // namespace

InstanceChannel::InstanceChannel(QObject* parent)
    : QObject(parent), m_server(new QLocalServer(this)) {
    // UserAccessOption lets only the same user connect to the socket.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &InstanceChannel::Accept);
}

bool InstanceChannel::Listen(const std::string& socketPath) {
    const QString name = QFile::decodeName(QByteArray::fromStdString(socketPath));
    // Without this, a leftover socket file would make listen fail because the name is taken.
    QLocalServer::removeServer(name);
    return m_server->listen(name);
}

void InstanceChannel::Accept() {
    // Several connections may be waiting at once, so the loop takes every pending one.
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
        // Bytes may have arrived before readyRead was connected, so one read is tried at once.
        Read(socket);
    }
}

void InstanceChannel::Read(QLocalSocket* socket) {
    // The bytes so far wait in the socket until the whole message is there.
    const QByteArray pending = socket->peek(kMaxMessage + 1);
    const qsizetype end = pending.indexOf(kEnd);
    if (end < 0) {
        // More than 64 KiB with no NUL ends the connection rather than waiting on.
        if (pending.size() > kMaxMessage) socket->abort();
        return;
    }
    // Reading end + 1 bytes takes the message and its NUL; chopped(1) drops the NUL. For "abc\0",
    // end is 3, 4 bytes are read and "abc" remains.
    const QByteArray message = socket->read(end + 1).chopped(1);
    socket->write(&kReceipt, 1);
    // One message per connection. Qt writes out the pending receipt before closing.
    socket->disconnectFromServer();
    // Emitted after the receipt is queued, so the sender is not held by the handlers.
    emit Received(message);
}

bool SendToRunningInstance(const std::string& socketPath, const QByteArray& message,
                           int timeoutMs) {
    const QString name = QFile::decodeName(QByteArray::fromStdString(socketPath));
    // One deadline covers connecting, writing and waiting for the receipt.
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    while (true) {
        socket.connectToServer(name);
        // Each wait gets only what is left of the deadline.
        if (socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) break;
        if (deadline.hasExpired()) return false;
        // Not listening yet: wait 50 ms and try again.
        QThread::msleep(kRetryMs);
    }
    // The NUL appended here is what Read looks for to know the message is whole.
    socket.write(message + kEnd);
    if (!socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()))) return false;
    // The loop waits until the receipt byte arrives or the deadline passes.
    while (socket.bytesAvailable() == 0) {
        if (deadline.hasExpired() ||
            !socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
            return false;
        }
    }
    char receipt = 0;
    // True only when exactly the receipt byte came back.
    return socket.read(&receipt, 1) == 1 && receipt == kReceipt;
}

} // namespace platform
