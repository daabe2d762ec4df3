#include "catalogue/TDMPose.h"
#include "platform/ApplicationOrvane.h"
#include "startup/TFicheMain.h"

int main(int argc, char **argv)
{
    // Taken before the application object removes the options Qt knows ("-reverse",
    // "-style x"...): the host's argument count is that of the whole command line.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    ApplicationOrvane application(argc, argv);
    try {
        TDMPose dm;
        TFicheMain ficheMain(dm, arguments);
        // The run ends when the launch is over, with its status, and not when whichever window
        // happens to be the last one (a message box of the launch) closes.
        application.setQuitOnLastWindowClosed(false);
        QObject::connect(&ficheMain, &TFicheMain::LancementTermine, &application,
                         &QCoreApplication::exit, Qt::QueuedConnection);
        ficheMain.show();
        return application.exec();
    } catch (...) {
        // Reported as a failure, so that the host does not take an aborted run for a finished one.
        ApplicationOrvane::AfficherExceptionCourante();
        return 1;
    }
}
