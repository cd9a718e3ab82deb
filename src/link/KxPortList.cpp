/*
 * Lists serial ports from the environment's lister or from the system, and splits a bar-separated
 * port setting into device paths.
 */
#include "KxPortList.h"

#include "KxLinkEnv.h"

#include <QSerialPortInfo>
QStringList KxListPorts()
{
    if (const KxPortLister& fnList = CKxLinkEnv::Current().fnListPorts)
        return fnList();
    return KxSystemPorts();
}

QStringList KxSystemPorts()
{
    QStringList ports;
    const QList<QSerialPortInfo> infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& info : infos)
        ports.append(info.systemLocation());
    return ports;
}

QStringList KxSplitPortList(const QString& strPorts)
{
    QStringList ports;
    // Example: " a||b " splits to " a", "" and "b ", which trim to "a", "" and "b"; the empty
    // piece is skipped.
    const QStringList pieces = strPorts.split(u'|');
    for (const QString& piece : pieces)
    {
        const QString strPath = piece.trimmed();
        if (!strPath.isEmpty())
            ports.append(strPath);
    }
    return ports;
}
