#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// The name a save dialog offers for what the user saves from a project: the
// project's name, the card's, the date and time, then the suffix
// ("shop-east gate-20261212-0930.png"), in the project's folder. Empty
// parts are left out; characters a file name cannot hold become "_".
QString KxSuggestedFileName(const QString& strProjectPath, const QString& strCard,
                            const QDateTime& when, const QString& strSuffix);
