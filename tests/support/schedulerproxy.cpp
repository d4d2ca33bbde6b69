/*
 * Relays local socket connections to the scheduler and fires a one-time cue as a chunked request
 * body passes. Each accepted connection gets a Road, a pair of sockets: passOn carries and
 * inspects what the program sends, a lambda carries the answers back unread, and losing either end
 * closes both. The public calls run on the thread of Roads and wait there, so its state needs no
 * lock.
 */
#include "schedulerproxy.h"

#include <QByteArray>
#include <QList>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

// The roads of the program's connections, on the proxy's thread.
class SchedulerProxy::Roads : public QObject {
public:
    Roads() : m_server(new QLocalServer(this))
    {
        connect(m_server, &QLocalServer::newConnection, this, &Roads::open);
    }
    ~Roads() override
    {
        qDeleteAll(m_roads);
        qDeleteAll(m_closed);
    }

    bool start(const QString &scheduler, const QString &socket)
    {
        m_scheduler = scheduler;
        // A socket file left by an earlier run would make listen() fail. The access option counts
        // only if set before listening.
        QLocalServer::removeServer(socket);
        m_server->setSocketOptions(QLocalServer::WorldAccessOption);
        return m_server->listen(socket);
    }
    void atDocument(qint64 bytes, std::function<void()> cue)
    {
        m_cueAt = bytes;
        m_cue = std::move(cue);
    }

private:
    // One connection of the program's, and its own to the scheduler.
    struct Road {
        QLocalSocket *program = nullptr;
        QLocalSocket *scheduler = nullptr;
        // What the program sent since its request's body began in chunks.
        bool inDocument = false;
        qint64 documentBytes = 0;
        QByteArray tail; // the last bytes sent, where the headers and the end show
        bool closed = false;
    };

    void open()
    {
        while (QLocalSocket *program = m_server->nextPendingConnection()) {
            auto *road = new Road;
            road->program = program;
            road->scheduler = new QLocalSocket(this);
            m_roads << road;
            road->scheduler->connectToServer(m_scheduler);
            if (!road->scheduler->waitForConnected(2000)) {
                // Nothing answers there any more.
                close(road);
                continue;
            }
            connect(program, &QLocalSocket::readyRead, this, [this, road] { passOn(road); });
            connect(road->scheduler, &QLocalSocket::readyRead, this,
                    [road] { road->program->write(road->scheduler->readAll()); });
            connect(program, &QLocalSocket::disconnected, this, [this, road] { close(road); });
            connect(road->scheduler, &QLocalSocket::disconnected, this,
                    [this, road] { close(road); });
            // Bytes that came before readyRead was connected give no signal of their own, so they
            // are fetched here.
            passOn(road);
        }
    }

    void passOn(Road *road)
    {
        const QByteArray bytes = road->program->readAll();
        if (bytes.isEmpty())
            return;
        road->scheduler->write(bytes);
        road->scheduler->flush();
        // Writing may find the scheduler gone, which closes the road.
        if (road->closed)
            return;
        // Keeping the tail over reads finds a header or end mark cut in two, such as
        // "Transfer-Enc" then "oding: chunked".
        road->tail = (road->tail + bytes).right(4096);
        if (!road->inDocument && road->tail.contains("Transfer-Encoding: chunked")) {
            road->inDocument = true;
            road->documentBytes = 0;
            road->tail.clear();
        }
        if (!road->inDocument)
            return;
        road->documentBytes += bytes.size();
        // A chunk of size zero and an empty line end a chunked body.
        const bool ended = road->tail.endsWith("\r\n0\r\n\r\n");
        if (ended)
            road->inDocument = false;
        // With `m_cueAt` 1000 and two body reads of 600 bytes, the first (600) is too few and the
        // second (1200) fires.
        if (m_cue && ((m_cueAt > 0 && road->documentBytes >= m_cueAt) || (m_cueAt == 0 && ended))) {
            // Emptied before the call, so that later bytes cannot fire it again.
            const std::function<void()> cue = std::move(m_cue);
            m_cue = nullptr;
            cue();
        }
    }

    void close(Road *road)
    {
        // Both ends may report the loss; only the first report finds the road still listed.
        if (!m_roads.removeOne(road))
            return;
        road->closed = true;
        // Disconnected before abort(), whose own signals would otherwise come back into these
        // handlers.
        road->program->disconnect(this);
        road->scheduler->disconnect(this);
        road->program->abort();
        road->scheduler->abort();
        road->program->deleteLater();
        road->scheduler->deleteLater();
        // Gone once the call that closed it has returned.
        m_closed << road;
        // passOn may be further up the stack and still reads `closed`, so the road is deleted from
        // the event loop.
        QTimer::singleShot(0, this, [this] {
            qDeleteAll(m_closed);
            m_closed.clear();
        });
    }

    QString m_scheduler;
    QLocalServer *m_server;
    QList<Road *> m_roads;
    QList<Road *> m_closed;
    qint64 m_cueAt = -1;
    std::function<void()> m_cue;
};

SchedulerProxy::SchedulerProxy() : m_roads(new Roads)
{
    // The server is a child of Roads and moves along with it.
    m_roads->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_roads, &QObject::deleteLater);
    m_thread.start();
}

SchedulerProxy::~SchedulerProxy()
{
    m_thread.quit();
    // Roads is deleted as the thread finishes; waiting makes sure of that before `m_thread` is
    // destroyed.
    m_thread.wait();
}

bool SchedulerProxy::start(const QString &scheduler, const QString &socket)
{
    bool listening = false;
    QMetaObject::invokeMethod(
        m_roads, [&] { listening = m_roads->start(scheduler, socket); },
        Qt::BlockingQueuedConnection);
    return listening;
}

void SchedulerProxy::atDocument(qint64 bytes, std::function<void()> cue)
{
    // Blocking keeps the captured references valid. Calling this from inside a cue would deadlock,
    // as the cue already runs on that thread.
    QMetaObject::invokeMethod(
        m_roads, [&] { m_roads->atDocument(bytes, std::move(cue)); }, Qt::BlockingQueuedConnection);
}
