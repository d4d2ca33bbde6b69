#pragma once

#include "children.h"

// The program as the start-up builds it (ProgramAssembly: main window,
// about box, report sheet, the program-wide references set), for tests that
// drive it as a user would, with the help pointed at the recording stand-in
// viewer.

#include "activation.h"
#include "builthelp.h"
#include "dialoganswerer.h"
#include "printfixture.h"
#include "quitfilter.h"
#include "timelimits.h"

#include "about/help/hhcomp.h"
#include "about/propos.h"
#include "app/assembly.h"
#include "app/confirmation.h"
#include "app/principal.h"
#include "common/linklabel.h"
#include "examination/armchart.h"
#include "report/impression.h"
#include "report/printservice.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFont>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <functional>
#include <memory>

class ProgramHarness : public ProgramAssembly {
public:
    // The sheet prints through `printService`: the platform's own unless a
    // test gives a fake.
    explicit ProgramHarness(std::shared_ptr<PrintService> printService = makePlatformPrintService())
        : ProgramAssembly(std::move(printService))
    {
        // A click on a link is written down here, not handed to the desktop.
        LinkLabel::setOpener([this](const QUrl &address) { opened << address.toString(); });

        // The help as built, which the program checks before it starts the
        // stand-in viewer.
        copyBuiltHelp(helpDir.path());
        qputenv("PULSIDOR_FAKE_VIEWER_LOG", QFile::encodeName(viewerLog()));
        window->help()->setSearchFolders({helpDir.path()});
#ifdef FAKE_VIEWER
        window->help()->setViewerProgram(QStringLiteral(FAKE_VIEWER));
#endif
    }

    ~ProgramHarness()
    {
        LinkLabel::setOpener({});
        // Before the help folder and the scratch folder go: the viewer it
        // may have started is closed with the window.
        takeApart();
    }
    ProgramHarness(const ProgramHarness &) = delete;
    ProgramHarness &operator=(const ProgramHarness &) = delete;

    bool show()
    {
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return false;
        return waitUntilActive(window.get());
    }

    template <typename T = QWidget> T *child(const QString &name) const
    {
        return namedChild<T>(*window, name);
    }
    QString fieldText(const QString &name) const
    {
        return fieldTextOf(*window, name);
    }

    // The Print command as the physician gives it: a click on "Imprimer",
    // the question answered yes. Returns the page as the private test queue
    // of with-cupsd.sh kept it, read back (nothing when no new job came
    // within 20 s). Any other box shown on the way is kept in
    // unexpectedBoxes.
    QVector<PdfPage> printAndReadBack()
    {
        const auto before = keptJobs().size();
        DialogAnswerer answerer([this](const SeenBox &box) {
            if (box.name == QLatin1String(confirmationDialogName))
                return Reply::yes();
            unexpectedBoxes << box.name + u':' + box.text;
            return Reply::ok();
        });
        QTest::mouseClick(child(QStringLiteral("Image11")), Qt::LeftButton);
        answerer.stop();
        // The headless platform does not give the activation back by itself.
        if (!waitUntilActive(window.get()))
            qWarning("the main window did not become active again");
        QElapsedTimer clock;
        clock.start();
        while ((keptJobs().size() <= before || !printQueueIdle()) &&
               clock.elapsed() < TimeLimits::printed)
            QTest::qWait(20);
        const QStringList jobs = keptJobs();
        if (jobs.size() != before + 1)
            return {};
        return readPdfWords(jobs.last());
    }

    // Every sheet field's text and both charts, to see that nothing was lost.
    QStringList snapshot() const
    {
        QStringList out;
        for (QWidget *w : window->findChildren<QWidget *>())
            if (w->property("fieldText").isValid())
                out << w->objectName() + u'=' + w->property("fieldText").toString();
        for (ArmChart *chart : {&window->rightChart(), &window->leftChart()})
            out << QStringLiteral("chart=") + chart->describe();
        out.sort();
        return out;
    }

    QString viewerLog() const
    {
        return scratch.filePath(QStringLiteral("viewer.log"));
    }
    QStringList viewerLogLines(const QString &prefix) const
    {
        QFile log(viewerLog());
        QStringList lines;
        if (!log.open(QIODevice::ReadOnly))
            return lines;
        for (const QString &line : QString::fromUtf8(log.readAll()).split(u'\n'))
            if (line.startsWith(prefix))
                lines << line.mid(prefix.size());
        return lines;
    }

    QTemporaryDir helpDir;
    QTemporaryDir scratch;
    QuitFilter quitFilter;
    QStringList opened;          // the addresses the links were asked to open
    QStringList unexpectedBoxes; // name:text of boxes met while printing
};

// French regional settings, as the physician's machine has them: "," for
// decimals, "/" in dates. Call before the application is made.
inline void useFrenchSettings()
{
    qputenv("LC_ALL", "fr_FR.UTF-8");
    qputenv("LANG", "fr_FR.UTF-8");
}

// The headless platform says, at every menu and dialog, what it cannot do;
// keep that out of the test log. Call once the test has begun (the test
// library installs its own message handler first).
inline QtMessageHandler &platformDefaultHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}
inline void quietHeadlessPlatform()
{
    platformDefaultHandler() = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &context, const QString &message) {
            if (type == QtWarningMsg &&
                message.startsWith(QLatin1String("This plugin does not support")))
                return;
            platformDefaultHandler()(type, context, message);
        });
}
