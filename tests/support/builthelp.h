#pragma once

// The help that the build compiled (Pulsidor.qhc and the Pulsidor.qch it
// registers), for tests that give the help component a folder of its own.

#include <QDir>
#include <QFile>
#include <QString>

// Copies the help collection and its documentation file, as the build made
// them, into a folder. Returns false when one could not be copied.
inline bool copyBuiltHelp(const QString &folder)
{
    for (const char *name : {"Pulsidor.qhc", "Pulsidor.qch"}) {
        const QString target = QDir(folder).filePath(QLatin1String(name));
        QFile::remove(target);
        if (!QFile::copy(
                QDir(QStringLiteral(PULSIDOR_BUILT_HELP_DIR)).filePath(QLatin1String(name)),
                target) ||
            !QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                               QFile::ReadOther))
            return false;
    }
    return true;
}
