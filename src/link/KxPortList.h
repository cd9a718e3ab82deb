#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The serial ports the link searches, in the order it tries them: the list
// of the link environment's lister (the PORTS setting, the command-line
// tool's --port, tests), else the ports the system reports.
using KxPortLister = std::function<QStringList()>;
QStringList KxListPorts();

// The system's serial ports as device paths (such as /dev/ttyUSB0), in the
// order the system reports them.
QStringList KxSystemPorts();

// The device paths of a "|"-separated list; blanks around a path are
// dropped and empty pieces skipped.
QStringList KxSplitPortList(const QString& strPorts);
