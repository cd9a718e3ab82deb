/*
 * Tells the two DTU modes from the serial and SMS ones.
 */
#include "KxSendMode.h"

bool KxIsDtu(int nSendMode)
{
    return nSendMode == int(KxSendMode::Dtu) || nSendMode == int(KxSendMode::DtuWide);
}
