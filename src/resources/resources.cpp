/*
 * Registers the qss and images resources once; a static flag ignores later calls.
 */
#include "resources/resources.h"

#include <QtGlobal>

static void init_qss() { Q_INIT_RESOURCE(qss); }
static void init_images() { Q_INIT_RESOURCE(images); }

void tarnel_init_resources()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    init_qss();
    init_images();
}
