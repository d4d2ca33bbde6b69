#pragma once

#include <QLoggingCategory>

// The help's log, off by default: "pulsidor.help.info=true" in
// QT_LOGGING_RULES tells where the help is found and how the viewer runs.
Q_DECLARE_LOGGING_CATEGORY(lcHelp)
