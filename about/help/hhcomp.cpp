#include "hhcomp.h"
#include "helplog.h"
#include "viewerprocess.h"

#include "common/messages.h"

#include <QFileInfo>
#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

const QString HHComp::contextZeroIdentifier = QStringLiteral("context-0");

Q_LOGGING_CATEGORY(lcHelp, "pulsidor.help", QtWarningMsg)

namespace {

QString contextIdentifier(int context)
{
    return QStringLiteral("context-%1").arg(context);
}

bool isExecutableFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

} // namespace

HHComp::HHComp(const QString &helpFile, QObject *parent)
    : QObject(parent), m_locator(helpFile), m_check(contextZeroIdentifier)
{
    setObjectName(QStringLiteral("HHComp1"));
}

HHComp::~HHComp()
{
    // The viewers still there, the one that takes the requests and those
    // asked to close, are ended now, before the rest of the component goes.
    qDeleteAll(findChildren<ViewerProcess *>(Qt::FindDirectChildrenOnly));
}

void HHComp::attachTo(QWidget *window)
{
    setParent(window);
    m_form = window;
    // A shortcut of that window only: F1 in another window of the program,
    // or while a modal box is over this one, does nothing here. With a
    // modifier held it is another key, left to the focused field.
    auto *key = new QShortcut(QKeySequence(Qt::Key_F1), window);
    key->setObjectName(QStringLiteral("HelpKey"));
    key->setContext(Qt::WindowShortcut);
    connect(key, &QShortcut::activated, this, &HHComp::helpKey);
    const QString collection = m_locator.collectionPath();
    qCInfo(lcHelp).noquote() << "help collection:"
                             << (collection.isEmpty() ? QStringLiteral("not found") : collection);
    const QString engine = HelpLocator::helpEnginePath(HelpLocator::defaultModuleFolders());
    qCInfo(lcHelp).noquote() << "help engine:"
                             << (engine.isEmpty() ? QStringLiteral("not found") : engine);
}

void HHComp::display()
{
    request(QStringLiteral("show index"));
}

void HHComp::helpKey()
{
    // No control of the window carries a help context of its own, so the
    // context is the window's: 0.
    if (!m_locator.helpFile().isEmpty())
        showContext(0);
}

void HHComp::showContext(int context)
{
    request(QStringLiteral("activateIdentifier ") + contextIdentifier(context));
}

bool HHComp::isViewerRunning() const
{
    return m_viewer && m_viewer->isRunning();
}

qint64 HHComp::viewerProcessId() const
{
    return isViewerRunning() ? m_viewer->processId() : 0;
}

void HHComp::askViewerToClose()
{
    // Its end is ours, not a failure to report.
    if (m_viewer)
        m_viewer->close();
    m_viewer = nullptr;
}

void HHComp::request(const QString &command)
{
    const QString collection = m_locator.collectionPath();
    if (collection.isEmpty()) {
        showError(CollectionCheck::notFound(m_locator.helpFile()).message);
        return;
    }
    if (!viewerServes(collection) && !startViewer(collection))
        return;
    // (Gone already if it could not start at all.)
    if (m_viewer)
        m_viewer->send(command);
}

bool HHComp::viewerServes(const QString &collection)
{
    if (!isViewerRunning())
        return false;
    // A viewer that ended since the last request (closed by the user,
    // killed) may not have been seen to go yet: the system is asked now,
    // without waiting, so that the request goes to a new viewer rather than
    // to a dead one.
    if (!m_viewer->hasEnded() && m_viewer->collection() == collection)
        return true;
    askViewerToClose();
    return false;
}

bool HHComp::startViewer(const QString &collection)
{
    // The copy is looked at only for a collection that can be shown.
    std::optional<Refusal> refusal = m_check.refusal(collection);
    if (!refusal)
        refusal = m_check.replaceBrokenViewerCopy(collection);
    if (refusal) {
        showError(refusal->message);
        return false;
    }
    const QString program = m_locator.viewerProgram();
    if (program.isEmpty() || !isExecutableFile(program)) {
        showError(QStringLiteral("la visionneuse d'aide (Qt Assistant) n'est pas installée."));
        return false;
    }

    auto *viewer = new ViewerProcess(program, collection, m_earlyExit, this);
    // Said once the current handler is done: the viewer's failure may be
    // seen while a request is being made.
    connect(
        viewer, &ViewerProcess::failedToStart, this,
        [this] { showError(QStringLiteral("la visionneuse d'aide n'a pas pu démarrer.")); },
        Qt::QueuedConnection);
    connect(viewer, &ViewerProcess::stoppedAtOnce, this, [this, collection] {
        // The collection is read now, while the world is as the viewer met it.
        const std::optional<Refusal> folder = m_check.viewerFolderRefusal(collection);
        const QString stopped =
            QStringLiteral("la visionneuse d'aide s'est arrêtée aussitôt après son démarrage");
        const QString said =
            folder ? stopped + QStringLiteral("\u00a0: ") + folder->message : stopped + u'.';
        QMetaObject::invokeMethod(
            this, [this, said] { showError(said); }, Qt::QueuedConnection);
    });
    m_viewer = viewer;
    viewer->start();
    return true;
}

void HHComp::showError(const QString &reason)
{
    Messages::show({Messages::Kind::Warning, QLatin1String(errorBoxName),
                    QStringLiteral("L'aide n'a pas pu être ouverte\u00a0: ") + reason},
                   m_form);
}
