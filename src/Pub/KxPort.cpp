/*
 * Makes the link's port: the environment's factory when one is set, otherwise a serial port.
 */
#include "Pub/KxPort.h"

#include "Pub/KxLinkEnv.h"
#include "Pub/KxSerialPort.h"
CKxPort::CKxPort() = default;
CKxPort::~CKxPort() = default;

std::unique_ptr<CKxPort> KxCreatePort()
{
    if (const KxPortFactory& fnMake = CKxLinkEnv::Current().fnMakePort)
        return fnMake();
    return std::make_unique<CKxSerialPort>();
}
