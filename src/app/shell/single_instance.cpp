#include "shell/single_instance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QTimer>
#include <QVariant>
#include <QtEndian>

#include "shell/private_folder.h"

#ifdef Q_OS_LINUX
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

constexpr char kMagic[4] = {'V', 'T', 'R', 'L'};
constexpr qsizetype kHeaderSize = 8;
// Thousands of paths; anything longer is not a launch.
constexpr quint32 kMaxPayload = 1 << 20;
constexpr char kAck = 'K';
constexpr char kConfirm = 'C';
// Where a connection keeps the files it read until the launch confirms.
constexpr char kPendingFiles[] = "vantorelPendingFiles";

// The folder is already private; the peer's user is checked as well, so a
// socket that is somehow reachable still talks only to this user.
bool PeerIsThisUser(const QLocalSocket& socket) {
#ifdef Q_OS_LINUX
    struct ucred peer {};
    socklen_t size = sizeof peer;
    if (::getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer,
                     &size) != 0) {
        return false;
    }
    return peer.uid == ::geteuid();
#else
    Q_UNUSED(socket);
    return true;
#endif
}

QByteArray Frame(const QStringList& files) {
    QByteArray payload;
    for (const QString& file : files) {
        payload += QFile::encodeName(QFileInfo(file).absoluteFilePath());
        payload += '\0';
    }
    QByteArray frame(kMagic, sizeof kMagic);
    char length[4];
    qToBigEndian(static_cast<quint32>(payload.size()), length);
    frame.append(length, sizeof length);
    return frame + payload;
}

}  // namespace

SingleInstance::SingleInstance(QString socketPath, QObject* parent)
    : QObject(parent), path_(std::move(socketPath)) {}

SingleInstance::~SingleInstance() {
    // Closing removes the socket, so the next launch starts cleanly.
    if (server_ != nullptr) server_->close();
}

QString SingleInstance::DefaultSocketPath() {
    const QString folder = private_folder::ForUser();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("instance"));
}

SingleInstance::Claim SingleInstance::Start(const QStringList& files, int timeoutMs) {
    if (path_.isEmpty() || !private_folder::IsPrivate(QFileInfo(path_).absolutePath())) {
        return Claim::Alone;
    }
    // Two launches at the same moment take turns: the second finds the
    // first one listening instead of both removing each other's socket.
    QLockFile lock(path_ + QStringLiteral(".lock"));
    if (!lock.tryLock(timeoutMs)) return Claim::Alone;

    switch (TryHandOver(files, timeoutMs)) {
        case HandOver::Done:
            return Claim::HandedOver;
        case HandOver::NoAnswer:
            // It runs but is busy or stopped: opening the documents here as
            // well would give them two owners.
            return Claim::NotResponding;
        case HandOver::Failed:
            // Something else than that application listens: the documents
            // open here rather than not at all.
            return Claim::Alone;
        case HandOver::NoServer:
            break;
    }
    // Nobody listens, so a socket still there was left by a crash.
    QLocalServer::removeServer(path_);
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(path_)) {
        delete server;
        return Claim::Alone;
    }
    server_ = server;
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::Accept);
    return Claim::Primary;
}

SingleInstance::HandOver SingleInstance::TryHandOver(const QStringList& files, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(path_);
    if (!socket.waitForConnected(timeoutMs)) {
        const auto error = socket.error();
        return error == QLocalSocket::ServerNotFoundError ||
                       error == QLocalSocket::ConnectionRefusedError
                   ? HandOver::NoServer
                   : HandOver::Failed;
    }
    if (!PeerIsThisUser(socket)) return HandOver::Failed;
    socket.write(Frame(files));
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(timeoutMs)) return HandOver::NoAnswer;
    }
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(timeoutMs)) {
            // Closing now withdraws the request the other side may read later.
            socket.abort();
            return HandOver::NoAnswer;
        }
    }
    char answer = 0;
    if (!socket.getChar(&answer) || answer != kAck) return HandOver::Failed;
    socket.putChar(kConfirm);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(timeoutMs)) return HandOver::NoAnswer;
    }
    socket.disconnectFromServer();
    return HandOver::Done;
}

void SingleInstance::Accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        // A confirmation may come with the close.
        connect(socket, &QLocalSocket::disconnected, socket, [this, socket] {
            Receive(socket);
            socket->deleteLater();
        });
        if (!PeerIsThisUser(*socket)) {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Receive(socket); });
        // A launch that connects and never finishes its frame is dropped.
        QTimer::singleShot(10000, socket, [socket] { socket->abort(); });
        Receive(socket);
    }
}

void SingleInstance::Receive(QLocalSocket* socket) {
    const QVariant pending = socket->property(kPendingFiles);
    if (pending.isValid()) {
        char confirm = 0;
        if (socket->bytesAvailable() < 1 || !socket->getChar(&confirm)) return;
        socket->setProperty(kPendingFiles, QVariant());
        socket->disconnectFromServer();
        if (confirm != kConfirm) return;
        const QStringList files = pending.toStringList();
        // The documents open after this handler returns: opening one may
        // show a message box, whose event loop must not run inside the
        // socket's.
        QTimer::singleShot(0, this, [this, files] { emit FilesArrived(files); });
        return;
    }
    // A launch that has gone already gave up waiting.
    if (socket->state() != QLocalSocket::ConnectedState) return;
    if (socket->bytesAvailable() < kHeaderSize) return;
    const QByteArray header = socket->peek(kHeaderSize);
    const quint32 length = qFromBigEndian<quint32>(header.constData() + sizeof kMagic);
    if (!header.startsWith(QByteArray(kMagic, sizeof kMagic)) || length > kMaxPayload) {
        socket->abort();
        return;
    }
    if (socket->bytesAvailable() < kHeaderSize + length) return;
    socket->skip(kHeaderSize);
    const QByteArray payload = socket->read(length);
    QStringList files;
    qsizetype start = 0;
    while (start < payload.size()) {
        const qsizetype end = payload.indexOf('\0', start);
        if (end < 0) break;  // an unterminated tail is not a path
        const QString file = QFile::decodeName(payload.mid(start, end - start));
        if (QDir::isAbsolutePath(file)) files << file;
        start = end + 1;
    }
    socket->setProperty(kPendingFiles, files);
    socket->putChar(kAck);
    socket->flush();
}
