#pragma once

// The real help viewer, started by a test on a copy of the built help.

#include "timelimits.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

// Starts the viewer `program` on the collection copied into `home`, with
// that folder as its home and its data, configuration and cache homes
// inside it, in `environment` otherwise; it takes its orders on its
// standard input. Returns false when it did not start.
inline bool
startViewerInHome(QProcess &viewer, const QString &program, const QString &home,
                  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment())
{
    const QDir folder(home);
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                       folder.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), folder.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), folder.filePath(QStringLiteral("cache")));
    viewer.setProcessEnvironment(environment);
    viewer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    viewer.setStandardOutputFile(QProcess::nullDevice());
    viewer.start(program, {QStringLiteral("-collectionFile"),
                           folder.filePath(QStringLiteral("Pulsidor.qhc")),
                           QStringLiteral("-enableRemoteControl")});
    return viewer.waitForStarted(TimeLimits::answer);
}

// Ends a viewer that a test started, if it still runs: asked first, then
// killed.
inline void stopViewer(QProcess &viewer)
{
    if (viewer.state() == QProcess::NotRunning)
        return;
    viewer.terminate();
    if (!viewer.waitForFinished(TimeLimits::answer))
        viewer.kill();
    viewer.waitForFinished(TimeLimits::answer);
}
