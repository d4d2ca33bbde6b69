// The program's start-up, as the physician gets it, timed by the caller
// from the process start to the exit right after the first painted frame:
// the main window with the start values calculated and both arm charts
// drawn with their bars. Exits with 1 when no such frame was painted.
#include "firstframe.h"

#include "app/principal.h"
#include "app/startup.h"
#include "examination/armchartview.h"

#include <QApplication>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

std::unique_ptr<QuitAfterFirstFrame> quitter;
TForm1 *mainWindow = nullptr;
bool paintedBeforeLoop = false;

// A chart of the main window is ready once it holds the calculated
// readings: a class as title and three bars above zero.
bool showsCalculatedReading(QObject *object)
{
    const auto *view = qobject_cast<ArmChartView *>(object);
    if (!view || view->window() != Form1 || view->chart().title().isEmpty())
        return false;
    for (const ChartPoint &point : view->chart().points())
        if (point.value <= 0)
            return false;
    if (!mainWindow)
        paintedBeforeLoop = true;
    return true;
}

// Watches from the moment the application exists, so that no paint event
// slips by, whenever the first frame comes.
void watchPaintEvents()
{
    quitter = std::make_unique<QuitAfterFirstFrame>(
        QStringList{QStringLiteral("Chart1"), QStringLiteral("Chart2")}, showsCalculatedReading);
    qApp->installEventFilter(quitter.get());
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchPaintEvents)

int main(int argc, char *argv[])
{
    runPulsidor(argc, argv, [](TForm1 &window) { mainWindow = &window; });
    const bool painted = quitter && quitter->framePainted();
    if (argc > 1 && std::strcmp(argv[1], "--check") == 0)
        std::printf("charts painted: %s, main loop started first: %s\n", painted ? "yes" : "no",
                    paintedBeforeLoop ? "no" : "yes");
    return painted ? 0 : 1;
}
