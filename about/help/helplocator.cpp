#include "helplocator.h"

#include "common/config.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QStandardPaths>

namespace {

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

} // namespace

HelpLocator::HelpLocator(const QString &helpFile)
    : m_helpFile(helpFile), m_searchFolders(defaultSearchFolders())
{
}

QStringList HelpLocator::defaultSearchFolders()
{
    return programFolders(Program::dataFolder);
}

QString HelpLocator::collectionPath() const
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

QString HelpLocator::viewerProgram() const
{
    return m_viewerProgram.isEmpty() ? findViewer() : m_viewerProgram;
}

QString HelpLocator::findViewer()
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

QStringList HelpLocator::defaultModuleFolders()
{
    return programFolders(Program::moduleFolder);
}

QString HelpLocator::helpEngineFileName()
{
    return QStringLiteral(PULSIDOR_HELP_ENGINE_FILE);
}

QString HelpLocator::helpEnginePath(const QStringList &folders)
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
