#include "KxIcons.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must stand outside any namespace.
static void InitIconsOnce()
{
    Q_INIT_RESOURCE(icons);
}

void KxInitIcons()
{
    static const bool s_bDone = (InitIconsOnce(), true);
    Q_UNUSED(s_bDone);
}
