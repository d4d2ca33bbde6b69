#include "hhcomp.h"
#include "helpcollection.h"
#include "viewerlifetime.h"

#include "common/config.h"
#include "common/frenchtexts.h"
#include "common/messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QPluginLoader>
#include <QProcess>
#include <QShortcut>
#include <QStandardPaths>
#include <QWidget>

#include <memory>
#include <vector>

const QString HHComp::contextZeroIdentifier = QStringLiteral("context-0");

// "pulsidor.help.info=true" in QT_LOGGING_RULES tells where the help is found.
Q_LOGGING_CATEGORY(lcHelp, "pulsidor.help", QtWarningMsg)

namespace {

// How long the component waits for the viewer to start, and to go once asked
// to close.
constexpr int viewerStartTimeoutMs = 10000;
constexpr int viewerCloseTimeoutMs = 3000;
constexpr int commandWriteTimeoutMs = 3000;

QString contextIdentifier(int context)
{
    return QStringLiteral("context-%1").arg(context);
}

bool isExecutableFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

// The executable's folder, then a folder of the installed program, given
// relative to the installation prefix (or absolute).
QStringList programFolders(const char *installedFolder)
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    const QString subdir = QString::fromUtf8(installedFolder);
    const QString installed =
        QDir::isAbsolutePath(subdir)
            ? subdir
            : QDir::cleanPath(programFolder + QStringLiteral("/../") + subdir);
    return {programFolder, installed};
}

// The loaders of the modules loaded in this run, until its end (a loader
// that goes leaves its module loaded).
std::vector<std::unique_ptr<QPluginLoader>> &keptLoaders()
{
    static std::vector<std::unique_ptr<QPluginLoader>> loaders;
    return loaders;
}

QString notFound(const QString &fileName)
{
    return QStringLiteral("le fichier d'aide «\u00a0%1\u00a0» est introuvable.").arg(fileName);
}

QString damaged(const QString &fileName)
{
    return QStringLiteral("le fichier d'aide «\u00a0%1\u00a0» est illisible ou abîmé.")
        .arg(fileName);
}

} // namespace

HHComp::HHComp(const QString &helpFile, QObject *parent)
    : QObject(parent), m_helpFile(helpFile), m_searchFolders(defaultSearchFolders())
{
    setObjectName(QStringLiteral("HHComp1"));
}

HHComp::~HHComp()
{
    closeViewer();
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
    const QString collection = collectionPath();
    qCInfo(lcHelp).noquote() << "help collection:"
                             << (collection.isEmpty() ? QStringLiteral("not found") : collection);
    const QString engine = helpEnginePath(defaultModuleFolders());
    qCInfo(lcHelp).noquote() << "help engine:"
                             << (engine.isEmpty() ? QStringLiteral("not found") : engine);
}

QStringList HHComp::defaultSearchFolders()
{
    return programFolders(Program::dataFolder);
}

QString HHComp::collectionPath() const
{
    if (m_helpFile.isEmpty())
        return QString();
    for (const QString &folder : m_searchFolders) {
        // A relative folder would be taken from the working folder, which is
        // not the program's.
        if (folder.isEmpty() || QDir::isRelativePath(folder))
            continue;
        const QFileInfo info(QDir(folder).filePath(m_helpFile));
        if (info.isFile() && info.isReadable())
            return info.absoluteFilePath();
    }
    return QString();
}

QString HHComp::findViewer()
{
    // The names without the platform's suffix for programs (".exe" on
    // Windows), which the lookup adds.
    const QStringList names = {QStringLiteral("assistant"), QStringLiteral("assistant-qt6")};
    const QString qtBinaries = QLibraryInfo::path(QLibraryInfo::BinariesPath);
    for (const QString &name : names) {
        if (qtBinaries.isEmpty())
            break;
        const QString candidate = QStandardPaths::findExecutable(name, {qtBinaries});
        if (!candidate.isEmpty())
            return candidate;
    }
    const QStringList path =
        QString::fromLocal8Bit(qgetenv("PATH")).split(QDir::listSeparator(), Qt::SkipEmptyParts);
    for (const QString &name : names) {
        for (const QString &folder : path) {
            if (QDir::isRelativePath(folder))
                continue;
            const QString candidate = QStandardPaths::findExecutable(name, {folder});
            if (!candidate.isEmpty())
                return candidate;
        }
    }
    return QString();
}

void HHComp::display()
{
    request(QStringLiteral("show index"));
}

void HHComp::showContext(int context)
{
    request(QStringLiteral("activateIdentifier ") + contextIdentifier(context));
}

QString HHComp::collectionProblem(const QString &collection)
{
    const QFileInfo info(collection);
    if (!info.isFile())
        return notFound(info.fileName());
    if (!info.isReadable())
        return damaged(info.fileName());
    const HelpCollectionReader *reader = nullptr;
    if (const QString problem = collectionReader(&reader); !problem.isEmpty())
        return problem;
    const HelpCollectionFacts facts = reader->read(info.absoluteFilePath(), contextZeroIdentifier);
    // Any file opens as an empty collection: one that registers nothing is
    // no collection of ours.
    if (!facts.opens || facts.documentations.isEmpty())
        return damaged(info.fileName());
    // The viewer registers each documentation file again from the path the
    // collection gives (relative to the collection's folder), and stops
    // when one is missing.
    for (qsizetype i = 0; i < facts.documentations.size(); ++i) {
        const QFileInfo documentation(facts.documentationFiles.at(i));
        if (!documentation.isFile())
            return notFound(documentation.fileName());
        if (!documentation.isReadable() ||
            facts.declaredNamespaces.at(i) != facts.documentations.at(i))
            return damaged(documentation.fileName());
    }
    // The viewer opens on the start page, and F1 goes through the index to
    // the topic of context 0: a file whose pages are gone or overwritten
    // would show a blank page.
    if ((!facts.startPage.isEmpty() && !facts.startPageIsPage) || !facts.identifierFound ||
        !facts.identifierTopicIsPage) {
        const QString file = facts.documentations.size() == 1
                                 ? QFileInfo(facts.documentationFiles.first()).fileName()
                                 : info.fileName();
        return damaged(file);
    }
    return QString();
}

QStringList HHComp::defaultModuleFolders()
{
    return programFolders(Program::moduleFolder);
}

QString HHComp::helpEngineFileName()
{
    return QStringLiteral(PULSIDOR_HELP_ENGINE_FILE);
}

QString HHComp::helpEnginePath(const QStringList &folders)
{
    const QString fileName = helpEngineFileName();
    for (const QString &folder : folders) {
        // Code is loaded from the program's own folders only: never from a
        // relative folder, which would be the working folder's.
        if (folder.isEmpty() || QDir::isRelativePath(folder))
            continue;
        const QFileInfo file(QDir(folder).filePath(fileName));
        if (file.isFile())
            return file.absoluteFilePath();
    }
    return QString();
}

QString HHComp::loadCollectionReader(const QStringList &folders,
                                     const HelpCollectionReader **reader)
{
    *reader = nullptr;
    const QString path = helpEnginePath(folders);
    if (path.isEmpty()) {
        return QStringLiteral("le module de lecture de l'aide «\u00a0%1\u00a0» est introuvable.")
            .arg(helpEngineFileName());
    }
    // Loaded for the rest of the run: the loader is kept to the end, and
    // the module never unloaded under the reader it made.
    auto loader = std::make_unique<QPluginLoader>(path);
    *reader = qobject_cast<HelpCollectionReader *>(loader->instance());
    if (*reader) {
        keptLoaders().push_back(std::move(loader));
        return QString();
    }
    qCWarning(lcHelp).noquote() << "help engine not loaded:" << loader->errorString();
    return QStringLiteral("le module de lecture de l'aide «\u00a0%1\u00a0» est abîmé.")
        .arg(QDir::toNativeSeparators(path));
}

QString HHComp::collectionReader(const HelpCollectionReader **reader)
{
    // Looked for once, at the first need; a module found missing or damaged
    // is looked for again at the next request, which may come after it was
    // installed or mended.
    static const HelpCollectionReader *loaded = nullptr;
    if (!loaded) {
        if (const QString problem = loadCollectionReader(defaultModuleFolders(), &loaded);
            !problem.isEmpty()) {
            *reader = nullptr;
            return problem;
        }
    }
    *reader = loaded;
    return QString();
}

void HHComp::request(const QString &commands)
{
    const QString collection = collectionPath();
    if (collection.isEmpty()) {
        showError(notFound(m_helpFile));
        return;
    }
    if (!ensureViewer(collection))
        return;
    sendCommands(commands);
}

void HHComp::helpKey()
{
    // No control of the window carries a help context of its own, so the
    // context is the window's: 0.
    if (!m_helpFile.isEmpty())
        showContext(0);
}

bool HHComp::isViewerRunning() const
{
    return m_viewer && m_viewer->state() != QProcess::NotRunning;
}

qint64 HHComp::viewerProcessId() const
{
    return isViewerRunning() ? m_viewer->processId() : 0;
}

void HHComp::closeViewer()
{
    if (!m_viewer)
        return;
    // Its end is ours, not a failure to report.
    disconnect(m_viewer, nullptr, this, nullptr);
    if (m_viewer->state() != QProcess::NotRunning) {
        m_viewer->terminate();
        if (!m_viewer->waitForFinished(viewerCloseTimeoutMs)) {
            m_viewer->kill();
            m_viewer->waitForFinished(viewerCloseTimeoutMs);
        }
    }
    delete m_viewer;
    m_viewer = nullptr;
    m_viewerCollection.clear();
}

void HHComp::askViewerToClose()
{
    if (!isViewerRunning())
        return;
    // Its end is ours, not a failure to report.
    disconnect(m_viewer, nullptr, this, nullptr);
    m_viewer->terminate();
}

bool HHComp::ensureViewer(const QString &collection)
{
    // A viewer that ended since the last request (closed by the user,
    // killed) may not have been seen to go yet: the system is asked now,
    // without waiting, so that the request goes to a new viewer rather than
    // to a dead one; Qt then says so at once.
    if (isViewerRunning() && ViewerLifetime::hasEnded(*m_viewer))
        m_viewer->waitForFinished(viewerCloseTimeoutMs);
    if (isViewerRunning() && m_viewerCollection == collection)
        return true;
    closeViewer();

    const QString problem = collectionProblem(collection);
    if (!problem.isEmpty()) {
        showError(problem);
        return false;
    }
    if (const QString broken = replaceBrokenViewerCopy(collection); !broken.isEmpty()) {
        showError(broken);
        return false;
    }
    const QString program = m_viewerProgram.isEmpty() ? findViewer() : m_viewerProgram;
    if (program.isEmpty() || !isExecutableFile(program)) {
        showError(QStringLiteral("la visionneuse d'aide (Qt Assistant) n'est pas installée."));
        return false;
    }

    m_viewer = new QProcess(this);
    m_viewer->setProgram(program);
    m_viewer->setArguments(
        {QStringLiteral("-collectionFile"), collection, QStringLiteral("-enableRemoteControl")});
    m_viewer->setWorkingDirectory(QFileInfo(collection).absolutePath());
    m_viewer->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_viewer->setStandardOutputFile(QProcess::nullDevice());
    // The viewer takes its language from the locale: French is asked first,
    // as everywhere in the program.
    m_viewer->setProcessEnvironment(
        FrenchTexts::forHelperProgram(QProcessEnvironment::systemEnvironment()));
    // Should the program die without its own end (killed, crashed), the
    // system ends the viewer too.
    ViewerLifetime::prepare(*m_viewer);
    QProcess *viewer = m_viewer;
    connect(viewer, &QProcess::finished, this,
            [this, viewer](int exitCode, QProcess::ExitStatus status) {
                viewerFinished(viewer, exitCode, status);
            });
    m_viewerClock.start();
    m_viewer->start();
    if (!m_viewer->waitForStarted(viewerStartTimeoutMs)) {
        delete m_viewer;
        m_viewer = nullptr;
        showError(QStringLiteral("la visionneuse d'aide n'a pas pu démarrer."));
        return false;
    }
    ViewerLifetime::follow(*m_viewer);
    m_viewerCollection = collection;
    return true;
}

void HHComp::viewerFinished(QProcess *viewer, int exitCode, int exitStatus)
{
    if (viewer != m_viewer)
        return;
    const bool failed = exitStatus == QProcess::CrashExit || exitCode != 0;
    // Ended from outside (killed by the user, by the end of the session),
    // it did not fail: the next request starts a new one.
    if (!failed || m_viewerClock.elapsed() >= m_earlyExitWindowMs ||
        ViewerLifetime::endedFromOutside(*viewer))
        return;
    // Said once the current handler is done: the end may be seen while a
    // request is being written. The collection is read now, while it is
    // known.
    const QString reason = viewerFolderProblem(m_viewerCollection);
    QMetaObject::invokeMethod(
        this,
        [this, reason] {
            const QString stopped =
                QStringLiteral("la visionneuse d'aide s'est arrêtée aussitôt après son démarrage");
            showError(reason.isEmpty() ? stopped + u'.'
                                       : stopped + QStringLiteral("\u00a0: ") + reason);
        },
        Qt::QueuedConnection);
}

QString HHComp::viewerCopy(const QString &collection)
{
    const HelpCollectionReader *reader = nullptr;
    if (!collectionReader(&reader).isEmpty())
        return QString();
    const HelpCollectionFacts facts = reader->read(collection, contextZeroIdentifier);
    if (!facts.opens || facts.cacheRelativeToCollection || facts.cacheDirectory.isEmpty())
        return QString();
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           u'/' + facts.cacheDirectory + u'/' + QFileInfo(collection).fileName());
}

QString HHComp::replaceBrokenViewerCopy(const QString &collection)
{
    // The viewer works on its copy of the collection, made once and used
    // from then on: a copy cut short (a home folder full when it was made)
    // would leave every later request with an empty help and no reason.
    // Such a copy goes, and the viewer makes it again.
    const QString copy = viewerCopy(collection);
    if (copy.isEmpty() || !QFileInfo::exists(copy))
        return QString();
    bool whole = false;
    const HelpCollectionReader *reader = nullptr;
    if (QFileInfo(copy).size() > 0 && collectionReader(&reader).isEmpty()) {
        const HelpCollectionFacts facts = reader->read(copy, contextZeroIdentifier);
        whole = facts.opens && !facts.documentations.isEmpty();
    }
    if (whole || QFile::remove(copy))
        return QString();
    return QStringLiteral("la copie de l'aide de la visionneuse, «\u00a0%1\u00a0», est abîmée "
                          "et n'a pas pu être remplacée.")
        .arg(QDir::toNativeSeparators(copy));
}

QString HHComp::viewerFolderProblem(const QString &collection)
{
    // The viewer keeps its copy of the collection in a folder of the user's
    // data folder, that the collection names; it stops when it cannot make
    // it (a home folder that cannot be written, for one).
    const HelpCollectionReader *reader = nullptr;
    if (!collectionReader(&reader).isEmpty())
        return QString();
    const HelpCollectionFacts facts = reader->read(collection, contextZeroIdentifier);
    if (!facts.opens || facts.cacheRelativeToCollection)
        return QString();
    const QString cache = facts.cacheDirectory;
    if (cache.isEmpty())
        return QString();
    const QString folder = QDir::cleanPath(
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u'/' + cache);
    if (QDir().mkpath(folder) && QFileInfo(folder).isWritable())
        return QString();
    return QStringLiteral("elle n'a pas pu créer son dossier «\u00a0%1\u00a0».")
        .arg(QDir::toNativeSeparators(folder));
}

void HHComp::sendCommands(const QString &commands)
{
    if (!isViewerRunning())
        return;
    m_viewer->write((commands + QLatin1Char('\n')).toUtf8());
    m_viewer->waitForBytesWritten(commandWriteTimeoutMs);
}

void HHComp::showError(const QString &reason)
{
    Messages::show({Messages::Kind::Warning, QLatin1String(errorBoxName),
                    QStringLiteral("L'aide n'a pas pu être ouverte\u00a0: ") + reason},
                   m_form);
}
