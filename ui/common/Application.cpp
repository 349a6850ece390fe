/*
 * Sets the application name, which must precede any lookup of per-user paths.
 */
#include "Application.h"

#include <QCoreApplication>

void ConfigureApplication() {
    QCoreApplication::setApplicationName(QStringLiteral("daro-editor"));
}
