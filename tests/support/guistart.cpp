// Linked into every test program built on tarnel_ui (see tarnel_add_test):
// it sees the compiled-in style sheets and pictures, as the panel does.
#include "resources/resources.h"

#include <QCoreApplication>

static void register_resources()
{
    tarnel_init_resources();
}
Q_COREAPP_STARTUP_FUNCTION(register_resources)
