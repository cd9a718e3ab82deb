/*
 * Makes ports through the link environment's factory, falling back to a real serial port.
 */
#include "KxPort.h"

#include "KxLinkEnv.h"
#include "KxSerialPort.h"
CKxPort::CKxPort() = default;
CKxPort::~CKxPort() = default;

std::unique_ptr<CKxPort> KxCreatePort()
{
    if (const KxPortFactory& fnMake = CKxLinkEnv::Current().fnMakePort)
        return fnMake();
    return std::make_unique<CKxSerialPort>();
}
