#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

// One running application per user. The first launch listens on a local
// socket in the user's private folder; a later launch hands its documents
// to it and exits. Two processes would each hold their own copy of a
// document, and each one's Save would silently overwrite the other's, as
// would their preferences at quit.
//
// The exchange is one frame from the new launch: "VTRL", the payload's
// length (4 bytes, big-endian), then each file's absolute path in the
// platform's file-name encoding followed by a zero byte. The running
// application answers "K" once it has read the files, and acts on them only
// when the launch confirms with "C": a launch that gave up waiting (the
// running one was busy) has closed its end by then, so a request still
// queued from it is never acted on behind its back.
class SingleInstance : public QObject {
    Q_OBJECT
  public:
    enum class Claim {
        Primary,        // this process serves later launches
        HandedOver,     // a running application took the files: exit
        NotResponding,  // one runs but did not answer in time: say so, exit
        Alone,          // neither could be done: run on without serving
    };

    // `socketPath`: the socket's full path, in a private folder.
    explicit SingleInstance(QString socketPath, QObject* parent = nullptr);
    ~SingleInstance() override;

    // "instance" in the user's private folder; empty when there is none.
    static QString DefaultSocketPath();

    // Hands `files` (made absolute) to the running application, or becomes
    // the one that serves later launches. A socket left behind by one that
    // crashed is replaced. `timeoutMs` bounds each wait on the other side;
    // a running application that does not answer within it is
    // NotResponding, and its files are not opened here either (two
    // processes would each save over the other's copy).
    Claim Start(const QStringList& files, int timeoutMs = 5000);

    QString SocketPath() const { return path_; }

  signals:
    // A later launch handed over these absolute paths (none: it was
    // started without documents).
    void FilesArrived(const QStringList& files);

  private:
    enum class HandOver { Done, NoServer, NoAnswer, Failed };
    HandOver TryHandOver(const QStringList& files, int timeoutMs);
    void Accept();
    void Receive(QLocalSocket* socket);

    QString path_;
    QLocalServer* server_ = nullptr;
};
