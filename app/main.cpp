#include "app/VelmoraApp.h"

#include <QApplication>

void InitVelmoraResources();

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    InitVelmoraResources();
    CVelmoraApp app;
    const QStringList args = QCoreApplication::arguments();
    const QString designPath = args.size() > 1 ? args.at(1) : QString();
    if (!app.InitInstance(true, designPath))
        return 1;
    application.exec();
    return app.ExitInstance();
}
